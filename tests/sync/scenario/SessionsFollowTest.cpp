// A drill folder renamed here: the sessions that name its drills are rewritten here and go up like any edit, so the
// other device's sessions name the drills where they now are, and neither device reports them missing.
#include "sync/scenario/Harness.h"

#include "documentstore/SessionDrillPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using scenario::documentMark;
using scenario::documentText;
using scenario::Harness;
using scenario::Tree;

namespace {

// A session as the store's loader leaves it (so an upload reads it unchanged), naming the drills.
std::string sessionNaming(const std::vector<std::string>& drills) {
    std::string text = documentText("Monday.ses", "monday", 1);
    std::string named;
    for (const auto& path : drills) named += "<drill path=\"" + path + "\" objectiveSelected=\"true\"/>";
    return text.insert(text.find("<notes>"), named);
}

TEST_F(Harness, SessionsNameTheDrillsOfAFolderRenamedHereOnBothDevices) {
    useSimulatedClock();
    ASSERT_TRUE(saveA("Drills/Week 2/Rondo 1.drl", documentText("Rondo 1.drl", "rondo1", 1)));
    ASSERT_TRUE(saveA("Drills/Week 2/Rondo 2.drl", documentText("Rondo 2.drl", "rondo2", 1)));
    ASSERT_TRUE(saveA("Sessions/Monday.ses", sessionNaming({"Week 2/Rondo 1.drl", "Week 2/Rondo 2.drl"})));
    ASSERT_TRUE(saveA("Sessions/Friday.ses", documentText("Friday.ses", "friday", 1)));
    settle();
    expectConverged();
    clearRequests();

    ASSERT_TRUE(renameA("Drills/Week 2", "Week 3"));
    EXPECT_EQ(utils::SessionDrillPaths::follow(storeA("Sessions"), "Week 2", "Week 3"),
              std::vector<std::string>{"Monday.ses"});
    settle();
    const Tree cloud = cloudTree();
    ASSERT_TRUE(cloud.contains("Sessions/Monday.ses")) << scenario::describe(cloud);
    EXPECT_EQ(cloud.at("Sessions/Monday.ses").bytes, sessionNaming({"Week 3/Rondo 1.drl", "Week 3/Rondo 2.drl"}))
        << "the other device's session names the drills where they are";
    EXPECT_EQ(documentMark(cloud.at("Sessions/Friday.ses").bytes), std::make_pair(std::string("friday"), 1));
    EXPECT_TRUE(cloud.contains("Drills/Week 3/Rondo 1.drl"));
    EXPECT_EQ(countRequests("POST", "^/api/session/\\d+"), 1) << "one upload of the changed session";
    expectConverged();
}

} // namespace
