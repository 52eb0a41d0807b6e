#pragma once

#include "platform/Json.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace utils {
class CloudDatabaseConnection;
}

namespace popups::clouddatabasemigration {

// One conversion run without a display: its thread converts "Drills" then "Sessions", hands its progress
// messages over and ends finished or cancelled. A failed run puts back what it set aside and carries the alert's
// title and message for its owner. The roots' journals are held closed for the whole run.
class MigrationRun {
public:
    using Connection = utils::CloudDatabaseConnection;

    MigrationRun();
    ~MigrationRun();
    MigrationRun(const MigrationRun&) = delete;
    MigrationRun& operator=(const MigrationRun&) = delete;

    // Starts the thread; join() waits for it.
    void start();
    void join();
    // The thread's body; always clears the running flag.
    void thread();

    void migrate(const std::string& root);
    // The journal's path, or nothing when it could not be set aside (the run is then cancelled).
    std::optional<std::string> convertDatabaseNoCloud(const std::string& root);
    void convertDatabase(const std::string& root);
    void cancelMigration(Connection* v1, Connection* v2, const std::string& path, const std::string& message);

    void setMessage(const std::string& message);
    // The latest message, once, when one has been handed over since the last call.
    std::optional<std::string> takeMessage();
    bool isFinished() const { return finished_.load(std::memory_order_acquire); }
    bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }
    // The alert of a cancelled run: the failed journal's path as title, and the message. Read after isCancelled().
    const std::string& alertTitle() const { return errorDatabase_; }
    std::string alertMessage() const;
    const std::string& errorMessage() const { return errorMessage_; }

private:
    struct CloudChange {
        std::int64_t cloudTimestamp;
        bool folder;
        int action;
        std::string filePath;
        std::int64_t cloudId;
    };

    bool shutdownCheck(Connection* v1, Connection* v2, const std::string& path);
    // Fetches one change list into changes_; false when the run was cancelled.
    bool fetch(const std::string& root, const std::string& kind, bool folder, Connection* v1, Connection* v2,
               const std::string& path);
    void replyFailed(const std::string& kind, const std::string& error, const platform::Json& reply, Connection* v1,
                     Connection* v2, const std::string& path);
    std::string progress(const std::vector<std::string>& words) const;

    std::thread thread_;
    std::mutex mutex_;
    std::string message_;
    std::atomic<bool> newMessage_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancelled_{false};
    std::string errorMessage_;
    std::string errorDatabase_;
    std::vector<CloudChange> changes_;
};

} // namespace popups::clouddatabasemigration
