/*
 * The three update getters hand nothing to their sink, but each still releases the semaphore that
 * waitIncrementalCloudUpdatesLock waits on.
 */
#include "utils/FileSystem.h"

// Placeholder bodies: this file is being written (replaced whole by its owner).
namespace utils {

void FileSystem::listFileSystem() {}
// The start of Unix time, whatever the argument.
std::string FileSystem::getPreviousServerTimestamp(const std::string&) { return "1970-01-01T00:00:00Z"; }
void FileSystem::updateServerTime() {}
void FileSystem::getFoldersIncrementalCloudUpdates(const ItemSink&) { releaseIncrementalCloudUpdatesLock(); }
void FileSystem::getDrillsIncrementalCloudUpdates(const ItemSink&) { releaseIncrementalCloudUpdatesLock(); }
void FileSystem::getSessionsIncrementalCloudUpdates(const ItemSink&) { releaseIncrementalCloudUpdatesLock(); }
bool FileSystem::hasMovedFromCloudActions() { return false; }
// Reads the live list, so the answer changes as moves are added or taken.
bool FileSystem::hasMoveActions() const { return !_moveActions.empty(); }

} // namespace utils
