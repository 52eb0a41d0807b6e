#include "support/ScopedHook.h"
#include "utils/SyncClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace {

using utils::SimulatedSyncClock;
using utils::SyncClock;

// Moves the clock far on when the test ends, so a waiter a failed check left behind does not hold the test up.
struct WakeAll {
    std::shared_ptr<SimulatedSyncClock> clock;
    ~WakeAll() { clock->advance(1e7); }
};

// A pause of an hour: on the simulated clock an advance past it wakes the waiter, whatever the wall clock says.
TEST(SimulatedSyncClock, PausesAndTimedWaitsWakeWhenTheClockIsAdvancedPastThem) {
    const auto clock = std::make_shared<SimulatedSyncClock>();
    const auto installed = testsupport::ScopedHook::viaSetter(&SyncClock::install, clock);
    ASSERT_EQ(&SyncClock::get(), clock.get());
    const double wallBefore = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();

    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> waiting{false};
    auto waited = std::async(std::launch::async, [&] {
        std::unique_lock lock(mutex);
        // The wait's first look at its condition comes after it took its deadline.
        return SyncClock::get().waitFor(lock, wake, 3600, [&] {
            waiting = true;
            return false;
        });
    });
    std::atomic<bool> sleeping{false};
    auto slept = std::async(std::launch::async, [&] {
        sleeping = true;
        SyncClock::get().sleep(3600);
    });
    const WakeAll wakeAll{clock};
    while (!waiting || !sleeping) std::this_thread::yield();
    // Not woken by an advance short of the deadline.
    clock->advance(1800);
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    // However late the pause took its deadline, this advance is past it.
    clock->advance(2 * 3600);
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the timed wait never woke";
    EXPECT_FALSE(waited.get()) << "the wait ran out, its condition never held";
    ASSERT_EQ(slept.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the pause never woke";

    // Both readings moved on by the advances.
    EXPECT_GE(SyncClock::get().now(), wallBefore + 1800 + 2 * 3600);
    EXPECT_EQ(clock->offset(), 1800 + 2 * 3600);
}

TEST(SimulatedSyncClock, ATimedWaitEndsAtOnceWhenItsConditionHolds) {
    const auto clock = std::make_shared<SimulatedSyncClock>();
    const auto installed = testsupport::ScopedHook::viaSetter(&SyncClock::install, clock);
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    auto waited = std::async(std::launch::async, [&] {
        std::unique_lock lock(mutex);
        return SyncClock::get().waitFor(lock, wake, 3600, [&] { return stop; });
    });
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    wake.notify_all();
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(waited.get());
}

} // namespace
