/*
 * Keeps the engine's shared state, its action queue, its stop flag, the semaphore for incremental
 * cloud updates and the writer of log lines. Actions are queued by enqueueAction and taken one per
 * call by actionQueueRun. A stop request or a failed end of session sets _cancelled, and the next
 * queue call then drops whatever is left.
 */
#include "utils/FileSystem.h"

#include "utils/FileSystemNativeExtensions.h"
#include "utils/LibraryStores.h"
#include "utils/LogFile.h"
#include "utils/SafePath.h"
#include "utils/Trace.h"

#include <exception>

// Placeholder bodies of the session cycle: this file is being written (its owner replaces them).
namespace utils {

std::atomic<bool> FileSystem::syncing{false};
std::optional<Date> FileSystem::_usedServerTimestamp;
std::optional<Date> FileSystem::_usedServerTimestampReceivedTime;
std::optional<Date> FileSystem::_usedServerTimestampReceivedTimeForDrills;
std::optional<Date> FileSystem::_usedServerTimestampReceivedTimeForSessions;
std::optional<std::string> FileSystem::_cacheForDrillsTimestamp;
std::vector<platform::Json> FileSystem::_cacheForDrills;
std::optional<std::string> FileSystem::_cacheForSessionsTimestamp;
std::vector<platform::Json> FileSystem::_cacheForSessions;
std::recursive_mutex FileSystem::_cacheMutex;
std::mutex FileSystem::_syncingMutex;

// Built on first use, and every caller gets a reference to the same object, so a change made
// through it is seen everywhere.
FileSystem::Timing& FileSystem::timing() {
    static Timing t;
    return t;
}

std::shared_ptr<FileSystemInterface> FileSystem::getDrillsFileSystem(bool fixBadNames) {
    return LibraryStores::getDrillsFileSystem(fixBadNames);
}
std::shared_ptr<FileSystemInterface> FileSystem::getSessionsFileSystem(bool fixBadNames) {
    return LibraryStores::getSessionsFileSystem(fixBadNames);
}
std::shared_ptr<FileSystem> FileSystem::engineOf(const std::string&) { return nullptr; }
void FileSystem::closeFileSystems(bool, bool) {}
void FileSystem::deleteFileSystems() {}

// The database is looked up through the member because the parameter has been moved from by then.
// _fileSystem must therefore be declared before _database, and the pointer passed in must not be
// null.
FileSystem::FileSystem(std::shared_ptr<FileSystemInterface> fileSystem)
    : _fileSystem(std::move(fileSystem)), _database(CloudDatabase::getInstance(_fileSystem->get_cloudParentFolder())) {}
// Blocks until the worker has ended, so the thread cannot run on against destroyed members. The
// last reference must not be dropped on the worker itself, which would then join itself.
FileSystem::~FileSystem() {
    if (_worker.joinable()) _worker.join();
}

void FileSystem::run() {}
// False resets stopRequested but leaves _cancelled set.
bool FileSystem::set_stopRequested(bool value) {
    if (value) _cancelled = true;
    stopRequested = value;
    return value;
}
void FileSystem::runCloud() {}
void FileSystem::runLocal() {}
void FileSystem::enqueueAction(Action action) { _actions.push_back(std::move(action)); }
// Runs at most one action and returns true once none is left to run. With two queued actions that
// add no others, the calls return false, false, true.
bool FileSystem::actionQueueRun() {
    if (_cancelled || _actions.empty()) {
        _actions.clear();
        return true;
    }
    // The action leaves the queue before it runs, so it can enqueue others without disturbing
    // itself.
    auto action = std::move(_actions.front());
    _actions.pop_front();
    action();
    return false;
}
void FileSystem::endSession(bool success) {
    if (!success) {
        _cancelled = true;
        releaseIncrementalCloudUpdatesLock(2);
    }
}
bool FileSystem::isIdle() const { return !syncing; }

// Starts with no permits, so releases meant for an earlier semaphore do not count for this one.
void FileSystem::newIncrementalCloudUpdatesLock() {
    std::lock_guard lock(_joinLockMutex);
    _incrementalCloudUpdatesLock = std::make_shared<std::counting_semaphore<>>(0);
}
void FileSystem::releaseIncrementalCloudUpdatesLock(int times) {
    std::lock_guard lock(_joinLockMutex);
    if (_incrementalCloudUpdatesLock) _incrementalCloudUpdatesLock->release(times);
}
// The pointer is copied under the mutex, but the wait happens outside it: releasing needs the same
// mutex, so waiting while holding it would block forever. The copy also keeps the semaphore alive
// if it is replaced meanwhile.
void FileSystem::waitIncrementalCloudUpdatesLock() {
    std::shared_ptr<std::counting_semaphore<>> lock;
    {
        std::lock_guard guard(_joinLockMutex);
        lock = _incrementalCloudUpdatesLock;
    }
    if (lock) lock->acquire();
}

// Gives -1 both when the joined path is refused and when the time cannot be read.
std::int64_t FileSystem::quietTimestamp(const std::string& path) const {
    const auto full = SafePath::join(_fileSystem->get_baseFolder(), path);
    return full ? FileSystemNativeExtensions::getTimestampQuiet(*full) : -1;
}
void FileSystem::notice(const std::string&, double) {}
std::int64_t FileSystem::toServerTime(std::int64_t localSeconds) const { return localSeconds + _serverClockOffset; }

void FileSystem::_log(const std::string& message, const std::optional<std::string>& path, bool success,
                      const std::string& details) {
    const std::string line = LogFile::localDateTime() + " [FSSP] " + message + (path ? " " + *path : std::string()) +
                             ": " + (success ? "SUCCESS" : "FAIL") + details;
    // The line is lost when the file cannot be written; the session goes on.
    try {
        if (!LogFile::append(LOG_NAME, line))
            trace(here("FileSystem", "_log"), "log(): an error occurred: cannot append to " + std::string(LOG_NAME));
    } catch (const std::exception& e) {
        trace(here("FileSystem", "_log"), "log(): an error occurred: " + std::string(e.what()));
    }
}

} // namespace utils
