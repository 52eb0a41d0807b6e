/*
 * Operates a drop-down list by mouse and keyboard and checks the header text, the selected index
 * and the order of its change and close events. The fixture redirects the shell's overlay to host,
 * so an open list is one whose container is a child of host. Arrow and letter keys move only the
 * highlight and the header; a row click or Enter commits, while Escape or a press outside goes
 * back to the committed row. Tests clear events before the step they measure, because filling the
 * list dispatches a change of its own.
 */
#include "UiStage.h"

#include "common/ui/Shell.h"
#include "common/ui/components/DropDownList.h"
#include "platform/MouseEvent.h"
#include "support/ScopedHook.h"

#include <SDL_keycode.h>

using common::ui::components::DarkDropDownList;
using common::ui::components::DropDownList;
using common::ui::components::DropDownListItem;
using Json = nlohmann::ordered_json;

namespace {

// A 200-wide drop-down at (10, 10) whose pop-up goes into a host layer on the stage.
struct DropDownListTest : uitest::UiStage {
    std::shared_ptr<platform::Sprite> host = show(platform::Sprite::create());
    std::shared_ptr<DropDownList> list;
    std::vector<std::string> events;
    // Declared after host, so it is destroyed first, while the layer its lambda returns still
    // exists.
    const testsupport::ScopedHook hostLayer{common::ui::Shell::overlay, [this] { return host; }};

    DropDownListTest() {
        list = show(DropDownList::create(200), 10, 10);
        list->addEventListener(platform::Event::CHANGE, [this] { events.push_back("change"); });
        list->addEventListener(platform::Event::CLOSE, [this] { events.push_back("close"); });
    }

    static Json records(const std::vector<std::string>& texts) {
        Json out = Json::array();
        // The data is ten times the row index, so "Gamma" in row 2 carries 20 and cannot be
        // confused with its index.
        for (std::size_t i = 0; i < texts.size(); ++i) out.push_back({{"text", texts[i]}, {"data", int(i) * 10}});
        return out;
    }
    void openList() { input.click(50, 30); }
    // The container exists while the list is closed too, so its parent decides.
    bool isOpen() const { return list->_downListContainer->parent() == host.get(); }
    std::string header() const { return list->_downHeader->get_text(); }
};

} // namespace

TEST_F(DropDownListTest, FillChoosesRowZeroAndClicksCommit) {
    EXPECT_EQ(list->get_itemsCount(), 0);
    list->set_dataSource(records({"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(list->get_selectedIndex(), 0);
    EXPECT_EQ(header(), "Alpha");
    EXPECT_EQ(events, std::vector<std::string>{"change"});
    events.clear();

    openList();
    ASSERT_TRUE(isOpen());
    // The list stands at y = 10 and the pop-up starts at 50, directly below the header of 40.
    EXPECT_DOUBLE_EQ(list->_downListContainer->y(), 50);
    const auto row = list->_listItems[2];
    // The point is in stage coordinates and is used again after the list has closed, which works
    // because the pop-up reopens in the same place.
    const auto at = row->localToGlobal({20, 20});
    input.click(at.x, at.y);
    EXPECT_EQ(events, (std::vector<std::string>{"change", "close"}));
    EXPECT_EQ(list->get_selectedIndex(), 2);
    EXPECT_EQ(header(), "Gamma");
    EXPECT_EQ(list->get_selectedItem()->get_data()["data"], 20);
    EXPECT_FALSE(isOpen());

    // The same row again: no change, still a close, still marked next time.
    events.clear();
    openList();
    input.click(at.x, at.y);
    EXPECT_EQ(events, std::vector<std::string>{"close"});
    EXPECT_TRUE(row->get_selected());
    // The keyboard goes on from the chosen row.
    input.keyDown(SDLK_UP);
    EXPECT_EQ(header(), "Beta");
}

TEST_F(DropDownListTest, Keys) {
    list->set_dataSource(records({"Apple", "Banana", "Avocado", "Cherry", "apricot"}));
    openList(); // the list takes the input focus
    events.clear();
    struct Step {
        int key;
        const char* header;
        int hover;
    };
    // A letter key looks for the next match after the highlight and wraps around. From "Banana"
    // the key a finds "Avocado"; pressed again it passes the lower-case "apricot" and comes back
    // to "Apple". Up on the first row and Down on the last stay where they are.
    const std::vector<Step> steps = {
        {SDLK_UP, "Apple", 0},     {SDLK_DOWN, "Banana", 1},  {SDLK_a, "Avocado", 2}, {SDLK_a, "Apple", 0},
        {SDLK_c, "Cherry", 3},     {SDLK_DOWN, "apricot", 4}, {SDLK_DOWN, "apricot", 4},
        {SDLK_z, "apricot", -1}, // no match: the hover index goes, the header stays
    };
    for (const auto& s : steps) {
        input.keyDown(s.key);
        EXPECT_EQ(header(), s.header) << s.key;
        EXPECT_EQ(list->_hoverIndex, s.hover) << s.key;
    }
    // Moving the highlight changes the header but dispatches nothing, since nothing has been
    // committed yet.
    EXPECT_TRUE(events.empty());
    input.keyDown(SDLK_RETURN); // Enter with no highlight clears the display only
    EXPECT_EQ(header(), "");
    EXPECT_EQ(list->get_selectedIndex(), 0);
    EXPECT_EQ(events, std::vector<std::string>{});

    input.keyDown(SDLK_b);
    // This Enter finds "Banana" highlighted, so it commits row 1 and sends change before close.
    input.keyDown(SDLK_RETURN);
    EXPECT_EQ(list->get_selectedIndex(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"change", "close"}));
    events.clear();
    input.keyDown(SDLK_DOWN);
    input.keyDown(SDLK_ESCAPE); // closed: reverts the highlight, dispatches nothing
    EXPECT_EQ(header(), "Banana");
    EXPECT_TRUE(events.empty());
}

TEST_F(DropDownListTest, OutsidePressPlacementAndRemoval) {
    list->set_dataSource(records({"One", "Two"}));
    openList();
    input.keyDown(SDLK_DOWN);
    // The press lands outside both header and pop-up. The header had already moved to "Two" by
    // key, so the revert is visible.
    input.mouseDown(390, 290);
    input.mouseUp(390, 290);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(header(), "One"); // reverted to the committed row

    // Near the bottom the pop-up opens above the header.
    list->setY(200);
    input.click(50, 220);
    ASSERT_TRUE(isOpen());
    // The pop-up's top goes 210 above the header's, to -10, instead of 40 below it.
    EXPECT_DOUBLE_EQ(list->_downListContainer->y(), 200 - 210);

    events.clear();
    // Removing an open list also takes its pop-up out of host and reports the close.
    stage.removeChild(list);
    EXPECT_EQ(events, std::vector<std::string>{"close"});
    EXPECT_EQ(host->numChildren(), 0);
}

TEST_F(DropDownListTest, NewDataReplacesRowsAndDarkColoursFromTheStart) {
    list->set_dataSource(records({"One", "Two", "Three"}));
    list->set_dataSource(records({"Four"}));
    EXPECT_EQ(list->_downListContainer->_content->numChildren(), 1);

    auto dark = show(DarkDropDownList::create(60), 250, 10);
    dark->set_dataSource(records({"8", "10"}));
    auto image = frame("dropdown-dark");
    EXPECT_EQ(rgb(image, 250 + 5, 10 + 30), 0x545354u);
    EXPECT_EQ(dark->_downListContainer->getBGColor(), 0x545354u);
    // The member keeps its name in the dark variant but holds white, to be readable on the dark
    // background.
    EXPECT_EQ(dark->_listItems[1]->_blackTextFormat.color, 0xFFFFFFu);
    EXPECT_EQ(dark->_downHeader->_text->defaultTextFormat().color, 0xFFFFFFu);
}
