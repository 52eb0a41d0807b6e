/*
 * Keeps one process-wide pair of store getters, and fills whichever is empty with the
 * application's own file system the next time the pair is read.
 */
#include "popups/sessionPlanner/SessionStores.h"

#include "sync/FileSystem.h"

namespace popups::sessionPlanner {

namespace {

SessionStores& stores() {
    static SessionStores s;
    return s;
}

} // namespace

const SessionStores& SessionStores::current() {
    auto& s = stores();
    // Tested on every call rather than once, which is how set() with empty getters brings the
    // application's stores back.
    if (!s.drills) s.drills = [] { return utils::FileSystem::getDrillsFileSystem(); };
    if (!s.sessions) s.sessions = [] { return utils::FileSystem::getSessionsFileSystem(); };
    return s;
}

void SessionStores::set(SessionStores value) { stores() = std::move(value); }

} // namespace popups::sessionPlanner
