/*
 * Checks the static Notifications entry points against a recording sink: calls from several
 * threads, a sink swapped while they run, and calls with no sink at all. Each call is turned into
 * one text line, so counting and comparing lines is enough to see that nothing was lost, doubled
 * or given the wrong times.
 */
#include "notifications/Notifications.h"

#include "platform/Trace.h"
#include "utils/Error.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using notifications::Notifications;

// Locks around each append because several worker threads call the same sink. std::to_string
// prints six decimals, so a fade of 0.3 is recorded as 0.300000.
struct Recorder : notifications::NotificationSink {
    void show(const std::string& message, double displayTime, double fadeIn, double fadeOut) override {
        std::lock_guard lock(mutex);
        lines.push_back(message + " " + std::to_string(displayTime) + " " + std::to_string(fadeIn) + " " +
                        std::to_string(fadeOut));
    }
    void addAlert(const std::string& caption, const std::string& message) override {
        std::lock_guard lock(mutex);
        lines.push_back(caption + ": " + message);
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

class NotificationQueue : public ::testing::Test {};

TEST_F(NotificationQueue, NoticesAndAlertsFromManyThreadsReachTheSinkWithTheirTimes) {
    auto sink = std::make_shared<Recorder>();
    const auto installed = testsupport::ScopedHook::viaSetter(&Notifications::setSink, sink);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i) {
                Notifications::show("Cloud: Syncing");
                Notifications::addAlert("Cloud Error", "Offline");
            }
        });
    }
    // Replacing the sink meanwhile is safe: each call reaches one sink or the other.
    auto other = std::make_shared<Recorder>();
    Notifications::setSink(other);
    Notifications::setSink(sink);
    for (auto& thread : threads) thread.join();
    // 4 threads x 50 rounds x 2 calls make 400 lines, split between the sinks in an unpredictable
    // way, so only the sum can be checked. Reading without the mutex is fine once the threads are
    // joined.
    EXPECT_EQ(sink->lines.size() + other->lines.size(), 400u);
    Notifications::show("Cloud: Finished sync with success", 1.0);
    EXPECT_EQ(sink->lines.back(), "Cloud: Finished sync with success 1.000000 0.300000 0.500000");
    EXPECT_EQ(std::count(sink->lines.begin(), sink->lines.end(), "Cloud: Syncing 0.500000 0.300000 0.500000") +
                  std::count(other->lines.begin(), other->lines.end(), "Cloud: Syncing 0.500000 0.300000 0.500000"),
              200);
}

TEST_F(NotificationQueue, WithoutASinkEachNoticeIsTracedAndErrorToastsGoToTheAlerts) {
    // Declared before the trace hook, whose callback refers to it, so it is destroyed after the
    // hook.
    std::vector<std::string> traced;
    const auto traceSink = testsupport::scopedTraceSink([&](const std::string& line) { traced.push_back(line); });
    Notifications::show("Local: Updating databases");
    Notifications::addAlert("Error", "Could not move item");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_NE(traced[0].find("Local: Updating databases"), std::string::npos);
    EXPECT_NE(traced[1].find("Error: Could not move item"), std::string::npos);

    auto sink = std::make_shared<Recorder>();
    const auto installed = testsupport::ScopedHook::viaSetter(&Notifications::setSink, sink);
    const auto toasts = testsupport::ScopedHook::viaSetter(&utils::Error::setToasts, Notifications::errorToasts());
    utils::Error::addAlert("Cloud Error", "Offline");
    // Exactly one line: what was traced earlier is not replayed to a sink installed later.
    EXPECT_EQ(sink->lines, std::vector<std::string>{"Cloud Error: Offline"});
}

} // namespace
