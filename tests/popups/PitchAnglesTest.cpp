/*
 * Opens the pitch angle picker on a headless stage and checks its name-to-id mapping, its three
 * grids and the tab it remembers. Input goes in as mouse moves and clicks at stage coordinates,
 * and picks come back as click events on the overlay, which the fixture collects. The remembered
 * tab outlives a picker, so the tests share it when they run in one process.
 */
#include "PopupStage.h"

#include "common/ui/events/MenuButtonEvent.h"
#include "popups/PopupTabButton.h"
#include "popups/pitchAngles/PitchAngles.h"
#include "popups/pitchAngles/PitchAnglesGrid.h"

using popups::pitchAngles::PitchAngleItem;
using popups::pitchAngles::PitchAngles;
using popups::pitchAngles::PitchAnglesGrid;

namespace {

struct PitchAnglesTest : popuptest::PopupStage {
    std::vector<std::string> picks;

    PitchAnglesTest() {
        // Listens on the overlay and not on the picker, so one listener serves every picker a test
        // opens. The cast relies on this event type being sent only as a MenuButtonEvent.
        main->get_overlay()->addEventListener(common::ui::events::MenuButtonEvent::CLICK, [this](platform::Event& e) {
            picks.push_back(static_cast<common::ui::events::MenuButtonEvent&>(e).buttonID);
        });
    }
    std::shared_ptr<PitchAngles> open() {
        auto picker = PitchAngles::create();
        popups().showPopup(picker);
        app->runUntilIdle();
        return picker;
    }
    // Gives null when the tab's content is not a grid, which callers can assert on; an unknown tab
    // name makes at() throw.
    static std::shared_ptr<PitchAnglesGrid> gridOf(const PitchAngles& picker, const std::string& tab) {
        return std::dynamic_pointer_cast<PitchAnglesGrid>(picker.get_tabs().at(tab).box->get_content());
    }
    void clickMiddle(const platform::DisplayObject& object) {
        // Bounds are taken relative to the stage because the input works in stage coordinates.
        const auto b = object.getBounds(&stage);
        input.click(b.x + b.width / 2, b.y + b.height / 2);
        app->runUntilIdle();
    }
};

} // namespace

TEST_F(PitchAnglesTest, NamesMapToPitchIds) {
    // Ids follow the place in the lists and not the number in the name: "3DBtn18" stands third and
    // gives "3". The 2D names come after 22 + 14 others, so "2DBtn1" gives "37", and a name
    // outside the lists, such as "2DBtn14", gives "0".
    const struct {
        const char* name;
        const char* id;
    } cases[] = {{"3DBtn1", "1"},   {"3DBtn18", "3"},  {"3DBtn5", "10"}, {"3DBtn17", "22"}, {"3DBtn23", "23"},
                 {"3DBtn36", "36"}, {"2DBtn1", "37"},  {"2DBtn13", "49"}, {"2DBtn14", "0"},  {"", "0"}};
    for (const auto& c : cases) EXPECT_EQ(PitchAngles::getPitchIdByButtonName(c.name), c.id) << c.name;
    // Every name of the three lists, in order, is its own id.
    int expected = 0;
    // The counter runs on across the lists and is raised before use, so the first name is "1" and
    // the last 22 + 14 + 13 = 49.
    for (const auto* list : {&PitchAngles::items_3d, &PitchAngles::items_3dEye, &PitchAngles::items_2d})
        for (const auto& name : *list) EXPECT_EQ(PitchAngles::getPitchIdByButtonName(name), std::to_string(++expected));
    EXPECT_EQ(expected, 49);
}

TEST_F(PitchAnglesTest, GridsHoverAndPicks) {
    auto picker = open();
    EXPECT_EQ(picker->get_activeTab(), PitchAngles::TAB_3D);
    const struct {
        const char* tab;
        std::size_t count;
    } tabs[] = {{PitchAngles::TAB_3D, 22}, {PitchAngles::TAB_3D_EYE, 14}, {PitchAngles::TAB_2D, 13}};
    for (const auto& t : tabs) {
        const auto grid = gridOf(*picker, t.tab);
        ASSERT_TRUE(grid) << t.tab;
        ASSERT_EQ(grid->items().size(), t.count);
        // Positions are measured inside the grid, so the tabs that are not showing can be checked
        // too. Item 5 is the first of the second row: same x as item 0, and 99 further down.
        const auto& items = grid->items();
        // Column pitch 140, row pitch 99, five to a row.
        const auto first = items[0]->getBounds(grid.get());
        EXPECT_DOUBLE_EQ(first.y, PitchAnglesGrid::TOP);
        EXPECT_NEAR(items[1]->getBounds(grid.get()).x - first.x, 140, 1e-9);
        EXPECT_NEAR(items[5]->getBounds(grid.get()).y - first.y, 99, 1e-9);
        EXPECT_NEAR(items[5]->getBounds(grid.get()).x, first.x, 1e-9);
        EXPECT_DOUBLE_EQ(first.width, PitchAngleItem::WIDTH);
        EXPECT_DOUBLE_EQ(first.height, PitchAngleItem::HEIGHT);
    }
    // The third item is "3DBtn18", so the pick below also shows that the event carries the
    // button's name and not its pitch id "3".
    const auto third = gridOf(*picker, PitchAngles::TAB_3D)->items()[2];
    const auto b = third->getBounds(&stage);
    input.mouseMove(b.x + 10, b.y + 10);
    app->runUntilIdle();
    EXPECT_DOUBLE_EQ(third->icon()->alpha(), PitchAngleItem::HOVER_ALPHA);
    frame("picker-3d-hover");
    input.mouseMove(5, 5);
    app->runUntilIdle();
    EXPECT_DOUBLE_EQ(third->icon()->alpha(), 1);
    clickMiddle(*third);
    EXPECT_EQ(picks, (std::vector<std::string>{"3DBtn18"}));
}

TEST_F(PitchAnglesTest, TheTabShownLastOpensNextAndEveryThumbnailIsDrawnAgain) {
    auto picker = open();
    clickMiddle(*picker->get_tabs().at(PitchAngles::TAB_2D).button);
    EXPECT_EQ(picker->get_activeTab(), PitchAngles::TAB_2D);
    frame("picker-2d");
    popups().closePopup(picker);
    app->runUntilIdle();
    // Drops the test's own reference, so that the first picker can be destroyed before the second
    // is created.
    picker.reset();

    auto again = open();
    EXPECT_EQ(again->get_activeTab(), PitchAngles::TAB_2D);
    clickMiddle(*again->get_tabs().at(PitchAngles::TAB_3D_EYE).button);
    frame("picker-3d-eye");
    // Every thumbnail of the second picker has its picture, none of it released by the first picker's closing.
    for (const char* tab : {PitchAngles::TAB_3D, PitchAngles::TAB_3D_EYE, PitchAngles::TAB_2D})
        for (const auto& item : gridOf(*again, tab)->items()) {
            // Stops here when a picture is missing, since the next line reads through the pointer.
            ASSERT_TRUE(item->icon()->bitmapData()) << item->id();
            EXPECT_EQ(item->icon()->bitmapData()->width(), 244) << item->id();
        }
    // Also leaves the 3D tab as the remembered one, which GridsHoverAndPicks expects when it opens
    // a picker in the same process.
    clickMiddle(*again->get_tabs().at(PitchAngles::TAB_3D).button);
    EXPECT_EQ(PitchAngles::lastActiveTab(), PitchAngles::TAB_3D);
}
