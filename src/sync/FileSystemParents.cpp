#include "sync/FileSystem.h"

// Events for an item and every folder above it, so each file list that shows one of them refreshes.
namespace utils {

void FileSystem::dispatchParentsUpload(const FileSystemItemDataPtr& cloudItem) {
    // Ends with the root item, or earlier at the first folder the cloud item tree does not know.
    for (auto item = cloudItem; item; item = getCloudItem(getParentFilePath(item->filePath))) {
        database()->dispatchUpload(item->filePath, item->cloudId);
        if (item->filePath.empty()) return;
    }
}

void FileSystem::dispatchParentsUpdate(const std::optional<std::string>& path) {
    for (auto p = path; p; p = getParentFilePath(p)) {
        database()->dispatchUpload(*p, -1);
        if (p->empty()) return;
    }
}

void FileSystem::dispatchParentsDownload(const std::optional<std::string>& path) {
    for (auto p = path; p; p = getParentFilePath(p)) {
        database()->dispatchDownload(*p);
        if (p->empty()) return;
    }
}

} // namespace utils
