/*
 * Checks how the age-group block turns a stored text such as "0, 2, 4" into ticked boxes and back,
 * how groups are worded for the user, and which actions raise CHANGE. The fixture shows one block
 * and counts its events, so a test starts from a fresh block and a count of 0. Values set from
 * code go through set_value, user actions through real mouse clicks.
 */
#include "common/UiStage.h"

#include "popups/trainingMatchNotes/AgeGroups.h"

using popups::trainingMatchNotes::AgeGroups;

namespace {

struct AgeGroupsTest : uitest::UiStage {
    int changes = 0;
    std::shared_ptr<AgeGroups> block = show(AgeGroups::create(300, 30), 10, 10);
    AgeGroupsTest() {
        block->addEventListener(platform::Event::CHANGE, [this] { ++changes; });
    }
    // A click on the square of one box, found through the block's row.
    void clickGroup(int index) {
        const auto row = std::dynamic_pointer_cast<common::ui::Ordered>(block->get_children().at(0));
        const auto box = row->get_children().at(static_cast<std::size_t>(index));
        // The point is in the box's own coordinates, so it hits the square wherever the row has
        // placed the box.
        const auto at = box->localToGlobal({6, 17});
        input.click(at.x, at.y);
    }
};

} // namespace

TEST_F(AgeGroupsTest, ValuesReadLenientlyAndWriteAscending) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},
        {"0, 2, 4", "0, 2, 4"},
        {"2, 0", "0, 2"},
        {" 3", "3"},
        {"3abc", "3"},
        {"03", "3"},
        {"x, 1", "1"},
        {"1,1,1", "1"},
        {"0x4", "4"},
        {"+2", "2"},
        {"-0", "0"},
        // Numbers no group has, as a damaged or hostile file might hold.
        {"7, -1, 5", ""},
        {"99999999999999999999999, 2", "2"},
    };
    // Every box starts ticked, so the first case, an empty text, has to clear them all.
    block->set_value("0, 1, 2, 3, 4");
    for (const auto& [given, read] : cases) {
        // set_value hands back the text as given, while get_value rebuilds it from the boxes: "2,
        // 0" is returned unchanged and then read as "0, 2".
        EXPECT_EQ(block->set_value(given), given);
        EXPECT_EQ(block->get_value(), read) << given;
    }
    // Setting a value from code raises no event; only clicks do.
    EXPECT_EQ(changes, 0);
}

TEST_F(AgeGroupsTest, UserFacingLevelMergesNeighbours) {
    // Neighbours join into the first group's start and the last one's end: 1, 2, 3 run from U8 to
    // U18. A gap starts a new range. Parsing is stricter than in the block: "01" yields nothing
    // here.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},
        {"0", "U5 - U7"},
        {"0, 1", "U5 - U10"},
        {"1, 2, 3", "U8 - U18"},
        {"4", "18+"},
        {"3, 4", "U15 - 18+"},
        {"0, 1, 2, 3, 4", "U5 - 18+"},
        {"0, 2, 4", "U5 - U7, U11 - U14, 18+"},
        {"2,0", "U5 - U7, U11 - U14"},
        {"0, 0, 1", "U5 - U10"},
        {"01", ""},
        {"7", ""},
        {"0 ,4", "U5 - U7, 18+"},
    };
    for (const auto& [value, level] : cases) EXPECT_EQ(AgeGroups::getUserFacingLevel(value), level) << value;
}

TEST_F(AgeGroupsTest, ClicksChangeUntilTheBlockLeavesTheStage) {
    clickGroup(4);
    clickGroup(0);
    clickGroup(2);
    EXPECT_EQ(block->get_value(), "0, 2, 4");
    EXPECT_EQ(changes, 3);
    clickGroup(2);
    EXPECT_EQ(block->get_value(), "0, 4");
    EXPECT_EQ(changes, 4);

    // Being removed ends the forwarding for good: adding the block back does not restart it, so
    // the count stays at 4.
    stage.removeChild(block);
    stage.addChild(block);
    clickGroup(1);
    EXPECT_EQ(changes, 4);
}
