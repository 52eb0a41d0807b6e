/*
 * Wipes the locally kept data and warns beforehand about changes that have not reached the cloud.
 * The count from pendingCloudChanges feeds the alert's text, and the alert calls back only when
 * the reset is chosen. The reset itself closes the stores, signs out, deletes, then looks at the
 * disk to list what is left. Failures before deletion end it with notRun set; later ones are
 * traced and the work goes on. Leaving the application is a separate call, so the outcome can be
 * examined first.
 */
#include "popups/help/LocalDataReset.h"

#include "api/API.h"
#include "common/ui/components/RoundedButton.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/Trace.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "journal/CloudDatabase.h"
#include "sync/FileSystem.h"
#include "documentstore/FolderWatcher.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace popups::help {

namespace {

constexpr const char* ROOTS[] = {"Sessions", "Drills"};
constexpr const char* OWN_FILES[] = {"uid", "store.json"};

bool present(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link counts as present even when its target is gone.
    return ::lstat(path.c_str(), &info) == 0;
}

// Deletes a regular file standing directly in the folder; anything else of that name is left and reported.
std::optional<std::string> removeOwnFile(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name;
    struct stat info {};
    // A file that is not there needs no deleting and is no failure.
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    // A symbolic link ends up here too, as lstat describes the link and not its target.
    if (!S_ISREG(info.st_mode)) return path + ": not a regular file";
    if (::unlink(path.c_str()) != 0) return path + ": " + std::strerror(errno);
    return std::nullopt;
}

} // namespace

std::int64_t LocalDataReset::pendingCloudChanges() {
    const auto settings = store::Store::get_instance();
    std::int64_t pending = 0;
    for (const char* root : ROOTS) {
        if (settings->get("cloud." + std::string(root) + ".root").is_null()) continue;
        if (!present(utils::CloudDatabase::getDatabaseFileName(root))) continue;
        const auto journal = utils::CloudDatabase::getInstance(root);
        // Journal errors may show only in this counter rather than as an exception, so it is
        // compared again after the queries.
        const auto errorsBefore = journal->errorCount();
        std::int64_t rows = 0;
        try {
            rows = journal->localChangeCount();
            rows += std::int64_t(journal->getMovedFromCloudActions().size());
        } catch (const std::exception& e) {
            platform::trace(std::string("deleteCache(): counting pending changes of ") + root + ": " + e.what());
            // A failed count must not look like nothing pending. If the first query gave 4 and the
            // second threw, 4 stays; if the first threw, 0 becomes 1.
            rows = std::max<std::int64_t>(rows, 1);
        }
        if (journal->errorCount() != errorsBefore) rows = std::max<std::int64_t>(rows, 1);
        pending += rows;
    }
    return pending;
}

LocalDataReset::Outcome LocalDataReset::run() {
    Outcome outcome;
    std::string library;
    try {
        // Resolved before anything is touched, so a failure here leaves stores and sign-in as they
        // were.
        library = settings::ApplicationSettings::get_LIBRARY_PATH();
    } catch (const std::exception& e) {
        outcome.notRun = e.what();
        return outcome;
    }
    platform::trace("deleteCache(): Logging out");
    try {
        // The stores are shut before the sign-out, which would drop their cloud listing caches with them: the reset
        // keeps those. Nothing of theirs is deleted before they are shut.
        if (const auto cancelPreload = api::API::services().cancelPreload) cancelPreload();
        utils::FileSystem::closeFileSystems();
        api::API::logout();
    } catch (const std::exception& e) {
        platform::trace(std::string("deleteCache(): signing out failed: ") + e.what());
        // Nothing has been deleted at this point, though the stores may already be closed.
        outcome.notRun = e.what();
        return outcome;
    }

    platform::trace("deleteCache(): Clearing local databases");
    try {
        utils::FileSystem::deleteFileSystems();
    } catch (const std::exception& e) {
        // Not fatal: the remaining files are still tried, and databases that survived turn up in
        // outcome.left.
        platform::trace(std::string("deleteCache(): clearing the local databases failed: ") + e.what());
    }

    platform::trace("deleteCache(): Removing remaining cache files");
    for (const char* name : OWN_FILES) {
        // Nothing may write the settings file back once it is gone.
        if (std::string(name) == "store.json") store::Store::get_instance()->stopWriting();
        if (const auto failure = removeOwnFile(library, name)) platform::trace("deleteCache(): " + *failure);
    }

    for (const char* root : ROOTS) {
        const std::string journal = utils::CloudDatabase::getDatabaseFileName(root);
        // The "-wal" and "-shm" names are SQLite's side files, which can outlast the database
        // file. Checking the disk catches leftovers whichever step failed.
        for (const std::string& path : {journal, journal + "-wal", journal + "-shm",
                                        utils::FolderWatcher::getFolderWatcherFileName(root)})
            if (present(path)) outcome.left.push_back(path);
    }
    for (const char* name : OWN_FILES)
        if (present(library + "/" + name)) outcome.left.push_back(library + "/" + name);
    return outcome;
}

void LocalDataReset::exit() {
    platform::trace("deleteCache(): Done - Closing app");
    // Without a current application this does nothing.
    if (auto* app = platform::Application::current()) app->exit(0);
}

std::shared_ptr<PendingChangesAlert> PendingChangesAlert::create(std::int64_t pending, std::function<void()> onReset) {
    std::shared_ptr<PendingChangesAlert> alert(new PendingChangesAlert());
    alert->onReset_ = std::move(onReset);
    alert->init("Changes not in the cloud yet",
                std::to_string(pending) + (pending == 1 ? " change has" : " changes have") +
                    " not reached the cloud yet. A reset deletes them from this computer: drills and sessions "
                    "deleted here may come back from the cloud, and edits and moves waiting for upload are lost.");
    return alert;
}

std::optional<std::vector<PopupButtonDescriptor>> PendingChangesAlert::getButtons() const {
    return std::vector<PopupButtonDescriptor>{
        {.title = language::LanguageManager::t("Cancel", "73"), .action = CANCEL_ACTION, .semantic = common::ui::components::RoundedButton::OUTLINE, .width = {}},
        {.title = "Reset anyway", .action = RESET_ACTION, .semantic = common::ui::components::RoundedButton::PRIMARY, .width = 130}};
}

void PendingChangesAlert::onPopupDialogAction(PopupEvent& event) {
    // The choice and the callback are taken into locals first, so nothing after closePopup relies
    // on this alert or the event. The alert closes before the reset starts.
    const bool reset = event.action == RESET_ACTION;
    auto callback = onReset_;
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
    // Other actions, such as Cancel, only close the alert. The callback is tested because calling
    // an empty std::function throws.
    if (reset && callback) callback();
}

} // namespace popups::help
