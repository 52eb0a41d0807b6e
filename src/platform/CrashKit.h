#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class EventDispatcher;

// Records errors that escape application code: writes a crash file per error into a crash folder and keeps the
// application running. Fatal signals leave a short "<run id>-fatal.txt" behind. Main thread, except the signal
// handler. Reports never contain secrets or query strings.
class CrashKit {
public:
    using Hook = std::function<void(CrashKit&)>;
    static constexpr int kMaxFilesPerRun = 50;

    // folder: where crash files go; empty = "<data folder>/Crashes".
    explicit CrashKit(std::string runIdPrefix, std::string folder = {}, bool closeOnCrash = false,
                      bool collectSystemData = true, Hook customData = {}, Hook postCrash = {});
    ~CrashKit();
    CrashKit(const CrashKit&) = delete;
    CrashKit& operator=(const CrashKit&) = delete;

    // The library folder, set by the application at start.
    static void setDataFolder(const std::string& folder);

    // Active: the running application's uncaught errors and fatal signals are recorded.
    void setActive(bool active);
    bool active() const { return active_; }
    const std::string& runId() const { return runId_; }
    // The report of the crash being handled (for customData and postCrash).
    const std::string& reportText() const { return report_; }
    std::string crashFolder() const;

    // Records one error caught by the main loop: report, customData, crash file, postCrash.
    void handleError(const std::string& message, const std::string& stack);

private:
    std::string buildReport(const std::string& message, const std::string& stack) const;
    void runHook(const Hook& hook, const char* name);
    void ensureFolder() const;
    void listen(bool on);
    void writeCrashFile();

    std::string runId_;
    std::string folder_;
    bool closeOnCrash_;
    bool collectSystemData_;
    Hook customData_;
    Hook postCrash_;
    std::chrono::system_clock::time_point startTime_;
    std::chrono::steady_clock::time_point startClock_;
    bool active_ = false;
    std::atomic<bool> handling_{false};
    int crashCount_ = 0;
    std::string report_;
    std::string lastFileReport_;
    std::weak_ptr<EventDispatcher> stage_;
};

} // namespace platform
