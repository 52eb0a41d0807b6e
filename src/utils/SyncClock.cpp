/*
 * Supplies wall and monotonic time, sleeping and timed waiting, either straight from the system or
 * with an offset that can be moved ahead. Callers reach the current clock through SyncClock::get,
 * which reads an atomic pointer without locking; install swaps that pointer and keeps the clock
 * alive. The simulated clock adds one mutex-guarded offset to both of its times, and advance
 * raises it and wakes the sleepers.
 */
#include "utils/SyncClock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace utils {
namespace {

double systemNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double systemSteady() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::chrono::duration<double> atLeastZero(double seconds) { return std::chrono::duration<double>(std::max(0.0, seconds)); }

// Every clock installed stays alive to the end: an engine thread may still be waiting on one that was replaced.
std::mutex g_installMutex;
std::vector<std::shared_ptr<SyncClock>> g_installed;
// Null stands for the system clock. The pointer owns nothing; g_installed does.
std::atomic<SyncClock*> g_current{nullptr};

SystemSyncClock& systemClock() {
    static SystemSyncClock clock;
    return clock;
}

// How long a simulated wait on another object's wake sleeps before it looks at the clock again.
constexpr double kSlice = 0.005;

} // namespace

std::chrono::system_clock::time_point SyncClock::nowPoint() const {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(now())));
}

// floor rounds down before 1970 too, where a plain cast would round towards zero.
std::int64_t SyncClock::nowSeconds() const { return std::int64_t(std::floor(now())); }

SyncClock& SyncClock::get() {
    // Pairs with the release store in install, so a thread that sees the new pointer also sees a
    // fully built clock.
    SyncClock* clock = g_current.load(std::memory_order_acquire);
    return clock ? *clock : systemClock();
}

void SyncClock::install(std::shared_ptr<SyncClock> clock) {
    std::lock_guard lock(g_installMutex);
    g_current.store(clock.get(), std::memory_order_release);
    if (clock) g_installed.push_back(std::move(clock));
}

bool SyncClock::stamp(const std::string& path) {
    const SyncClock& clock = get();
    // Nothing to do counts as success.
    if (!clock.stampsFiles()) return true;
    const double now = clock.now();
    const double whole = std::floor(now);
    // Splits seconds into whole and nanoseconds: 12.25 becomes 12 and 250000000. The cap keeps
    // rounding from reaching a full second, which utimensat would reject.
    timespec time{time_t(whole), long(std::min(999999999.0, (now - whole) * 1e9))};
    const timespec times[2] = {time, time};
    // Stamps a symbolic link itself, not its target.
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

double SystemSyncClock::now() const { return systemNow(); }

double SystemSyncClock::steady() const { return systemSteady(); }

void SystemSyncClock::sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool SystemSyncClock::waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, double seconds,
                              const std::function<bool()>& stop) {
    // With no time left, stop is still evaluated, so a condition that already holds returns true.
    return wake.wait_for(lock, atLeastZero(seconds), stop);
}

double SimulatedSyncClock::now() const { return systemNow() + offset(); }

double SimulatedSyncClock::steady() const { return systemSteady() + offset(); }

double SimulatedSyncClock::offset() const {
    std::lock_guard lock(mutex_);
    return offset_;
}

void SimulatedSyncClock::advance(double seconds) {
    // Written this way round to turn away NaN too. The offset can only grow, which keeps steady
    // from running backwards.
    if (!(seconds > 0)) return;
    {
        std::lock_guard lock(mutex_);
        offset_ += seconds;
    }
    advanced_.notify_all();
}

void SimulatedSyncClock::sleep(double seconds) {
    if (!(seconds > 0)) return;
    std::unique_lock lock(mutex_);
    // Uses offset_ directly, because steady() would lock mutex_ a second time. After sleep(60), an
    // advance(60) meets the deadline at once.
    const double until = systemSteady() + offset_ + seconds;
    // Real time runs on meanwhile, so the wait is at most what is left on the wall clock.
    while (systemSteady() + offset_ < until) advanced_.wait_for(lock, atLeastZero(until - systemSteady() - offset_));
}

bool SimulatedSyncClock::waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, double seconds,
                                 const std::function<bool()>& stop) {
    // steady() locks mutex_ while the caller's lock is held, so the order is the caller's mutex
    // first, then mutex_.
    const double until = steady() + seconds;
    for (;;) {
        // Tested before the deadline, so a condition met at the last moment still counts.
        if (stop()) return true;
        const double left = until - steady();
        if (left <= 0) return false;
        // advance signals advanced_, not wake, so the wait is cut into slices of at most 5 ms and
        // the deadline checked after each. The result can be ignored, as the loop tests stop
        // again.
        wake.wait_for(lock, atLeastZero(std::min(left, kSlice)), stop);
    }
}

} // namespace utils
