/*
 * Transfer steps for uploads, downloads and cloud removals that leave the queues and their entries
 * unchanged.
 */
#include "utils/FileSystem.h"

// Placeholder bodies: this file is being written (replaced whole by its owner).
namespace utils {

void FileSystem::uploadQueue(int) {}
void FileSystem::uploadQueueEnd() {}
void FileSystem::downloadQueue(int) {}
void FileSystem::downloadQueueEnd() {}
void FileSystem::removeCloudQueue(int) {}
void FileSystem::removeCloudQueueEnd() {}
// False for every entry, path and flag, so a caller that branches on the check takes the same
// branch each time.
bool FileSystem::uploadCheck(const Entry&, const std::string&, bool) { return false; }
void FileSystem::uploadDone(const Entry&, bool, std::int64_t) {}
void FileSystem::drillDownloaded(const Entry&, const std::optional<std::string>&) {}
void FileSystem::sessionDownloaded(const Entry&, const std::optional<std::string>&) {}
void FileSystem::cloudRemoved(const Entry&, const std::string&, const std::string&, bool) {}

} // namespace utils
