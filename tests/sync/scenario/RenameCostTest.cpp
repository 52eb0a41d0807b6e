// What a change costs: the drills of a folder renamed on either device are moved here, never downloaded, and a
// change made here asks the service only for what changed since the stored time, never for the whole history.
#include "sync/scenario/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using scenario::documentText;
using scenario::Harness;
using scenario::markAt;

namespace {

constexpr const char* kFullHistory = "GetAllAfterTime\\?timestamp=1970";
const char* const kDrills[] = {"Rondo", "Press", "Overload", "Switch"};

class RenameCost : public Harness {
protected:
    // Four drills in a folder, a drill at the top and two sessions, saved on A, in step with the cloud, the engines'
    // first sessions (which compare the whole cloud once after a start) behind them and the clock moved on.
    void library() {
        useSimulatedClock();
        for (const char* name : kDrills) {
            ASSERT_TRUE(saveA(std::string("Drills/Week 2/") + name + ".drl",
                              documentText(std::string(name) + ".drl", name, 1)));
        }
        ASSERT_TRUE(saveA("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 1)));
        ASSERT_TRUE(saveA("Sessions/Monday.ses", documentText("Monday.ses", "monday", 1)));
        ASSERT_TRUE(saveA("Sessions/Friday.ses", documentText("Friday.ses", "friday", 1)));
        settle();
        expectConverged();
        settle();
        advanceClock(30);
        clearRequests();
    }

    // The other device's sessions would fetch as often: settled twice, the clock moved on between.
    void settleTwice() {
        settle();
        advanceClock(30);
        settle();
        expectConverged();
    }

    void expectDrillsIn(const std::string& folder) {
        for (const char* name : kDrills) {
            EXPECT_EQ(markAt(localTree(), "Drills/" + folder + "/" + name + ".drl"), std::make_pair(std::string(name), 1))
                << name;
        }
    }
};

// A folder renamed on the other device, or here, is moved here with its drills; they never come down, neither in
// the session that moves them nor in the later ones that list the move again.
TEST_F(RenameCost, AFolderRenamedOnTheOtherDeviceMovesItsDrillsHereWithoutADownload) {
    library();
    if (HasFatalFailure()) return;
    renameB("Drills/Week 2", "Week 3");
    settleTwice();
    expectDrillsIn("Week 3");
    EXPECT_EQ(countRequests("GET", scenario::target::DOWNLOAD), 0) << lastSettleLog();
    EXPECT_EQ(countRequests("GET", kFullHistory), 0);
}

TEST_F(RenameCost, AFolderRenamedHereBringsNoDownloadOfItsDrills) {
    library();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(renameA("Drills/Week 2", "Week 3"));
    settleTwice();
    expectDrillsIn("Week 3");
    EXPECT_EQ(countRequests("PATCH", "^/api/fs$"), 1) << "one rename request";
    EXPECT_EQ(countRequests("GET", scenario::target::DOWNLOAD), 0) << lastSettleLog();
    EXPECT_EQ(countRequests("GET", kFullHistory), 0);
}

// An edit on the other device before its folder rename still comes down: only a move changes no text.
TEST_F(RenameCost, AnEditBeforeTheOtherDevicesFolderRenameStillComesDown) {
    library();
    if (HasFatalFailure()) return;
    editB("Drills/Week 2/Rondo.drl", documentText("Rondo.drl", "Rondo", 2));
    advanceClock(2);
    renameB("Drills/Week 2", "Week 3");
    settleTwice();
    EXPECT_EQ(markAt(localTree(), "Drills/Week 3/Rondo.drl"), std::make_pair(std::string("Rondo"), 2));
    EXPECT_EQ(countRequests("GET", scenario::target::DOWNLOAD), 1) << lastSettleLog();
}

// ---- changes here ask only for what changed since the stored time

struct Change {
    const char* name;
    std::function<void(Harness&)> make;
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class ChangeHere : public RenameCost, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangeHere, AsksOnlyForWhatChangedSinceTheStoredTime) {
    library();
    if (HasFatalFailure()) return;
    GetParam().make(*this);
    if (HasFatalFailure()) return;
    settleTwice();
    EXPECT_EQ(countRequests("GET", kFullHistory), 0) << lastSettleLog();
    EXPECT_EQ(countRequests("GET", scenario::target::DOWNLOAD), 0) << lastSettleLog();
}

const Change kChanges[] = {
    {"DrillRenamed", [](Harness& h) { ASSERT_TRUE(h.renameA("Drills/Week 2/Rondo.drl", "Rondo 2.drl")); }},
    {"SessionSaved",
     [](Harness& h) { ASSERT_TRUE(h.saveA("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2))); }},
    {"DrillDeleted", [](Harness& h) { ASSERT_TRUE(h.deleteA("Drills/Finishing.drl")); }},
    {"FolderDeleted", [](Harness& h) { ASSERT_TRUE(h.deleteA("Drills/Week 2")); }},
    // The coach deletes one document and goes on working: the next change's sessions ask from the stored time too.
    {"DrillRenamedAfterADeletion",
     [](Harness& h) {
         ASSERT_TRUE(h.deleteA("Drills/Finishing.drl"));
         ASSERT_TRUE(h.renameA("Drills/Week 2/Rondo.drl", "Rondo 2.drl"));
     }},
    {"SessionSavedAfterADeletion",
     [](Harness& h) {
         ASSERT_TRUE(h.deleteA("Sessions/Friday.ses"));
         ASSERT_TRUE(h.saveA("Sessions/Monday.ses", documentText("Monday.ses", "monday", 2)));
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, ChangeHere, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
