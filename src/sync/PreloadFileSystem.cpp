/*
 * Obtains the drills and sessions stores ahead of need on detached threads and hands them to
 * callers on request. startRoot claims a root, preloadThread fills it, and endPreload releases it
 * and serves a caller who came meanwhile; wait takes a finished store, joins a running preload or
 * obtains a store itself. _lock guards the state of the roots, but obtaining, listing and
 * callbacks run outside it. The single _cancel flag covers both roots and is read only between
 * steps, so a blocking step that has begun still runs to its end.
 */
#include "sync/PreloadFileSystem.h"

#include "platform/EventDispatcher.h"
#include "platform/Trace.h"
#include "store/Store.h"
#include "store/StoreEvent.h"
#include "sync/FileSystem.h"
#include "utils/ThreadsUtil.h"

#include <thread>

namespace utils {
namespace {

// A missing value or one of another type counts as signed out.
bool loggedIn() {
    const auto value = store::Store::get_instance()->get("isLoggedIn");
    return value.is_boolean() && value.get<bool>();
}

} // namespace

PreloadFileSystem& PreloadFileSystem::get_instance() {
    static PreloadFileSystem instance;
    return instance;
}

void PreloadFileSystem::setServices(Services services) {
    std::lock_guard lock(_lock);
    _services = std::move(services);
}

void PreloadFileSystem::init(platform::EventDispatcher& stage) {
    if (!_listening) {
        // The settings store outlives every window: its listeners are added once.
        _listening = true;
        const auto settings = store::Store::get_instance();
        settings->addEventListener(store::StoreEvent::MUTATION,
                                   [this](platform::Event& e) { storeMutationHandler(e); });
        // Only this listener's id is kept, as it is the one removed later.
        _refreshListener = settings->addEventListener(store::StoreEvent::REFRESH,
                                                      [this](platform::Event& e) { storeMutationHandler(e); });
    }
    // Added on each call, unlike the settings listeners, so every window passed in reports its
    // activation.
    stage.addEventListener(platform::Event::ACTIVATE, [this](platform::Event& e) { activateHandler(e); });
}

void PreloadFileSystem::log(const std::string& message) {
    platform::trace("[PFS] " + message);
}

// ---- starting

void PreloadFileSystem::startPreload(bool force) {
    if (loggedIn()) startPreloadInternal(force);
}

void PreloadFileSystem::startPreloadInternal(bool force) {
    // Both roots are claimed before a thread starts, so the sessions already count as in progress
    // while the drills are being loaded. If both are claimed, one thread loads them in turn;
    // otherwise the claimed one gets a thread of its own.
    const bool drills = startRoot(DRILLS, force);
    const bool sessions = startRoot(SESSIONS, force);
    if (drills && sessions) {
        std::thread([this] {
            preloadThread(DRILLS);
            preloadThread(SESSIONS);
        }).detach();
    } else if (drills || sessions) {
        std::thread([this, index = drills ? DRILLS : SESSIONS] { preloadThread(index); }).detach();
    }
}

// True obliges the caller to run preloadThread, because only endPreload lowers inProgress again.
// Force replaces a finished store but never starts a second preload beside a running one.
bool PreloadFileSystem::startRoot(RootIndex index, bool force) {
    std::lock_guard lock(_lock);
    Root& root = _roots[index];
    const std::string name = root.name;
    if (!force && root.fs) {
        log(name + " preloaded");
        return false;
    }
    if (root.inProgress) {
        log(index == DRILLS ? "Preload drills in progress" : "Preload session in progress");
        return false;
    }
    log(index == DRILLS ? "Preload drills filesystem" : "Preload sessions filesystem");
    root.inProgress = true;
    // A flag left over from an earlier wait or cancel would stop this preload at its first check.
    _cancel = false;
    // wait reads a store in a root in progress as the one this preload obtained, so an old one
    // must not stay.
    root.fs = nullptr;
    return true;
}

// ---- one preload, on its own thread

void PreloadFileSystem::preloadThread(RootIndex index) {
    try {
        preloadRoot(index);
    } catch (const std::exception& e) {
        // The preload still ends: the flag falls and a waiting callback gets what was obtained.
        log(std::string("Preload error: ") + e.what());
    }
    // Reached after a cancelled or failed preload too; otherwise inProgress would stay set and
    // startRoot would refuse this root from then on.
    endPreload(index);
}

void PreloadFileSystem::preloadRoot(RootIndex index) {
    const auto cancelled = [this] {
        std::lock_guard lock(_lock);
        return _cancel;
    };
    if (cancelled()) return;
    const Store fs = obtain(index, readAndClearCheck(index));
    {
        std::lock_guard lock(_lock);
        // The flag is checked and the store kept under one lock. If cancel() or a wait came while
        // the store was being obtained, the late result is dropped instead of filling the root
        // again.
        if (_cancel) return;
        _roots[index].fs = fs;
    }
    fs->set_needsSync(true);
    if (cancelled()) return;
    fs->preloadListCloudFolderBlocked();
    const auto lastPath = store::Store::get_instance()->getString(_roots[index].lastPathKey);
    // A cancel during the first listing skips this second one, so a waiting caller gets the store
    // sooner.
    if (lastPath && !lastPath->empty() && !cancelled()) fs->preloadListCloudFolderBlocked(*lastPath);
}

void PreloadFileSystem::endPreload(RootIndex index) {
    StoreCallback callback;
    Store fs;
    {
        std::lock_guard lock(_lock);
        Root& root = _roots[index];
        log(index == DRILLS ? "End drills preload" : "End sessions preload");
        root.inProgress = false;
        callback = std::move(root.callback);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly.
        root.callback = nullptr;
        fs = root.fs;
    }
    // Done after the lock is released: the callback from fileSystemsWait calls wait again, which
    // takes the same non-recursive mutex.
    if (callback && fs) ThreadsUtil::runInMainThread([callback, fs] { callback(fs); });
}

// ---- waiting

void PreloadFileSystem::drillsWait(StoreCallback callback) {
    wait(DRILLS, std::move(callback));
}

void PreloadFileSystem::sessionsWait(StoreCallback callback) {
    wait(SESSIONS, std::move(callback));
}

void PreloadFileSystem::fileSystemsWait(FileSystemsCallback callback) {
    // The sessions are asked for only once the drills store has arrived, so the two waits run one
    // after the other.
    drillsWait([this, callback](Store drills) {
        sessionsWait([callback, drills](Store sessions) { callback({drills, sessions}); });
    });
}

void PreloadFileSystem::wait(RootIndex index, StoreCallback callback) {
    const std::string name = _roots[index].name;
    Store ready;
    bool checkFileNames = false;
    {
        std::lock_guard lock(_lock);
        Root& root = _roots[index];
        // The store exists and only its listings are still running: the cancel cuts those short,
        // and endPreload delivers the store.
        if (root.inProgress && root.fs) {
            log(name + " open from in progress (wait preload)");
            _cancel = true;
            root.callback = std::move(callback);
            return;
        }
        // Nothing is obtained yet, so this call does not wait: it obtains its own store below, and
        // the preload drops its result when it sees the flag.
        if (root.inProgress) {
            log(name + " open from in progress (cancel preload)");
            _cancel = true;
        } else if (root.fs) {
            log(name + " open preloaded");
            ready = std::move(root.fs);
            // A store handed over leaves the root, so a later wait does not receive the same one
            // from here.
            root.fs = nullptr;
        } else {
            log(name + " clear open");
        }
        if (!ready) {
            // Read and cleared in place, since readAndClearCheck would lock _lock a second time.
            // With a finished store the request stays for the next one obtained.
            checkFileNames = root.checkFileNames;
            root.checkFileNames = false;
        }
    }
    if (!ready) {
        ready = obtain(index, checkFileNames);
        ready->set_needsSync(true);
    }
    // Runs on the caller's thread before wait returns, unlike the path through endPreload.
    callback(ready);
}

bool PreloadFileSystem::drillsFastLoad() {
    std::lock_guard lock(_lock);
    // Also true while the preload is still listing folders; drillsWait then calls back only after
    // that preload has ended.
    return _roots[DRILLS].fs != nullptr;
}

bool PreloadFileSystem::sessionsFastLoad() {
    std::lock_guard lock(_lock);
    return _roots[SESSIONS].fs != nullptr;
}

bool PreloadFileSystem::filesystemsFastLoad() {
    std::lock_guard lock(_lock);
    return _roots[DRILLS].fs && _roots[SESSIONS].fs;
}

void PreloadFileSystem::cancel() {
    std::lock_guard lock(_lock);
    log("Cancel preload");
    // inProgress is left alone: the running thread lowers it in endPreload, so isPreloading may
    // stay true for a while.
    _cancel = true;
    for (auto& root : _roots) {
        root.callback = nullptr;
        root.fs = nullptr;
    }
}

bool PreloadFileSystem::checkDrillsFileNames() {
    return readAndClearCheck(DRILLS);
}

bool PreloadFileSystem::checkSessionsFileNames() {
    return readAndClearCheck(SESSIONS);
}

bool PreloadFileSystem::isPreloading() {
    std::lock_guard lock(_lock);
    return _roots[DRILLS].inProgress || _roots[SESSIONS].inProgress;
}

// Reading and clearing under one lock lets a single caller take each request for a name check.
bool PreloadFileSystem::readAndClearCheck(RootIndex index) {
    std::lock_guard lock(_lock);
    const bool check = _roots[index].checkFileNames;
    _roots[index].checkFileNames = false;
    return check;
}

PreloadFileSystem::Store PreloadFileSystem::obtain(RootIndex index, bool checkFileNames) {
    std::function<Store(bool)> get;
    {
        std::lock_guard lock(_lock);
        // Copied under the lock and called outside it, so a slow service does not block the other
        // methods.
        get = index == DRILLS ? _services.getDrillsFileSystem : _services.getSessionsFileSystem;
    }
    if (get) return get(checkFileNames);
    if (index == DRILLS) return FileSystem::getDrillsFileSystem(checkFileNames);
    return FileSystem::getSessionsFileSystem(checkFileNames);
}

// ---- events

void PreloadFileSystem::storeMutationHandler(platform::Event& event) {
    const auto* change = dynamic_cast<store::StoreEvent*>(&event);
    if (!change || change->mutation.value("key", std::string()) != "isLoggedIn") return;
    // A mutation of this key that comes before any refresh removes the listener as well.
    if (_refreshListener) {
        // Only the first "refresh" of the signed-in state counts (the state restored at start-up).
        store::Store::get_instance()->removeEventListener(store::StoreEvent::REFRESH, *_refreshListener);
        _refreshListener.reset();
    }
    const auto& data = change->mutation["data"];
    const bool signedIn = data.is_boolean() && data.get<bool>();
    bool drillsRunning = false;
    {
        std::lock_guard lock(_lock);
        drillsRunning = _roots[DRILLS].inProgress;
        if (!signedIn && _roots[SESSIONS].inProgress) {
            _cancel = true;
            for (auto& root : _roots) root.callback = nullptr;
        }
    }
    // Called with the lock released, because startRoot takes it again.
    if (!drillsRunning && signedIn) startPreloadInternal(true);
}

void PreloadFileSystem::activateHandler(platform::Event&) {
    std::function<bool()> hasNotice;
    {
        std::lock_guard lock(_lock);
        // Set before the early returns below, so the next store obtained has its names checked
        // even if no preload starts now.
        for (auto& root : _roots) root.checkFileNames = true;
        hasNotice = _services.topPopupHasNotice;
    }
    if (hasNotice && hasNotice()) return;
    // Forced, so a store finished before this activation is replaced by one obtained with the
    // check just requested.
    if (loggedIn()) startPreloadInternal(true);
}

} // namespace utils
