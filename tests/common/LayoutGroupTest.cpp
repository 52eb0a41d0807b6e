/*
 * Checks where a LayoutGroup puts its items: by alignment words, by stacking, by scaling to the
 * slot and through nested groups. The tests build blocks of known size with item(), add them to a
 * group, run a layout and compare the display objects' coordinates with numbers worked out by
 * hand. Gaps, margins and padding are normally set first, because set_layoutType() or
 * invalidateLayout() is what turns them into positions. The last two tests look at changes made
 * between layouts and at a layout that fails halfway.
 */
#include "UiStage.h"

#include "common/ui/layout/LayoutGroup.h"

#include <stdexcept>

using common::ui::layout::LayoutGroup;
using common::ui::layout::LayoutItem;
using uitest::block;

namespace {

using LayoutGroupTest = uitest::UiStage;

// Wraps a fresh block of w by h, reached later as displayObject. The words are optional values, so
// a case can also pass std::nullopt.
std::shared_ptr<LayoutItem> item(double w, double h, LayoutItem::Word hw = "left", LayoutItem::Word vw = "top",
                                 bool fit = false) {
    return std::make_shared<LayoutItem>(block(w, h), hw, vw, fit);
}

} // namespace

// In "none" the slot is the group less its padding, 184 × 18 from (8, 8), so "right" puts a
// 50-wide item at 200 - 8 - 50 = 142. The word along a stacking axis has no effect: "right" in a
// horizontal group still gives 8 + 20 + 6 + 3 = 37, margin included. Words that match nothing fall
// back to left and top. In an empty slot "right" gives 0 - 50 = -50.
TEST_F(LayoutGroupTest, SlotsAndPlacementByWords) {
    struct Case {
        const char* layout;
        LayoutItem::Word horizontal, vertical;
        double margin;
        platform::Point expected; // of a 50 × 10 item, second in a group of two
    };
    // Group 200 × 34, padding 8, gaps 6; the first item is 20 × 20.
    const std::vector<Case> cases = {
        {"none", "left", "top", 0, {8, 8}},
        {"none", "right", "middle", 0, {142, 12}},
        {"none", "center", "bottom", 2, {8 + 2 + 0.5 * 180 - 25, 8 + 18 - 2 - 10 + 0}},
        {"horizontal", "left", "middle", 0, {8 + 20 + 6, 8 + 9 - 5}},
        {"horizontal", "right", "top", 3, {8 + 20 + 6 + 3, 11}},
        {"vertical", "left", "top", 0, {8, 8 + 20 + 6}},
        {"vertical", "center", "bottom", 0, {8 + 92 - 25, 34}},
        // Words are case-sensitive and each set has its own centre word.
        {"none", "Center", "center", 0, {8, 8}},
        {"none", "middle", std::nullopt, 0, {8, 8}},
        // Unknown layouts give empty slots at the origin.
        {"grid", "left", "top", 4, {4, 4}},
        {"distributeVertical", "right", "top", 0, {-50, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.horizontal.value_or("null") + " " + c.vertical.value_or("null"));
        auto group = LayoutGroup::create(200, 34, 8);
        group->set_horizontalGap(6);
        group->set_verticalGap(6);
        group->add(item(20, 20));
        auto second = item(50, 10, c.horizontal, c.vertical);
        second->set_margin(c.margin);
        group->add(second);
        // Set last, so that both items, the gaps and the margin are in place for the layout whose
        // result is read below.
        group->set_layoutType(c.layout);
        EXPECT_DOUBLE_EQ(second->displayObject->x(), c.expected.x);
        EXPECT_DOUBLE_EQ(second->displayObject->y(), c.expected.y);
    }
}

TEST_F(LayoutGroupTest, WorkedExampleAndVerticalStack) {
    // The width of 0 plays no part: a row advances by item widths, margins and gaps, and only the
    // height matters for "middle".
    auto row = LayoutGroup::create(0, 40, 10);
    row->set_horizontalGap(6);
    std::vector<std::shared_ptr<LayoutItem>> items{item(20, 12, "left", "middle"), item(30, 12, "left", "middle"),
                                                   item(25, 12, "left", "middle")};
    for (auto& i : items) {
        i->set_marginLeft(2);
        row->add(i);
    }
    row->set_layoutType("horizontal");
    // Bounds start before the item's own margin: 10 + (2 + 20) + 6 + (2 + 30) + 6 = 76. The
    // display object comes after it, so items[1] sits at 10 + 22 + 6 + 2 = 40.
    EXPECT_DOUBLE_EQ(row->getItemBounds(items[2]).x, 76);
    EXPECT_DOUBLE_EQ(items[1]->displayObject->x(), 40);
    EXPECT_DOUBLE_EQ(items[0]->displayObject->y(), 14);

    auto col = LayoutGroup::create(100, 200);
    // Written straight to the field; the layout run by set_layoutType() picks it up.
    col->paddingTop = 5;
    col->set_verticalGap(8);
    for (auto [h, word] : std::vector<std::pair<double, const char*>>{{20, "top"}, {30, "bottom"}, {10, "middle"}})
        col->add(item(10, h, "left", word));
    col->set_layoutType("vertical");
    std::vector<double> ys;
    for (const auto& i : col->items) ys.push_back(i->displayObject->y());
    // 5, then 5 + 20 + 8 = 33, then 33 + 30 + 8 = 71. The vertical words change nothing along the
    // stack.
    EXPECT_EQ(ys, (std::vector<double>{5, 33, 71}));
}

TEST_F(LayoutGroupTest, FitToSlotInBothBranches) {
    // Slot 180 × 18 is wider than a 40 × 20 object: height 18, centred across, top-aligned.
    auto group = LayoutGroup::create(200, 34, 8);
    // With fit on, "right" and "bottom" are ignored. The scale is 18 / 20 = 0.9, so the width
    // becomes 36 and x is 8 + 184 / 2 - 18 = 82.
    auto wide = item(40, 20, "right", "bottom", true);
    group->add(wide);
    group->invalidateLayout();
    EXPECT_NEAR(wide->displayObject->height(), 18, 1e-9);
    EXPECT_NEAR(wide->displayObject->width(), 36, 1e-9);
    EXPECT_NEAR(wide->displayObject->x(), 8 + 92 - 18, 1e-9);
    EXPECT_NEAR(wide->displayObject->y(), 8, 1e-9);
    // A tall slot: width fills, centred down.
    auto tall = LayoutGroup::create(40, 200);
    // The scale is 40 / 20 = 2, which gives 40 × 20, and y is (200 - 20) / 2 = 90 in spite of
    // "top".
    auto object = item(20, 10, "center", "top", true);
    tall->add(object);
    tall->invalidateLayout();
    EXPECT_NEAR(object->displayObject->width(), 40, 1e-9);
    EXPECT_NEAR(object->displayObject->height(), 20, 1e-9);
    EXPECT_NEAR(object->displayObject->x(), 0, 1e-9);
    EXPECT_NEAR(object->displayObject->y(), 90, 1e-9);
}

TEST_F(LayoutGroupTest, NestedGroupsAndLateMargins) {
    auto outer = LayoutGroup::create(300, 100);
    auto inner = LayoutGroup::create(100, 50, 5);
    auto leaf = item(10, 10);
    inner->add(leaf);
    auto innerItem = std::make_shared<LayoutItem>(inner);
    outer->add(innerItem);
    outer->invalidateLayout();
    // The nested group was laid out on the way.
    EXPECT_DOUBLE_EQ(leaf->displayObject->x(), 5);

    // add() does not link the item: a margin moves nothing until the next layout.
    innerItem->set_marginLeft(20);
    EXPECT_DOUBLE_EQ(inner->x(), 0);
    outer->invalidateLayout();
    EXPECT_DOUBLE_EQ(inner->x(), 20);
    // Once the item knows its group, its margin setter redoes the layout by itself.
    innerItem->layoutGroup = outer;
    innerItem->set_marginLeft(30);
    EXPECT_DOUBLE_EQ(inner->x(), 30);

    // A padding change alone moves nothing either.
    outer->set_padding(12);
    outer->paddingLeft = 0;
    EXPECT_DOUBLE_EQ(inner->x(), 30);
    EXPECT_DOUBLE_EQ(outer->paddingTop, 12);
}

TEST_F(LayoutGroupTest, NullItemFailsAtThatItemOnly) {
    auto group = LayoutGroup::create(100, 100, 3);
    auto first = item(10, 10);
    group->add(first);
    group->items.push_back(nullptr);
    auto last = item(10, 10);
    group->items.push_back(last);
    // Items are placed in order and nothing is rolled back: first has already moved to the padding
    // of 3, while last keeps x = 0 because the layout never got to it.
    EXPECT_THROW(group->invalidateLayout(), std::invalid_argument);
    EXPECT_DOUBLE_EQ(first->displayObject->x(), 3);
    EXPECT_DOUBLE_EQ(last->displayObject->x(), 0);
}
