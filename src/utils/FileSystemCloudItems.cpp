#include "utils/FileSystem.h"

// Placeholder bodies: this file is being written (replaced whole by its owner).
namespace utils {

void FileSystem::initCloudItems() { _cloudItems.clear(); }
void FileSystem::addCloudItem(const FileSystemItemDataPtr&) {}
void FileSystem::removeCloudItem(const std::string&) {}
std::optional<std::string> FileSystem::getParentFilePath(const std::optional<std::string>&) { return std::nullopt; }
FileSystemItemDataPtr FileSystem::getParentCloudItem(const std::optional<std::string>&) { return nullptr; }
FileSystemItemDataPtr FileSystem::getCloudItem(const std::optional<std::string>&) { return nullptr; }

} // namespace utils
