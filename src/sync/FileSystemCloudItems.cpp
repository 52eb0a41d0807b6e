#include "sync/FileSystem.h"

#include "utils/Trace.h"

#include <vector>

// The cloud item tree of a session: filled folder by folder from cloud listings, only along the paths asked for.
namespace utils {

namespace {

std::string inQuotes(const std::string& path) { return "\"" + path + "\""; }

// The record handed to the listing: the folder's identity and times, nothing of its contents.
FileSystemItemDataPtr listingRequest(const FileSystemItemData& folder) {
    auto request = FileSystemItemData::create(FileSystemItemDataType::CLOUD, {}, folder.filePath, folder.folder);
    request->cloudTimestamp = folder.cloudTimestamp;
    request->timestamp = folder.timestamp;
    request->children = std::make_shared<FileSystemItemList>();
    request->cloudId = folder.cloudId;
    return request;
}

} // namespace

void FileSystem::initCloudItems() { _cloudItems.clear(); }

void FileSystem::addCloudItem(const FileSystemItemDataPtr& item) {
    if (!_cloudItems.add(item)) {
        trace(here("FileSystem", "addCloudItem"),
              "addCloudItem(): cloud item with file path " + inQuotes(item->filePath) + " already exists");
    }
}

void FileSystem::removeCloudItem(const std::string& path) { _cloudItems.remove(path); }

std::optional<std::string> FileSystem::getParentFilePath(const std::optional<std::string>& path) {
    if (!path || path->empty()) return std::nullopt;
    const auto slash = path->rfind('/');
    return slash == std::string::npos ? std::string() : path->substr(0, slash);
}

FileSystemItemDataPtr FileSystem::getParentCloudItem(const std::optional<std::string>& path) {
    if (!path || path->empty()) return nullptr;
    return getCloudItem(getParentFilePath(path));
}

FileSystemItemDataPtr FileSystem::getCloudItem(const std::optional<std::string>& path) {
    // The root is never kept in the tree: every request gets a fresh record of it.
    if (!path || path->empty())
        return transfer::makeEntry(-1, -1, true, path.value_or(std::string()), _fileSystem->get_cloudParentFolderId());
    if (auto found = _cloudItems.find(*path)) return found;

    const auto where = here("FileSystem", "getCloudItem");
    trace(where, "getCloudItem(): cloud item: " + inQuotes(*path) + ": missing");
    const std::string parentPath = getParentFilePath(path).value_or(std::string());
    const auto parent = getCloudItem(parentPath);
    if (!parent) {
        trace(where, "getCloudItem(): cloud parent item: " + inQuotes(parentPath) + ": missing, exiting!");
        return nullptr;
    }
    trace(where, "getCloudItem(): cloud parent item: " + inQuotes(parentPath) + ": fetching!");
    _fileSystem->listCloudFolderBlocked(
        listingRequest(*parent),
        [this](const FileSystemItemDataPtr&, std::shared_ptr<FileSystemItemList> children) {
            if (!children) {
                endSession(false);
                return;
            }
            for (const auto& child : *children) {
                // A record the tree already holds stays as it is (a cached listing hands out the same objects).
                if (!_cloudItems.contains(child->filePath)) child->timestamp = quietTimestamp(child->filePath);
                addCloudItem(child);
            }
        },
        false);
    auto found = _cloudItems.find(*path);
    if (!found) trace(where, "getCloudItem(): cloud item: " + inQuotes(*path) + ": still missing");
    return found;
}

} // namespace utils
