#include "sync/scenario/Harness.h"

#include <gtest/gtest.h>

#include <string>

using scenario::Harness;
using scenario::Tree;

namespace {

// ---- an item moved here into a folder, and that folder deleted, before a session sends the move

// The cloud still holds the item at its old place, outside the folder whose removal the cloud makes: the item's own
// removal must still be made there, or it stays in the cloud, known nowhere here, and never comes down again.
// Folder removals run in the order of their cloud paths, deepest and last in name first: a folder named before Box
// goes after it.
struct MovedInCase {
    const char* name;
    const char* item;     // a synced folder outside Box, holding a drill
    const char* target;   // in Box: the item is moved into it
    bool otherAdds;       // the other device puts a new drill into the item meanwhile: it survives on both sides
};

void PrintTo(const MovedInCase& c, std::ostream* os) { *os << c.name; }

const MovedInCase kMovedInCases[] = {
    {"IntoIt", "Drills/Agility", "Drills/Box", false},
    {"IntoAFolderInIt", "Drills/Agility", "Drills/Box/Inner", false},
    {"WhileTheOtherDeviceAddsADrillToIt", "Drills/Agility", "Drills/Box/Inner", true},
};

class MovedInThenDeleted : public Harness, public ::testing::WithParamInterface<MovedInCase> {};

TEST_P(MovedInThenDeleted, TheMovedItemIsRemovedFromTheCloudToo) {
    const MovedInCase& c = GetParam();
    useSimulatedClock();
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(createFolderA("Drills/Box"));
    ASSERT_TRUE(createFolderA("Drills/Box/Inner"));
    ASSERT_TRUE(createFolderA("Drills/Agility"));
    ASSERT_TRUE(saveA("Drills/Agility/Arc.drl", scenario::documentText("Arc.drl", "arc", 1)));
    settle();
    advanceClock(3);
    {
        SessionsHeld held(*this);
        ASSERT_TRUE(moveA(c.item, c.target));
        ASSERT_TRUE(deleteA("Drills/Box"));
        if (c.otherAdds)
            ASSERT_GT(createDocumentB("Drills/Agility/Ladder.drl", scenario::documentText("Ladder.drl", "ladder", 1)), 0);
    }
    advanceClock(3);
    settle();
    expectConverged();
    for (const Tree& tree : {localTree(), cloudTree()}) {
        EXPECT_FALSE(tree.contains(c.item + std::string("/Arc.drl"))) << scenario::describe(tree);
        EXPECT_FALSE(tree.contains("Drills/Box")) << scenario::describe(tree);
        if (c.otherAdds)
            EXPECT_EQ(scenario::markAt(tree, "Drills/Agility/Ladder.drl"), std::make_pair(std::string("ladder"), 1))
                << scenario::describe(tree);
        else
            EXPECT_FALSE(tree.contains(c.item)) << scenario::describe(tree);
    }
    EXPECT_TRUE(localTree().contains("Drills/Warm-ups/Rondo.drl"));
}

INSTANTIATE_TEST_SUITE_P(Drills, MovedInThenDeleted, ::testing::ValuesIn(kMovedInCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
