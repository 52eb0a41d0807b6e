#include "popups/clouddatabasemigration/Migration.h"

#include "api/API.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "popups/clouddatabasemigration/MigrationPopUp.h"
#include "settings/ApplicationSettings.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudDatabaseConnection.h"
#include "utils/LogFile.h"
#include "utils/Trace.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

namespace popups::clouddatabasemigration {
namespace {

namespace fs = std::filesystem;

std::atomic<bool> g_shutdown{false};
std::atomic<bool> g_running{false};
std::atomic<int> g_required{-1}; // -1 not asked yet
std::mutex g_setAsideMutex;
std::set<std::string> g_setAside;

const char* const ROOTS[] = {"Drills", "Sessions"};

} // namespace

int Migration::getCloudDatabaseFileVersion(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return -1;
    // Read-write: a read-only connection may fail on a WAL file without its companions. Nothing is written.
    std::optional<utils::CloudDatabaseConnection> db;
    try {
        db.emplace(path, utils::CloudDatabaseConnection::Access::READ_WRITE);
    } catch (const std::exception&) {
        return -1;
    }
    int version = 0;
    if (const auto current = db->currentLayoutError()) {
        log("MigrationPopUp.getCloudDatabaseVersion(): An error occurred: " + *current + ": " + *current);
        if (const auto first = db->firstVersionLayoutError())
            log("MigrationPopUp.getCloudDatabaseVersion(): An error occurred: " + *first + ": " + *first);
        else
            version = 1;
    } else {
        version = 2;
    }
    db->close();
    log("MigrationPopUp.getCloudDatabaseVersion(): " + path + ": " + std::to_string(version));
    return version;
}

std::string Migration::getCloudDatabaseFilePath(const std::string& root) {
    return utils::CloudDatabase::getDatabaseFileName(root);
}

int Migration::getCloudDatabaseVersion(const std::string& root) {
    return getCloudDatabaseFileVersion(getCloudDatabaseFilePath(root));
}

bool Migration::isRequired() {
    if (const int cached = g_required.load(std::memory_order_acquire); cached >= 0) return cached == 1;
    const bool required = getCloudDatabaseVersion("Drills") == 1 || getCloudDatabaseVersion("Sessions") == 1;
    if (required) log("MigrationPopUp.isRequired(): cloud drills database needs update from v1 to v2");
    int expected = -1;
    g_required.compare_exchange_strong(expected, required ? 1 : 0, std::memory_order_acq_rel);
    return g_required.load(std::memory_order_acquire) == 1;
}

bool Migration::isPossible() { return !api::API::get_loggedIn() || !api::API::get_offline(); }

void Migration::shutdown() {
    utils::trace(utils::here("Migration", "shutdown"), "MigrationPopUp.shutdown()");
    if (!isRunning()) return;
    setShuttingDown();
    while (isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    rollbackDatabases();
}

void Migration::rollbackDatabases() {
    for (const char* root : ROOTS) {
        const utils::CloudDatabase::ConversionHold hold(root);
        rollbackDatabase(root);
    }
}

void Migration::rollbackDatabase(const std::string& root) {
    const std::string p = getCloudDatabaseFilePath(root);
    const std::string kept = p + KEPT_SUFFIX;
    log("MigrationPopUp.rollbackDatabase(): reverting database: " + p);
    {
        // Only what this process set aside: a root converted in an earlier run keeps its journal.
        std::lock_guard lock(g_setAsideMutex);
        if (!g_setAside.contains(root)) return;
    }
    // A run that failed before the new journal existed still gets its first-version file back.
    std::error_code ec;
    const bool keptExists = fs::exists(kept, ec);
    if (ec) {
        log("MigrationPopUp.rollbackDatabase(): v1 and v2 cloud databases existance check: " + p + ": " + ec.message());
        return;
    }
    if (!keptExists) return;
    std::string error;
    if (!utils::CloudDatabase::removeDatabaseFiles(p, error)) {
        log("MigrationPopUp.rollbackDatabase(): could not delete v2 cloud database: " + p + ": " + error);
        return;
    }
    if (!utils::CloudDatabase::renameDatabaseFiles(kept, p, error)) {
        log("MigrationPopUp.rollbackDatabase(): could not rename back v1 cloud database: " + p + ": " + error);
        return;
    }
    std::lock_guard lock(g_setAsideMutex);
    g_setAside.erase(root);
}

std::string Migration::getCloudParentFolderLocalization(const std::optional<std::string>& root) {
    if (root == "Drills") return api::API::t("Drills", "20018");
    if (root == "Sessions") return api::API::t("Sessions", "20019");
    return "Unknown Folder";
}

void Migration::log(const std::string& message) {
    const std::string line = utils::LogFile::localDateTime() + " [CLOUD API DATABASE MIGRATION]: " + message;
    if (!utils::LogFile::append(LOG_NAME, line))
        utils::trace(utils::here("Migration", "log"), "log(): an error occurred: cannot append to " + std::string(LOG_NAME));
    utils::trace(utils::here("Migration", "log"), "log(): " + line);
}

bool Migration::isRunning() { return g_running.load(std::memory_order_acquire); }

bool Migration::setRunning(bool value) {
    g_running.store(value, std::memory_order_release);
    return value;
}

bool Migration::isShuttingDown() { return g_shutdown.load(std::memory_order_acquire); }

void Migration::setShuttingDown() { g_shutdown.store(true, std::memory_order_release); }

void Migration::setRequired(bool value) { g_required.store(value ? 1 : 0, std::memory_order_release); }

void Migration::noteSetAside(const std::string& root) {
    std::lock_guard lock(g_setAsideMutex);
    g_setAside.insert(root);
}

void Migration::resetForTests() {
    g_shutdown = false;
    g_running = false;
    g_required = -1;
    std::lock_guard lock(g_setAsideMutex);
    g_setAside.clear();
}

void Migration::show() {
    using language::LanguageManager;
    managers::PopupManager::get_instance()->showPopup(MigrationPopUp::create(
        LanguageManager::t("Cloud Database Migration", "20015"), LanguageManager::t("Initializing ...", "20016")));
}

} // namespace popups::clouddatabasemigration
