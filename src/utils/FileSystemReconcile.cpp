/*
 * Comparison and lookup steps between local items and cloud records, each giving a fixed neutral
 * answer: null for an item, false for a state, zero for a comparison and an empty text for a name
 * or path.
 */
#include "utils/FileSystem.h"

// Placeholder bodies: this file is being written (replaced whole by its owner).
namespace utils {

void FileSystem::updateCloudActionsByDatabase() {}
// The map is an output parameter and keeps whatever the caller had in it.
void FileSystem::getItemDataMap(std::unordered_map<std::string, FileSystemItemDataPtr>&) {}
void FileSystem::getItemDataMapInternal(const FileSystemItemDataPtr&, std::unordered_map<std::string, FileSystemItemDataPtr>&) {}
void FileSystem::updateCloudActionsByFileSystem(const FileSystemItemDataPtr&) {}
void FileSystem::determineUploadActions() {}
// Null is the answer for every path, so it has to be tested before use.
FileSystemItemDataPtr FileSystem::getItemDataByItemPath(const std::string&) { return nullptr; }
FileSystemItemDataPtr FileSystem::getItemDataByItemPathInternal(const std::string&, const FileSystemItemDataPtr&) { return nullptr; }
bool FileSystem::isLocallyDeleted(const std::string&) { return false; }
bool FileSystem::isLocallyDeletedItemData(const FileSystemItemDataPtr&) { return false; }
bool FileSystem::isLocallyDeletedCloudItem(const FileSystemItemDataPtr&) { return false; }
bool FileSystem::isMovedItemData(const FileSystemItemDataPtr&) { return false; }
bool FileSystem::isMovedCloudItem(const FileSystemItemDataPtr&) { return false; }
// Zero for every pair, so neither item counts as newer by this result.
std::int64_t FileSystem::compareTimestamp(const FileSystemItemDataPtr&, const FileSystemItemDataPtr&) { return 0; }
std::string FileSystem::getPathToItem(const std::string&) { return {}; }
std::string FileSystem::getItemName(const std::string&) { return {}; }
FileSystemItemDataPtr FileSystem::convertToItemDate(const FileSystemItemDataPtr&) { return nullptr; }

} // namespace utils
