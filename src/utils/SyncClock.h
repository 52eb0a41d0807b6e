#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace utils {

// The one clock the synchronisation engine, its stores, journals and the web-service client read "now" from, and
// wait on. The program runs on the system clock; tests may install a simulated one that they move ahead.
class SyncClock {
public:
    virtual ~SyncClock() = default;

    // Wall time: seconds since 1970.
    virtual double now() const = 0;
    // Monotonic seconds (only differences mean anything), for pauses and retry deadlines.
    virtual double steady() const = 0;
    // Waits `seconds` on this clock.
    virtual void sleep(double seconds) = 0;
    // Waits on `wake` (whose mutex `lock` holds) until `stop` holds, for at most `seconds` on this clock; returns
    // whether `stop` held.
    virtual bool waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, double seconds,
                         const std::function<bool()>& stop) = 0;
    // Whether a file the engine writes takes its time from this clock: the system clock leaves that to the file
    // system, which stamps every write with its own reading of the same clock.
    virtual bool stampsFiles() const { return false; }

    std::chrono::system_clock::time_point nowPoint() const;
    std::int64_t nowSeconds() const;

    // The clock in use (the system clock unless a test installed another).
    static SyncClock& get();
    // Null puts the system clock back.
    static void install(std::shared_ptr<SyncClock> clock);
    // Gives a file the time of this clock when it stamps files (both its access and modification times).
    static bool stamp(const std::string& path);
};

class SystemSyncClock final : public SyncClock {
public:
    double now() const override;
    double steady() const override;
    void sleep(double seconds) override;
    bool waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, double seconds,
                 const std::function<bool()>& stop) override;
};

// The system clock moved ahead by whatever a test advanced it: it runs on with real time, and every pause and timer
// wakes as soon as an advance takes the clock past its deadline, without waiting for the wall clock to get there.
class SimulatedSyncClock final : public SyncClock {
public:
    double now() const override;
    double steady() const override;
    void sleep(double seconds) override;
    bool waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, double seconds,
                 const std::function<bool()>& stop) override;
    bool stampsFiles() const override { return true; }

    void advance(double seconds);
    double offset() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable advanced_;
    double offset_ = 0;
};

} // namespace utils
