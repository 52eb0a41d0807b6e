#include "utils/FileSystem.h"

// Placeholder bodies: this file is being written (replaced whole by its owner).
namespace utils {

void FileSystem::dispatchParentsUpload(const FileSystemItemDataPtr&) {}
void FileSystem::dispatchParentsUpdate(const std::optional<std::string>&) {}
void FileSystem::dispatchParentsDownload(const std::optional<std::string>&) {}

} // namespace utils
