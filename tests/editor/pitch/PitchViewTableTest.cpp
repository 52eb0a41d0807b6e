#include "editor/pitch/PitchViewTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using editor::pitch::pitchViewEntry;
using editor::pitch::pitchViewTable;

TEST(PitchViewTable, EveryFrameBelongsToOneViewAndFacesAreCounted) {
    std::set<int> frames;
    std::map<std::string, int> faces;
    for (int id = 1; id <= 49; ++id) {
        frames.insert(pitchViewEntry(id).frame);
        ++faces[pitchViewEntry(id).face];
    }
    EXPECT_EQ(frames.size(), 49u);
    EXPECT_EQ(*frames.begin(), 1);
    EXPECT_EQ(*frames.rbegin(), 49);
    EXPECT_EQ(faces, (std::map<std::string, int>{{"front", 10}, {"overheadFront", 26}, {"horizLeft", 11}, {"horizRight", 2}}));
}

TEST(PitchViewTable, PositionFiftyRepeatsTheFirstView) {
    ASSERT_EQ(pitchViewTable().size(), 50u);
    EXPECT_EQ(pitchViewEntry(50).frame, 1);
    EXPECT_EQ(pitchViewEntry(50).face, "front");
}

TEST(PitchViewTable, EntriesOfTheTable) {
    const struct {
        int id, frame;
        const char* face;
    } cases[] = {{1, 1, "front"},          {3, 45, "overheadFront"}, {5, 3, "horizRight"},     {6, 4, "horizLeft"},
                 {9, 49, "front"},         {11, 8, "horizLeft"},     {23, 31, "overheadFront"}, {36, 44, "horizLeft"},
                 {39, 22, "horizRight"},   {41, 20, "overheadFront"}, {49, 30, "horizLeft"}};
    for (const auto& c : cases) {
        EXPECT_EQ(pitchViewEntry(c.id).frame, c.frame) << c.id;
        EXPECT_EQ(pitchViewEntry(c.id).face, c.face) << c.id;
    }
    EXPECT_THROW(pitchViewEntry(0), std::out_of_range);
    EXPECT_THROW(pitchViewEntry(51), std::out_of_range);
}
