#pragma once

#include <functional>
#include <memory>

namespace utils {
class FileSystemInterface;
}

namespace popups::sessionPlanner {

// The two document stores the session code reads through: the application's own unless a test puts others.
struct SessionStores {
    using Getter = std::function<std::shared_ptr<utils::FileSystemInterface>()>;
    Getter drills;
    Getter sessions;

    static const SessionStores& current();
    // Set before any session code runs (tests); empty getters restore the application's stores.
    static void set(SessionStores stores);
};

} // namespace popups::sessionPlanner
