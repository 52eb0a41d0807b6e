#include "sync/scenario/Harness.h"

#include "sync/FileSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using scenario::documentText;
using scenario::Harness;
using scenario::markAt;
using scenario::Tree;

namespace {

// ---- a folder deleted here whose removal the cloud refuses: it holds what this device never saw or lost track of

// A's removal of the cloud folder is refused while it holds such items; tried again as it was, it would be refused
// in every session and the folder stay in the cloud for ever. It stands again here as the cloud's, holding them.
struct RefusedCase {
    const char* name;
    // What A does, its sessions held at the last step, so that its removal meets the items it does not know; a hook
    // it sets lives in `keep` until A stops.
    std::function<void(Harness&, std::optional<Harness::FlagKeptAtSessionEnd>& keep)> act;
    // What both sides hold once settled.
    std::function<void(Harness&, const Tree&)> check;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// A synced library on the simulated clock, whose service refuses in its own form the next two `method` requests on a
// drill.
void refuseTheNextTwoOnADrill(Harness& h, const char* method) {
    h.useSimulatedClock();
    h.syncedLibrary();
    if (::testing::Test::HasFatalFailure()) return;
    const scenario::FaultKind& kind = scenario::faultKinds()[9];
    ASSERT_STREQ(kind.name, "SuccessFalse");
    scenario::Json spec = kind.spec;
    spec["path"] = scenario::target::DRILL_BY_ID;
    spec["methods"] = {method};
    spec["times"] = 2;
    h.fault(spec);
}

const RefusedCase kRefusedCases[] = {
    // The removal of the folder in Box is answered by a page, not the service, and counts as done: its row goes
    // while the cloud keeps the folder. Box is renamed and deleted here before a session lists the cloud again, so
    // the folder is found nowhere here, and the removal of Box meets a folder this device no longer knows.
    {"AnInnerFolderWhoseRemovalWasNeverMade",
     [](Harness& h, std::optional<Harness::FlagKeptAtSessionEnd>& keep) {
         keep.emplace(h, "Drills", "REMOVE Box/Inner: SUCCESS");
         {
             Harness::SessionsHeld held(h);
             ASSERT_TRUE(h.deleteA("Drills/Box/Inner"));
             scenario::Json spec = scenario::faultKinds()[6].spec;
             ASSERT_STREQ(scenario::faultKinds()[6].name, "NotJson");
             spec["path"] = scenario::target::LISTING;
             spec["methods"] = {"DELETE"};
             h.fault(spec);
         }
         h.kick();
         ASSERT_TRUE(keep->waitKept());
         Harness::SessionsHeld held(h, std::adopt_lock);
         ASSERT_TRUE(h.cloudTree().contains("Drills/Box/Inner"));
         ASSERT_TRUE(h.renameA("Drills/Box", "Bin"));
         ASSERT_TRUE(h.deleteA("Drills/Bin"));
     },
     [](Harness&, const Tree& tree) {
         EXPECT_TRUE(tree.contains("Drills/Box/Inner")) << scenario::describe(tree);
         EXPECT_FALSE(tree.contains("Drills/Bin")) << scenario::describe(tree);
     }},
    // Box is deleted here and Crate renamed onto its name, while the other device puts a new drill into the cloud's
    // Box: the drill comes down into the Box here, which is the cloud's Crate, and the cloud's Box holds it.
    {"ANewDrillInAFolderDeletedAndReplacedHere",
     [](Harness& h, std::optional<Harness::FlagKeptAtSessionEnd>&) {
         Harness::SessionsHeld held(h);
         ASSERT_TRUE(h.deleteA("Drills/Box"));
         ASSERT_TRUE(h.renameA("Drills/Crate", "Box"));
         ASSERT_GT(h.createDocumentB("Drills/Box/Cone.drl", documentText("Cone.drl", "cone", 1)), 0);
     },
     [](Harness&, const Tree& tree) {
         int cones = 0;
         for (const auto& [path, item] : tree) cones += markAt(tree, path) == std::make_pair(std::string("cone"), 1);
         EXPECT_EQ(cones, 1) << scenario::describe(tree);
     }},
    // Box is deleted here as the other device puts a new drill into the cloud's Box, whose download is lost: the
    // removal is refused and Box stands again as the cloud's. Crate is renamed onto its name before Box comes down;
    // the cloud would take the rename and hold two folders named Box.
    {"AFolderRenamedHereOntoTheNameOfOneStandingAgain",
     [](Harness& h, std::optional<Harness::FlagKeptAtSessionEnd>& keep) {
         keep.emplace(h, "Drills", "REMOVAL REFUSED");
         {
             Harness::SessionsHeld held(h);
             ASSERT_TRUE(h.deleteA("Drills/Box"));
             ASSERT_GT(h.createDocumentB("Drills/Box/Cone.drl", documentText("Cone.drl", "cone", 1)), 0);
             scenario::Json spec = scenario::faultKinds()[3].spec;
             ASSERT_STREQ(scenario::faultKinds()[3].name, "DroppedBeforeTheService");
             spec["path"] = scenario::target::DOWNLOAD;
             spec["times"] = 1;
             h.fault(spec);
         }
         h.kick();
         ASSERT_TRUE(keep->waitKept());
         Harness::SessionsHeld held(h, std::adopt_lock);
         ASSERT_TRUE(h.renameA("Drills/Crate", "Box"));
     },
     [](Harness& h, const Tree& tree) {
         EXPECT_EQ(h.twiceInTheCloud(), std::vector<std::string>{});
         int cones = 0;
         for (const auto& [path, item] : tree) cones += markAt(tree, path) == std::make_pair(std::string("cone"), 1);
         EXPECT_EQ(cones, 1) << scenario::describe(tree);
     }},
};

class RefusedRemoval : public Harness, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRemoval, TheFolderStandsAgainHoldingWhatThisDeviceDidNotKnow) {
    const RefusedCase& c = GetParam();
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(createFolderA("Drills/Box"));
    ASSERT_TRUE(createFolderA("Drills/Crate"));
    settle();
    advanceClock(3);
    ASSERT_GT(createFolderB("Drills/Box/Inner"), 0);
    settle();
    advanceClock(3);
    std::optional<FlagKeptAtSessionEnd> keep;
    c.act(*this, keep);
    if (!HasFatalFailure()) {
        advanceClock(3);
        settle();
        clearFaults();
        expectConverged();
        for (const Tree& tree : {localTree(), cloudTree()}) c.check(*this, tree);
    }
    stopA();   // before the hook goes
}

INSTANTIATE_TEST_SUITE_P(Drills, RefusedRemoval, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// ---- a drill deleted here whose removal the service refuses in its own form, twice in a row

// The deletion is kept and tried again until the service takes it: bringing the drill back as the cloud's would
// undo the coach's deletion with whatever older text the cloud holds. Its retry meets the second refusal.
class RefusedDrillRemoval : public Harness {};

TEST_F(RefusedDrillRemoval, TheDeletionIsTriedAgainUntilTheServiceTakesIt) {
    refuseTheNextTwoOnADrill(*this, "DELETE");
    if (HasFatalFailure()) return;
    clearRequests();
    ASSERT_TRUE(deleteA("Drills/Finishing.drl"));
    settle();
    expectConverged();
    EXPECT_EQ(countRequests("DELETE", scenario::target::DRILL_BY_ID), 3);
    for (const Tree& tree : {localTree(), cloudTree()})
        EXPECT_FALSE(tree.contains("Drills/Finishing.drl")) << scenario::describe(tree);
}

} // namespace

namespace {

// ---- a folder deleted here whose listing, as its removal looks in it, comes back without its lists

// The other device puts a drill into the folder as A's session is about to remove it, and the listing that removal
// asks for is a success whose data holds no lists. Read as an empty folder, it had the folder's DELETE take the
// drill along, which neither device deleted; the removal fails instead, and the next one finds the drill.
class RemovalListedWithoutLists : public Harness {};

TEST_F(RemovalListedWithoutLists, KeepsTheDrillTheOtherDevicePutIntoTheFolder) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(createFolderA("Drills/Box"));
    settle();
    advanceClock(3);
    PausedAtStep pause("Drills", "removeCloudQueue");
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(deleteA("Drills/Box"));
    }
    kick();
    ASSERT_TRUE(waitFor([&] { return pause.reached(); }));
    ASSERT_GT(createDocumentB("Drills/Box/Cone.drl", documentText("Cone.drl", "cone", 1)), 0);
    const scenario::FaultKind& kind = scenario::faultKinds()[8];
    ASSERT_STREQ(kind.name, "WrongTypes");
    scenario::Json spec = kind.spec;
    spec["path"] = scenario::target::LISTING;
    spec["methods"] = {"GET"};
    fault(spec);
    pause.go();
    advanceClock(3);
    settle();
    clearFaults();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()})
        EXPECT_TRUE(markAt(tree, "Drills/Box/Cone.drl") == std::make_pair(std::string("cone"), 1)) << scenario::describe(tree);
    stopA();   // before the hook goes
}

} // namespace

namespace {

// ---- a drill renamed here whose rename the service refuses in its own form, renamed again and refused again

// The refusal undoes the rename here, and the coach makes the same rename before another session of the root: its
// refusal in that session is of the new rename, which that session undoes too, no refused step left over. Both
// refusals end with the drill at its old name and its text on both sides.
class RefusedDrillRename : public Harness {};

TEST_F(RefusedDrillRename, TheSameRenameMadeAgainIsUndoneAgain) {
    refuseTheNextTwoOnADrill(*this, "PUT");
    if (HasFatalFailure()) return;
    {
        std::optional<FlagKeptAtSessionEnd> keep;
        keep.emplace(*this, "Drills", "REFUSED: MOVE Finishing.drl to Cone.drl");
        {
            SessionsHeld held(*this);
            ASSERT_TRUE(renameA("Drills/Finishing.drl", "Cone.drl"));
        }
        kick();
        ASSERT_TRUE(keep->waitKept());
        SessionsHeld held(*this, std::adopt_lock);
        ASSERT_TRUE(localTree().contains("Drills/Finishing.drl")) << scenario::describe(localTree());
        ASSERT_TRUE(renameA("Drills/Finishing.drl", "Cone.drl"));
    }
    advanceClock(3);
    settle();
    clearFaults();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_TRUE(markAt(tree, "Drills/Finishing.drl") == std::make_pair(std::string("finishing"), 1))
            << scenario::describe(tree);
        EXPECT_FALSE(tree.contains("Drills/Cone.drl")) << scenario::describe(tree);
    }
    stopA();   // before the hook goes
}

} // namespace

namespace {

// ---- a drill saved here while the session removes it, the other device having deleted it, then deleted here

// The save lands after the session decided the cloud's deletion, before its removal here, and the coach deletes the
// drill as the next session is about to fetch. Kept under the deleted cloud id, its removal was refused in every
// session and A never settled; saved over the cloud's deletion, the drill is a new one, and its deletion is gone on
// both sides.
class SavedOverTheCloudsDeletion : public Harness {};

TEST_F(SavedOverTheCloudsDeletion, ThenDeletedHereIsGoneOnBothSides) {
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    keepFetchThrottle();
    const std::string drill = "Drills/Finishing.drl";
    PausedAtStep pause("Drills", "removeLocalQueue");
    {
        SessionsHeld held(*this);
        advancePast(std::int64_t(serviceNow()));
        deleteB(drill);
        advanceClock(utils::FileSystem::timing().fetchThrottle + 1);
    }
    kick();
    ASSERT_TRUE(waitFor([&] { return pause.reached(); }));
    advanceClock(0.5);
    ASSERT_TRUE(saveA(drill, documentText("Finishing.drl", "finishing", 2)));
    PausedAtStep fetching("Drills", "getIncrementalCloudUpdates");
    pause.go();
    ASSERT_TRUE(waitFor([&] { return fetching.reached(); }));
    ASSERT_TRUE(deleteA(drill));
    fetching.go();
    settle();
    expectConverged();
    stopA();   // before the hooks go
    for (const Tree& tree : {localTree(), cloudTree()}) EXPECT_FALSE(tree.contains(drill)) << scenario::describe(tree);
}

} // namespace
