/*
 * Hands out two lazily made, shared file-system stores, one for drills and one for sessions,
 * through a helper that picks the slot by root name.
 */
#include "utils/LibraryStores.h"

#include "settings/ApplicationSettings.h"

#include <mutex>

namespace utils {
namespace {

std::shared_ptr<StandardFileSystem> obtain(const char* root, const char* extension, bool checkFileNames) {
    static std::mutex mutex;
    static std::shared_ptr<StandardFileSystem> drills, sessions;
    std::shared_ptr<StandardFileSystem> store;
    {
        std::lock_guard lock(mutex);
        auto& slot = std::string(root) == "Drills" ? drills : sessions;
        if (!slot)
            slot = std::make_shared<StandardFileSystem>(settings::ApplicationSettings::get_LIBRARY_PATH() + "/" + root,
                                                        root, extension);
        store = slot;
    }
    // Runs after the mutex is released, so a slow init of one store does not hold up callers of
    // the other. Several threads may therefore be inside init of the same store.
    store->init(checkFileNames);
    return store;
}

} // namespace

std::shared_ptr<StandardFileSystem> LibraryStores::getDrillsFileSystem(bool checkFileNames) {
    return obtain("Drills", ".drl", checkFileNames);
}

std::shared_ptr<StandardFileSystem> LibraryStores::getSessionsFileSystem(bool checkFileNames) {
    return obtain("Sessions", ".ses", checkFileNames);
}

} // namespace utils
