#include "sync/scenario/Harness.h"

#include <gtest/gtest.h>

#include <optional>

using scenario::documentText;
using scenario::Harness;
using scenario::markAt;
using scenario::Tree;

namespace {

std::pair<std::string, int> mark(const std::string& identity, int version) { return {identity, version}; }

// A drill renamed on the other device and edited here; the session that keeps the edit over the rename has its
// upload refused, and the program is restarted before the other device renames it back and the coach renames it
// here. The restarted engine no longer remembers the time this device was last in step with the drill: the edit
// still goes up with the rename, and the other device's renames bring no text over it.
TEST_F(Harness, AnEditKeptOverTheOtherDevicesRenamesSurvivesARestartBeforeItsRenameHere) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    stopA();
    std::optional<PausedAtStep> pause;
    pause.emplace("Drills", "updateCloudActionsByDatabase");
    std::optional<FlagKeptAtSessionEnd> refusedEnd;
    refusedEnd.emplace(*this, "Drills", "UPLOAD Finishing.drl: FAIL");
    advancePast(std::int64_t(serviceNow()));
    kick();
    ASSERT_TRUE(waitFor([&] { return pause->reached(); }));
    renameB("Drills/Finishing.drl", "Openers.drl");
    advanceClock(1);
    writeBehind("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 2));
    advanceClock(1);
    scenario::Json refused = scenario::faultKinds()[0].spec;
    ASSERT_EQ(std::string(scenario::faultKinds()[0].name), "Unauthorised");
    refused["path"] = scenario::target::DRILL_BY_ID;
    refused["times"] = -1;
    fault(refused);
    pause->go();
    ASSERT_TRUE(refusedEnd->waitKept()) << fssp();
    std::optional<SessionsHeld> held;
    held.emplace(*this, std::adopt_lock);
    clearFaults();
    // The restart: the engines and what they held in memory go, the library, its journals and settings stay.
    stopA();
    pause.reset();
    refusedEnd.reset();
    startA();
    renameB("Drills/Openers.drl", "Finishing.drl");
    advanceClock(1);
    ASSERT_TRUE(renameA("Drills/Finishing.drl", "Closing.drl")) << scenario::describe(localTree());
    advanceClock(3);
    held.reset();
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()})
        EXPECT_EQ(markAt(tree, "Drills/Closing.drl"), mark("finishing", 2)) << scenario::describe(tree);
}

} // namespace
