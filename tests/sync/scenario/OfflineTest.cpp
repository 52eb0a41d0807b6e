#include "sync/scenario/Harness.h"

#include "sync/FileSystem.h"
#include "utils/SyncClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

using scenario::documentText;
using scenario::Harness;
using scenario::markAt;

namespace {

// ---- saves while the service cannot be reached

// The network is cut, and the coach saves a drill four times, a while apart: each save's session fails, but none
// pushes the next try further out, as a failure of the service's own would. Once the network is back, the last text
// goes up within a minute, at the coaches' own timings.
TEST_F(Harness, SavesWhileOfflineDoNotPushTheNextTryOutAndGoUpWithinAMinuteOfTheNetworksReturn) {
    const std::string path = "Drills/Finishing.drl";
    useSimulatedClock();
    auto& timing = utils::FileSystem::timing();
    const utils::FileSystem::Timing coaches;
    timing.retryFirst = coaches.retryFirst;
    timing.retryMax = coaches.retryMax;
    timing.offlineRetry = coaches.offlineRetry;
    syncedLibrary();
    if (HasFatalFailure()) return;
    const auto steady = [] { return utils::SyncClock::get().steady(); };
    // The engines wait for nothing but a retry armed after `since`: its wait from now. (A session that got nowhere
    // while the service stays away leaves no lines in the log.)
    const auto waitLeft = [&](double since) -> std::optional<double> {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            pump(1);
            if (const auto due = utils::FileSystem::retryDue(); due && *due > since) return *due - steady();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::nullopt;
    };

    fault({{"action", "dropBeforeStatus"}, {"path", "."}, {"times", -1}});   // the network is cut
    for (int version = 2; version <= 5; ++version) {
        SCOPED_TRACE("save " + std::to_string(version - 1));
        const double saved = steady();
        const std::size_t before = fssp().size();
        ASSERT_TRUE(saveA(path, documentText("Finishing.drl", "finishing", version)));
        // The save's session fails, and arms the next try.
        const auto wait = waitLeft(saved + std::min(timing.offlineRetry, timing.retryFirst) - 1);
        ASSERT_TRUE(wait) << fssp().substr(before);
        EXPECT_LE(*wait, coaches.offlineRetry + 0.01) << "the save pushed the next try out";
        advanceClock(10);
    }
    EXPECT_EQ(markAt(cloudTree(), path), std::make_pair(std::string("finishing"), 1));

    clearFaults();   // the network is back
    const double back = steady();
    ASSERT_TRUE(waitFor([&] { return markAt(cloudTree(), path) == std::make_pair(std::string("finishing"), 5); }));
    EXPECT_LE(steady() - back, 60) << "the changes waited past a minute";
    settle();
    expectConverged();
}

} // namespace
