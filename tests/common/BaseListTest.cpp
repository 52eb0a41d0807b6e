/*
 * Drives a BaseList on a test stage with simulated mouse and keyboard input and checks its
 * selection, hover, scrolling, resizing and disposal. The fixture shows one empty list; a test
 * fills it with rows, and a click inside it gives it the keyboard. Each row records the COMPLETE
 * events it hears and whether they bubble, which tells a mouse selection from a keyboard one.
 */
#include "UiStage.h"

#include "common/ui/components/BaseList.h"
#include "platform/MouseEvent.h"

#include <SDL_keycode.h>

using common::ui::components::BaseList;
using common::ui::components::BaseListItem;

namespace {

// A 300 × 200 list at (0, 0) with n rows 50 high, each drawn so that it takes the mouse.
struct BaseListTest : uitest::UiStage {
    std::shared_ptr<BaseList> list = show(BaseList::create(300, 200));
    std::vector<std::string> completes; // "row <i> bubbles|flat" as the list's parent hears them or the row does

    void fill(int n) {
        for (int i = 0; i < n; ++i) {
            auto row = BaseListItem::create(list->get_actualWidth(), 50);
            row->graphics().beginFill(0xEEEEEE);
            row->graphics().drawRect(0, 0, list->get_actualWidth(), 49);
            // Rows are placed by hand at multiples of their height: row 4 starts at y = 200. The
            // scrolling test counts on these positions.
            row->setY(i * 50);
            row->addEventListener(platform::Event::COMPLETE, [this, i](platform::Event& e) {
                completes.push_back("row " + std::to_string(i) + (e.bubbles() ? " bubbles" : " flat"));
            });
            list->addItem(row);
        }
        // Called once all rows are in, so that the scroll container knows the full height of the
        // content.
        list->updateScrollContainer();
    }
    void focusList() { input.click(5, 5); }
};

} // namespace

TEST_F(BaseListTest, MouseAndKeyboardSelection) {
    int heardAbove = 0;
    // Only a bubbling COMPLETE gets as far as the stage. The count stays at 1 because the click on
    // row 0 bubbles and the two key selections do not.
    stage.addEventListener(platform::Event::COMPLETE, [&] { ++heardAbove; });
    EXPECT_EQ(list->get_selectedIndex(), -1);
    fill(3);
    focusList(); // the press lands on row 0 and clicks it
    EXPECT_EQ(list->get_selectedIndex(), 0);
    EXPECT_EQ(heardAbove, 1);
    input.keyDown(SDLK_UP);
    EXPECT_EQ(list->get_selectedIndex(), 0);
    input.keyDown(SDLK_DOWN);
    input.keyDown(SDLK_DOWN);
    // The third press finds the last row selected already. The index stays at 2 without wrapping,
    // and no further COMPLETE is sent.
    input.keyDown(SDLK_DOWN);
    EXPECT_EQ(list->get_selectedIndex(), 2);
    EXPECT_EQ(completes, (std::vector<std::string>{"row 0 bubbles", "row 1 flat", "row 2 flat"}));
    EXPECT_EQ(heardAbove, 1);
    EXPECT_TRUE(list->_listItems[2]->get_selected());
    EXPECT_FALSE(list->_listItems[1]->get_selected());
    input.keyDown(SDLK_a);
    EXPECT_EQ(list->get_selectedIndex(), 2);

    EXPECT_EQ(list->set_selectedIndex(-1), -1);
    EXPECT_FALSE(list->get_selectedItem());
    EXPECT_FALSE(list->_listItems[2]->get_selected());
    // Past the three rows, so no item is selected, just as with -1.
    list->set_selectedIndex(7);
    EXPECT_FALSE(list->get_selectedItem());
}

TEST_F(BaseListTest, HoverFollowsOnlyUnselectedRows) {
    fill(2);
    input.mouseMove(10, 70);
    EXPECT_TRUE(list->_listItems[1]->get_hovered());
    list->set_selectedIndex(1);
    EXPECT_FALSE(list->_listItems[1]->get_hovered());
    // Leaves row 1 for row 0 and comes back, since a selected row must also ignore a fresh entry
    // of the mouse.
    input.mouseMove(10, 20);
    input.mouseMove(10, 70);
    EXPECT_FALSE(list->_listItems[1]->get_hovered());
}

TEST_F(BaseListTest, ScrollIntoView) {
    fill(10); // 500 high in a 200 view
    auto& view = *list->getScrollContainer();
    const auto row = [&](int i) { return list->_listItems[std::size_t(i)]; };
    list->scrollToSelectedItem(row(5)); // centre below the bottom: bottom meets the bottom
    // Row 5 spans 250 to 300, so its bottom meets the bottom of the 200 high view at -100.
    EXPECT_DOUBLE_EQ(view.get_scrollY(), 200 - 250 - 50);
    list->scrollToSelectedItem(row(1)); // cut at the top: to the top
    EXPECT_DOUBLE_EQ(view.get_scrollY(), -50);
    list->scrollToSelectedItem(row(4)); // y 200, visible 50..250: more than half shows, no scroll
    EXPECT_DOUBLE_EQ(view.get_scrollY(), -50);
    // Row 4 spans 200 to 250, so only 10 of its 50 pixels show, and the list moves until its
    // bottom edge fits, at -50.
    view.set_scrollY(-10);
    list->scrollToSelectedItem(row(4)); // visible 10..210: less than half of it shows
    EXPECT_DOUBLE_EQ(view.get_scrollY(), -50);

    auto shortList = show(BaseList::create(300, 400), 0, 0);
    auto only = BaseListItem::create(284, 50);
    shortList->addItem(only);
    shortList->updateScrollContainer();
    // The one row is shorter than the view, so the list has nowhere to scroll and stays at 0.
    shortList->scrollToSelectedItem(only);
    EXPECT_DOUBLE_EQ(shortList->getScrollContainer()->get_scrollY(), 0);
}

TEST_F(BaseListTest, ResizeAndDispose) {
    fill(2);
    list->resize(400, 150);
    // Rows follow the list's width less 16, here 400 - 16, and keep their own height.
    EXPECT_DOUBLE_EQ(list->_listItems[0]->width(), 384);
    EXPECT_DOUBLE_EQ(list->_listItems[0]->height(), 50);
    EXPECT_DOUBLE_EQ(list->height(), 150);
    stage.removeChild(list); // disposes
    // Adding the list again does not revive it: neither the click on row 1 nor the key selects
    // anything.
    stage.addChild(list);
    input.click(10, 70);
    input.keyDown(SDLK_DOWN);
    EXPECT_EQ(list->get_selectedIndex(), -1);
}
