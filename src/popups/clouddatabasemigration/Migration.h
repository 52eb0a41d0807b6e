#pragma once

#include <optional>
#include <string>

namespace popups::clouddatabasemigration {

// Conversion of first-version journals to the current layout: the probe, whether a run is required and
// possible, the roll-back of what a run set aside, and the exit during a run. Static members only; any thread.
class Migration {
public:
    static constexpr const char* LOG_NAME = "cloud-api-database-migration.log";
    static constexpr const char* KEPT_SUFFIX = ".v1.db";

    // -1 no file or not openable, 0 neither layout, 1 first version, 2 current.
    static int getCloudDatabaseFileVersion(const std::string& path);
    static std::string getCloudDatabaseFilePath(const std::string& root);
    static int getCloudDatabaseVersion(const std::string& root);
    // Cached for the process; false once a run has ended.
    static bool isRequired();
    static bool isPossible();
    // Opens the conversion dialog, which starts the run. Main thread.
    static void show();
    // The exit: stops a running conversion, waits for it and puts back what it set aside.
    static void shutdown();
    // Puts back the roots this process set aside and has not put back yet, each while its journal is held closed.
    static void rollbackDatabases();
    // The same for one root; the caller makes sure no journal connection is open on its files.
    static void rollbackDatabase(const std::string& root);
    static std::string getCloudParentFolderLocalization(const std::optional<std::string>& root);
    static void log(const std::string& message);

    static bool isRunning();
    static bool setRunning(bool value);
    static bool isShuttingDown();
    static void setShuttingDown();
    static void setRequired(bool value);
    // A run set this root's first-version journal aside.
    static void noteSetAside(const std::string& root);
    // Back to the start state (tests).
    static void resetForTests();

    Migration() = delete;
};

} // namespace popups::clouddatabasemigration
