/*
 * Queue operations that accept their arguments without queuing anything, while the membership
 * tests answer false for every path.
 */
#include "utils/FileSystem.h"

// Placeholder bodies: this file is being written (replaced whole by its owner).
namespace utils {

// Both overloads return a null entry, so a caller has to check the result before dereferencing it.
FileSystem::Entry FileSystem::makeEntry(std::int64_t, std::int64_t, bool, const std::string&, std::int64_t) { return nullptr; }
FileSystem::Entry FileSystem::makeEntry(const IncrementalCloudItem&) { return nullptr; }
void FileSystem::pushToDownloadQueue(const Entry&) {}
void FileSystem::pushToRemoveCloudQueue(const Entry&) {}
void FileSystem::pushToRemoveLocalQueue(const Entry&) {}
void FileSystem::pushToUploadQueues(const FileSystemItemDataPtr&) {}
bool FileSystem::isInDownloadQueue(const std::string&) const { return false; }
bool FileSystem::isFolderInUploadQueue(const std::string&) const { return false; }
bool FileSystem::isDrillInUploadQueue(const std::string&) const { return false; }
bool FileSystem::isSessionInUploadQueue(const std::string&) const { return false; }
// The list is passed by reference but keeps its content and order.
void FileSystem::finalizeUploadQueue(EntryList&) {}
void FileSystem::sortQueue(EntryList&) {}

} // namespace utils
