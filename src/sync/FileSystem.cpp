#include "sync/FileSystem.h"
#include "sync/Invariants.h"

#include "api/API.h"
#include "net/NativeURLLoaderQueue.h"
#include "platform/Numbers.h"
#include "platform/Trace.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "documents/FileSystemNativeExtensions.h"
#include "documentstore/FolderWatcher.h"
#include "utils/LogFile.h"
#include "utils/SafePath.h"
#include "documents/SerFile.h"
#include "documentstore/StandardFileSystem.h"
#include "utils/SyncClock.h"
#include "utils/Trace.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace utils {

std::atomic<bool> FileSystem::syncing{false};
std::mutex FileSystem::_syncingMutex;

namespace {

// The test seams of FileSystem.h.
std::function<void(const std::string&, const std::string&)>& stepHook() {
    static std::function<void(const std::string&, const std::string&)> hook;
    return hook;
}

std::function<bool(const std::string&)>& sessionEndHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

std::function<void(const std::string&)>& sessionCheck() {
    static std::function<void(const std::string&)> check;
    return check;
}

constexpr const char* kDrills = "Drills";
constexpr const char* kSessions = "Sessions";

// The handed-out engines. One lock orders hand-outs and closes, so a root never has two engines and a hand-out
// that arrives during a close waits for it and gets fresh stores.
struct Engines {
    std::recursive_mutex lock;
    std::shared_ptr<FileSystem> drills;
    std::shared_ptr<FileSystem> sessions;

    std::shared_ptr<FileSystem>& slot(const std::string& root) { return root == kDrills ? drills : sessions; }
};

Engines& engines() {
    static Engines instance;
    return instance;
}

// The handed-out stores, for a session that asks the other root for one: a lock of its own, since a close holds the
// engines' lock while it waits for the very worker that asks.
struct Stores {
    std::mutex lock;
    std::weak_ptr<FileSystemInterface> drills;
    std::weak_ptr<FileSystemInterface> sessions;

    std::weak_ptr<FileSystemInterface>& slot(const std::string& root) { return root == kDrills ? drills : sessions; }
};

Stores& stores() {
    static Stores instance;
    return instance;
}

void sleepSeconds(double seconds) { SyncClock::get().sleep(seconds); }

double after(double seconds) { return SyncClock::get().steady() + seconds; }

// The back-off holding the worker's log lines while its session is a quiet one.
thread_local session::Backoff* heldLines = nullptr;

std::string timestampKey(const std::string& root) { return "cloud." + root + ".timestamp"; }

} // namespace

FileSystem::Timing& FileSystem::timing() {
    static Timing t;
    return t;
}

// ---- hand-out, close and delete

std::shared_ptr<FileSystemInterface> FileSystem::getDrillsFileSystem(bool fixBadNames) {
    return handOut(kDrills, fixBadNames);
}

std::shared_ptr<FileSystemInterface> FileSystem::getSessionsFileSystem(bool fixBadNames) {
    return handOut(kSessions, fixBadNames);
}

std::shared_ptr<FileSystemInterface> FileSystem::handOut(const std::string& root, bool fixBadNames) {
    auto& all = engines();
    for (;;) {
        std::shared_ptr<FileSystem> engine;
        {
            std::lock_guard lock(all.lock);
            auto& slot = all.slot(root);
            if (!slot) {
                const std::string extension = root == kDrills ? ".drl" : ".ses";
                slot = std::make_shared<FileSystem>(std::make_shared<StandardFileSystem>(
                    settings::ApplicationSettings::get_LIBRARY_PATH() + "/" + root, root, extension));
                slot->_fetch.planFullComparison();
            }
            engine = slot;
        }
        // Outside the lock: off the main thread init may wait on the web service, and nobody else should.
        engine->_fileSystem->init(fixBadNames);
        std::lock_guard lock(all.lock);
        // Closed meanwhile: that engine is gone, hand out the fresh one.
        if (all.slot(root) != engine) continue;
        engine->run();
        {
            std::lock_guard storesLock(stores().lock);
            stores().slot(root) = engine->_fileSystem;
        }
        return engine->_fileSystem;
    }
}

std::shared_ptr<FileSystem> FileSystem::engineOf(const std::string& root) {
    auto& all = engines();
    std::lock_guard lock(all.lock);
    return all.slot(root);
}

void FileSystem::askForSession(const std::string& root) {
    std::shared_ptr<FileSystemInterface> store;
    {
        std::lock_guard lock(stores().lock);
        store = stores().slot(root).lock();
    }
    if (!store) return;
    trace(here("FileSystem", "askForSession"), "askForSession(): " + root);
    // The fetch throttle would skip the very changes the session is asked for (asked inside a session: no other
    // session touches the record meanwhile).
    fetch::Bookkeeping::fetchRecord(root).reset();
    store->set_needsSync(true);
}

void FileSystem::stopAndJoin(const std::shared_ptr<FileSystem>& engine) {
    while (!engine->_loop.stopped()) sleepSeconds(timing().closePoll);
    if (engine->_worker.joinable()) engine->_worker.join();
}

void FileSystem::closeFileSystems(bool stopRequestQueue, bool resetCaches) {
    auto& all = engines();
    std::lock_guard lock(all.lock);
    const auto here_ = [] { return here("FileSystem", "closeFileSystems"); };
    trace(here_(), "closeFileSystems(): init");
    const auto drills = all.drills;
    const auto sessions = all.sessions;
    if (!drills && !sessions) {
        if (stopRequestQueue) net::NativeURLLoaderQueue::get_instance().shutdown();
        return;
    }
    notice("Stopping file system actions");
    if (drills) {
        trace(here_(), "closeFileSystems(): drills: ");
        drills->set_stopRequested(true);
    }
    if (sessions) {
        trace(here_(), "closeFileSystems(): sessions: ");
        sessions->set_stopRequested(true);
    }
    if (stopRequestQueue) net::NativeURLLoaderQueue::get_instance().shutdown();
    const std::string which = drills && sessions ? "drills and sessions" : drills ? "drills" : "sessions";
    trace(here_(), "closeFileSystems(): " + which + ": waiting until stopped");
    if (drills) stopAndJoin(drills);
    if (sessions) stopAndJoin(sessions);
    // The journals close only once both workers have ended.
    if (drills) drills->_database->close();
    if (sessions) sessions->_database->close();
    if (resetCaches) {
        if (drills) drills->_fileSystem->resetAllCache();
        else StandardFileSystem::resetAllCacheForFolder(kDrills);
        if (sessions) sessions->_fileSystem->resetAllCache();
        else StandardFileSystem::resetAllCacheForFolder(kSessions);
    }
    all.drills = nullptr;
    all.sessions = nullptr;
    {
        std::lock_guard storesLock(stores().lock);
        stores().drills.reset();
        stores().sessions.reset();
    }
    trace(here_(), drills && !sessions ? "closeFileSystems(): drills: shut down done"
                   : !drills           ? "closeFileSystems(): session: shut down done"
                                       : "closeFileSystems(): drills and sessions: shut down done");
    fetch::Bookkeeping::clearShared();
    notice("Stopped file system actions");
    trace(here_(), "closeFileSystems(): done");
}

void FileSystem::deletePreviousAccount() {
    auto& all = engines();
    std::lock_guard lock(all.lock);
    deleteFileSystems();
    // The next account must use nothing of this one: listing caches, folder ids and stored server times go too.
    const auto settings = store::Store::get_instance();
    for (const char* root : {kSessions, kDrills}) {
        StandardFileSystem::resetAllCacheForFolder(root);
        settings->remove(timestampKey(root));
    }
}

void FileSystem::deleteFileSystems() {
    auto& all = engines();
    std::lock_guard lock(all.lock);
    trace(here("FileSystem", "deleteFileSystems"), "deleteFileSystems(): init");
    // Journals and local tree caches only: the cloud listing caches stay (the reset of local data keeps them).
    closeFileSystems();
    namespace fs = std::filesystem;
    for (const char* root : {kSessions, kDrills}) {
        const std::string path = CloudDatabase::getDatabaseFileName(root);
        std::error_code ec;
        if (!fs::exists(path, ec) && !fs::exists(path + "-wal", ec) && !fs::exists(path + "-shm", ec)) continue;
        trace(here("FileSystem", "deleteFileSystems"), "deleteFileSystems(): deleting " + path);
        // A journal still open elsewhere (a folder chooser's store) lets go of the files first.
        CloudDatabase::getInstance(root)->close();
        std::string error;
        if (!CloudDatabase::removeDatabaseFiles(path, error))
            trace(here("FileSystem", "deleteFileSystems"), "deleteFileSystems(): " + path + ": " + error);
    }
    for (const char* root : {kSessions, kDrills}) {
        const std::string path = FolderWatcher::getFolderWatcherFileName(root);
        SerFile cache(path, FileSystemItemData::create(FileSystemItemDataType::ROOT));
        if (!cache.exists()) continue;
        trace(here("FileSystem", "deleteFileSystems"), "deleteFileSystems(): deleting " + path);
        try {
            cache.remove();
        } catch (const std::exception& e) {
            trace(here("FileSystem", "deleteFileSystems"), "deleteFileSystems(): " + path + ": " + e.what());
        }
    }
    trace(here("FileSystem", "deleteFileSystems"), "deleteFileSystems(): done");
}

// ---- the engine and its worker

FileSystem::FileSystem(std::shared_ptr<FileSystemInterface> fileSystem)
    : _fileSystem(std::move(fileSystem)), _database(CloudDatabase::getInstance(_fileSystem->get_cloudParentFolder())) {}

FileSystem::~FileSystem() {
    set_stopRequested(true);
    if (_worker.joinable()) _worker.join();
}

void FileSystem::run() {
    if (_loop.started()) return;
    trace(here("FileSystem", "run"), "start", _fileSystem->get_baseFolder());
    _loop.start(_fileSystem->get_cloudParentFolderId() != -1);
    _worker = std::thread([this] {
        if (_loop.cloudEnabled()) runCloud();
        else runLocal();
    });
}

bool FileSystem::set_stopRequested(bool value) {
    _loop.requestStop(value);
    if (value) releaseIncrementalCloudUpdatesLock(2);
    return value;
}

void FileSystem::runCloud() {
    trace(here("FileSystem", "runCloud"), "runCloud(): start");
    _decided.keepEditsIn(database()->getEditsKeptOver(),
                         [journal = database()](std::int64_t id, std::optional<std::int64_t> time) {
                             journal->setEditKeptOver(id, time);
                         });
    while (!_loop.stopRequested()) runCloudPass();
    trace(here("FileSystem", "runCloud"), "runCloud(): end", _fileSystem->get_baseFolder());
    _loop.workerEnded();
}

void FileSystem::runCloudPass() {
    _loop.clearCancel();
    resetSessionState();
    try {
        if (waitForWork(false) == Wake::Work && !_loop.cancelled() && !skipReadOnly()) {
            _loop.sessionStarted(_database->errorCount());
            watchProgress();
            _log("SESSION START", _fileSystem->get_baseFolder(), true, "");
            if (!_loop.cancelled()) startActions();
        }
        drain();
        _transfer.dropFetches();
        _fileSystem->flushCloudCache();
        // Whatever the session did or failed at, what must hold between two sessions holds.
        if (_loop.holdsSessionFlag() && sessionCheck()) {
            StoreBatch still(*_fileSystem);
            sessionCheck()(_fileSystem->get_cloudParentFolder());
        } else if (!sessionCheck()) {
            // With a check installed, it reports a breach at the next session's end instead.
#ifndef NDEBUG
            const auto breaches = invariants::oneRowPerCloudId(_database->getFiles(), true);
            if (!breaches.empty()) std::fprintf(stderr, "FileSystem: %s\n", breaches.front().c_str());
            assert(breaches.empty());
#endif
        }
    } catch (const std::exception& e) {
        failPass(e.what());
    } catch (...) {
        failPass("unknown error");
    }
    endQuietPass();
    releaseSessionFlag();
}

void FileSystem::watchProgress() {
    _backoff.started(session::journalState(_database->getFiles(), _fileSystem->get_needsResync()));
    if (_backoff.holdsLines()) heldLines = &_backoff;
}

void FileSystem::endQuietPass() {
    heldLines = nullptr;
    for (const auto& line : _backoff.passEnded()) LogFile::append(LOG_NAME, line);
}

void FileSystem::failPass(const std::string& reason) {
    _log("SESSION ERROR: " + reason, _fileSystem->get_baseFolder(), false, "");
    // An end that threw half-way counts as none: the session still ends, as a failure.
    if (_loop.sessionEnded()) return;
    try {
        endSession(false);
    } catch (const std::exception& e) {
        trace(here("FileSystem", "failPass"), "endSession(): an error occurred: " + std::string(e.what()));
    }
}

void FileSystem::drain() {
    while (!_loop.cancelled() && !actionQueueRun()) sleepSeconds(timing().pause);
}

void FileSystem::resetSessionState() {
    _decided.sessionReset();
    _localRootFolderItemData = nullptr;
    _moves.sessionReset();
    _queues.clear();
    _cloudItems.clear();
    _transfer.sessionReset();
    _joins.clear();
    _fetch.sessionReset();
    _loop.sessionReset();
}

bool FileSystem::takeWork() {
    std::lock_guard lock(_syncingMutex);
    // Waiting because the service could not be reached, the retry comes as soon as any request reaches it.
    if (_backoff.takeDue(!api::API::get_offline())) _fileSystem->set_needsSync(true);
    if (syncing || !_fileSystem->get_needsSync()) return false;
    _fileSystem->set_needsSync(false);
    syncing = true;
    _loop.tookSessionFlag();
    return true;
}

FileSystem::Wake FileSystem::waitForWork(bool local) {
    for (;;) {
        if (_loop.cancelled() || _loop.stopRequested()) return Wake::Cancelled;
        if (takeWork()) return Wake::Work;
        if (local && _loop.cloudTryDue(SyncClock::get().steady()) && api::API::get_loggedIn()) {
            _loop.setBusy(true);
            if (tryCloudStart()) {
                // Whatever was journalled meanwhile goes up in the first cloud session.
                _fileSystem->set_needsSync(true);
                return Wake::CloudReady;
            }
            _loop.setBusy(false);
        }
        sleepSeconds(timing().poll);
    }
}

void FileSystem::releaseSessionFlag() {
    std::lock_guard lock(_syncingMutex);
    // Only the holder clears the flag: a pass that never took it must not open the door to a second session.
    if (_loop.holdsSessionFlag()) syncing = sessionEndHook() && sessionEndHook()(_fileSystem->get_cloudParentFolder());
    _loop.flagReleased();
}

bool FileSystem::skipReadOnly() {
    if (!_database->isReadOnly()) return false;
    if (_loop.firstReadOnlySkip()) {
        _log("SESSION SKIPPED: the journal is read-only", _fileSystem->get_baseFolder(), false, "");
    }
    return true;
}

bool FileSystem::tryCloudStart() {
    _loop.nextCloudTryAt(after(timing().localRetry));
    try {
        if (!_fileSystem->startCloud() || _fileSystem->get_cloudParentFolderId() == -1) return false;
    } catch (const std::exception& e) {
        trace(here("FileSystem", "tryCloudStart"), "startCloud(): an error occurred: " + std::string(e.what()));
        return false;
    }
    trace(here("FileSystem", "tryCloudStart"), "runLocal(): cloud folder found", _fileSystem->get_baseFolder());
    return true;
}

void FileSystem::runLocal() {
    trace(here("FileSystem", "runLocal"), "runLocal(): start");
    bool toCloud = false;
    while (!_loop.stopRequested() && !toCloud) {
        _loop.clearCancel();
        _localRootFolderItemData = nullptr;
        const Wake wake = waitForWork(true);
        try {
            if (wake == Wake::CloudReady) {
                toCloud = true;
            } else if (wake == Wake::Work && !_loop.cancelled() && !skipReadOnly()) {
                // Each asked-for update first tries the cloud again; found, the request goes to the cloud loop.
                toCloud = api::API::get_loggedIn() && tryCloudStart();
                if (toCloud) _fileSystem->set_needsSync(true);
                else updateLocalDatabase();
            }
        } catch (const std::exception& e) {
            _log("UPDATE LOCAL DATABASE ERROR: " + std::string(e.what()), _fileSystem->get_baseFolder(), false, "");
        }
        releaseSessionFlag();
    }
    trace(here("FileSystem", "runLocal"), "runLocal(): end");
    if (toCloud && !_loop.stopRequested()) {
        _loop.enableCloud();
        runCloud();
        return;
    }
    _loop.workerEnded();
}

void FileSystem::updateLocalDatabase() {
    const std::string base = _fileSystem->get_baseFolder();
    notice("Local: Updating databases");
    _log("UPDATE LOCAL DATABASE INIT", base, true, "");
    if (!_loop.cancelled()) {
        const std::string root = _fileSystem->get_cloudParentFolder();
        if (root == kDrills) _localRootFolderItemData = FolderWatcher::getDrillsItemData();
        else if (root == kSessions) _localRootFolderItemData = FolderWatcher::getSessionsItemData();
        else throw std::runtime_error("Unsupported cloud parent folder");
    }
    if (!_loop.cancelled()) {
        updateCloudActionsByDatabase();
        if (!_loop.cancelled()) updateCloudActionsByFileSystem(_localRootFolderItemData);
    }
    _database->flush();
    if (_loop.cancelled()) return;
    _log("UPDATE LOCAL DATABASE DONE", base, true, "");
    notice("Local: Updating databases finished");
}

bool FileSystem::actionQueueRun() {
    const auto step = _loop.nextStep();
    if (!step) return true;
    step();
    return false;
}

void FileSystem::endSession(bool success) {
    _transfer.dropFetches();
    _fileSystem->flushCloudCache();
    const std::string root = _fileSystem->get_cloudParentFolder();
    // Refused or failed uploads and downloads, and journal statements that failed, make a session that would
    // succeed a failure: its retry comes after the back-off, not only with the next local change.
    if (success && (_transfer.uploadErrors() > 0 || _transfer.downloadErrors() > 0 ||
                    _loop.journalErrorsRose(_database->errorCount())))
        success = false;
    const bool failure = !success && !_loop.endsAsPlanned();
    // A document the fetch left waiting for its download, no longer known here or not come down: the next session
    // lists it again.
    _fetch.relistLostDownloads(*_database,
                               [this](const std::string& path) { return _fileSystem->doesFileExist(path); });
    if (!success) {
        _loop.cancel();
        releaseIncrementalCloudUpdatesLock(2);
    }
    if (success && _transfer.downloadErrors() == 0 && _moves.downloadLocalMoves() == 0) {
        // Only this root's own fetch time, and only once every change of that fetch was decided.
        if (_fetch.sessionServerTime() && _fetch.allChangesDecided()) {
            const std::string value = DateUtils::toRFC3339(*_fetch.sessionServerTime());
            store::Store::get_instance()->put(timestampKey(root), value);
            trace(here("FileSystem", "endSession"), "endSession()", root, value);
        } else {
            trace(here("FileSystem", "endSession"), "endSession()");
        }
    }
    const bool workLeft = !_queues.localRemovals().empty() || _moves.workLeft() || _decided.followUpAsked();
    // A session that changed nothing (no transfer, move or removal made, no journal row changed), and would be
    // followed by one that decides the same again, waits out the back-off instead of running at once: whatever
    // stands in the way (a move the cloud can never make, a service that fails) would make the worker spin.
    // A session that could not reach the service is no failure to back off from (see Backoff): the first request of
    // its retry, the server time, tells whether the service answers again.
    const bool offline = failure && api::API::get_offline();
    const bool wasOffline = _backoff.offline();
    const auto verdict = _backoff.ended({failure, success, workLeft, offline}, [&] {
        return session::journalState(_database->getFiles(), (workLeft && !failure) || _fileSystem->get_needsResync());
    });
    if (offline && !wasOffline) {
        _log("OFFLINE: the service cannot be reached, the next try in " + platform::formatNumber(timing().offlineRetry) +
                 " s or once a request reaches it",
             _fileSystem->get_baseFolder(), false, "");
    }
    const bool stuck = verdict.stuck;
    _moves.sessionEnded(stuck);
    if (verdict.retried) {
        // A request that failed may still have changed the cloud (an upload whose reply was lost): whatever
        // session comes next asks for the changes again instead of reusing this session's reply.
        _fetch.askAgain();
        // The retry fetches first: the throttle record of this root goes.
        fetch::Bookkeeping::fetchRecord(root).reset();
        if (stuck && verdict.grew) {
            _log("NO PROGRESS: " + std::to_string(_backoff.failures()) + " sessions in a row, the next in " +
                     platform::formatNumber(_backoff.delay()) + " s",
                 _fileSystem->get_baseFolder(), false, "");
        }
    }
    // Moves this session made in the cloud changed items (a folder's whole content) after the reply it decided from:
    // the follow-up fetches them instead of sparing that reply, or they would wait for an unrelated session.
    if (!_moves.moveActions().empty()) _fetch.askAgain();
    if (workLeft && !failure && !stuck) {
        _fileSystem->set_needsSync(true);
        _fileSystem->set_needsResync(true);
    } else if (workLeft && !failure) {
        // The retry after the back-off is a follow-up: no "Cloud: Syncing" every time.
        _fileSystem->set_needsResync(true);
    } else if (_fileSystem->get_needsSync()) {
        _fileSystem->set_needsResync(true);
    } else {
        notice(std::string("Cloud: Finished sync with ") + (success ? "success" : "failure"), 1.0);
    }
    {
        std::lock_guard lock(_refusalsMutex);
        if (!_sessionRefusal.empty() && _sessionRefusal == _lastSessionRefusal && _sessionRefusal != _madeAgain &&
            _refusedTwice.empty())
            _refusedTwice = _sessionRefusal;
        _madeAgain.clear();
    }
    _lastSessionRefusal = std::exchange(_sessionRefusal, {});
    _log("DATABASE FLUSH", _fileSystem->get_baseFolder(), success, "");
    _database->flush();
    _log("SESSION END", _fileSystem->get_baseFolder(), success, "");
    _loop.endSession();
}

void FileSystem::refused(const std::string& step) {
    _log("REFUSED: " + step, std::nullopt, false, "");
    _sessionRefusal = step;
}

void FileSystem::setSessionEndHookForTests(std::function<bool(const std::string&)> hook) {
    sessionEndHook() = std::move(hook);
}

void FileSystem::setSessionCheckForTests(std::function<void(const std::string&)> check) {
    sessionCheck() = std::move(check);
}

void FileSystem::setStepHookForTests(std::function<void(const std::string&, const std::string&)> hook) {
    stepHook() = std::move(hook);
}

void FileSystem::stepReached(const std::string& step) const {
    if (stepHook()) stepHook()(_fileSystem->get_cloudParentFolder(), step);
}

bool FileSystem::isIdle() const {
    std::lock_guard lock(_syncingMutex);
    return idleLocked();
}

bool FileSystem::idleLocked() const {
    return _loop.started() && !_loop.busy() && !_backoff.armed() && !_fileSystem->get_needsSync();
}

bool FileSystem::enginesIdle() {
    auto& all = engines();
    std::lock_guard lock(all.lock);
    std::lock_guard flag(_syncingMutex);
    for (const auto* engine : {all.drills.get(), all.sessions.get()}) {
        if (engine && !engine->idleLocked()) return false;
    }
    return true;
}

std::optional<double> FileSystem::retryDue() {
    auto& all = engines();
    std::lock_guard lock(all.lock);
    std::lock_guard flag(_syncingMutex);
    std::optional<double> due;
    for (const auto* engine : {all.drills.get(), all.sessions.get()}) {
        if (!engine || engine->idleLocked()) continue;
        if (!engine->_loop.started() || engine->_loop.busy() || !engine->_backoff.armed() ||
            engine->_fileSystem->get_needsSync())
            return std::nullopt;
        due = std::min(due.value_or(engine->_backoff.due()), engine->_backoff.due());
    }
    return due;
}

// ---- the join lock of the two change fetches

void FileSystem::newIncrementalCloudUpdatesLock() {
    std::lock_guard lock(_joinLockMutex);
    _incrementalCloudUpdatesLock = std::make_shared<std::counting_semaphore<>>(0);
}

void FileSystem::releaseIncrementalCloudUpdatesLock(int times) {
    std::lock_guard lock(_joinLockMutex);
    if (_incrementalCloudUpdatesLock) _incrementalCloudUpdatesLock->release(times);
}

void FileSystem::waitIncrementalCloudUpdatesLock() {
    std::shared_ptr<std::counting_semaphore<>> lock;
    {
        std::lock_guard guard(_joinLockMutex);
        lock = _incrementalCloudUpdatesLock;
    }
    if (lock) lock->acquire();
}

// ---- helpers shared by the steps

std::int64_t FileSystem::quietTimestamp(const std::string& path) const {
    const auto full = SafePath::join(_fileSystem->get_baseFolder(), path);
    return full ? FileSystemNativeExtensions::getTimestampQuiet(*full) : -1;
}

std::int64_t FileSystem::quietNanos(const std::string& path) const {
    const auto full = SafePath::join(_fileSystem->get_baseFolder(), path);
    return full ? FileSystemNativeExtensions::getModificationNanosQuiet(*full) : -1;
}

namespace {

std::mutex& noticeMutex() {
    static std::mutex mutex;
    return mutex;
}

FileSystem::NoticeHandler& noticeSlot() {
    static FileSystem::NoticeHandler handler;
    return handler;
}

} // namespace

FileSystem::NoticeHandler FileSystem::setNoticeHandler(NoticeHandler handler) {
    std::lock_guard lock(noticeMutex());
    return std::exchange(noticeSlot(), std::move(handler));
}

void FileSystem::notice(const std::string& english, double displayTime) {
    NoticeHandler handler;
    {
        std::lock_guard lock(noticeMutex());
        handler = noticeSlot();
    }
    // Called outside the lock: a handler that posts to the main thread never holds up a setNoticeHandler.
    if (handler) return handler(english, displayTime);
    platform::trace("[Notifications] " + english);
}

void FileSystem::_log(const std::string& message, const std::optional<std::string>& path, bool success,
                      const std::string& details) {
    const std::string line = LogFile::localDateTime() + " [FSSP] " + message + (path ? " " + *path : std::string()) +
                             ": " + (success ? "SUCCESS" : "FAIL") + details;
    if (heldLines) {
        heldLines->hold(line);
        return;
    }
    // The line is lost when the file cannot be written; the session goes on.
    try {
        if (!LogFile::append(LOG_NAME, line))
            trace(here("FileSystem", "_log"), "log(): an error occurred: cannot append to " + std::string(LOG_NAME));
    } catch (const std::exception& e) {
        trace(here("FileSystem", "_log"), "log(): an error occurred: " + std::string(e.what()));
    }
}

} // namespace utils
