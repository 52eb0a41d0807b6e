/*
 * Checks how Row and Col place their children along the main axis and across it, and how both
 * react to items being added, removed or resized. Children get a start position such as -1 that no
 * layout would produce, which makes an untouched child visible in the result. The helpers
 * blocks(), xs() and ys() build children and read them back in child order. Several cases show
 * that a layout may skip an axis altogether, so the expected lists hold start positions as well as
 * computed ones.
 */
#include "UiStage.h"

#include "common/ui/Col.h"
#include "common/ui/Row.h"

#include <optional>
#include <stdexcept>

using common::ui::Col;
using common::ui::Ordered;
using common::ui::Row;
using uitest::block;

namespace {

using OrderedTest = uitest::UiStage;

Ordered::Items blocks(const std::vector<std::pair<double, double>>& sizes) {
    Ordered::Items items;
    for (const auto& [w, h] : sizes) items.push_back(block(w, h));
    return items;
}

// Follows the order of get_children(), so a wrong child order shows up as well as a wrong
// position.
std::vector<double> xs(const Ordered& row) {
    std::vector<double> out;
    for (const auto& child : row.get_children()) out.push_back(child->x());
    return out;
}

std::vector<double> ys(const Ordered& row) {
    std::vector<double> out;
    for (const auto& child : row.get_children()) out.push_back(child->y());
    return out;
}

} // namespace

TEST_F(OrderedTest, RowMainAxisWords) {
    struct Case {
        const char* word;
        double spacing;
        std::optional<double> width;
        std::vector<double> widths;
        std::vector<double> expected;
    };
    // With padding 10 a width of 400 leaves 380 for children. "end" starts at 390 - 150 = 240.
    // "spaceBetween" shares the rest as (380 - 150) / 2 = 115 per gap, so the second child is at
    // 10 + 50 + 115 = 175. "spaceAround" only centres the packed group: 10 + 115 = 125, and with
    // spacing 10 it is 10 + (380 - 170) / 2 = 115. A single child in "spaceBetween" stays at the
    // left padding, as there is no gap to share.
    const std::vector<Case> cases = {
        {"start", 0, 400, {50, 50, 50}, {10, 60, 110}},
        {"end", 0, 400, {50, 50, 50}, {240, 290, 340}},
        {"spaceBetween", 0, 400, {50, 50, 50}, {10, 175, 340}},
        {"spaceAround", 0, 400, {50, 50, 50}, {125, 175, 225}},
        {"start", 10, 400, {50, 50, 50}, {10, 70, 130}},
        {"end", 10, 400, {50, 50, 50}, {220, 280, 340}},
        {"spaceAround", 10, 400, {50, 50, 50}, {115, 175, 235}},
        {"spaceBetween", 10, 400, {50}, {10}},
        // Too wide together: packed from the left padding.
        {"spaceAround", 0, 100, {50, 50, 50}, {10, 60, 110}},
        {"spaceBetween", 0, 100, {50, 50, 50}, {10, 60, 110}},
        // Without a width, "end" and "spaceAround" leave the children where they are (x = -1).
        {"end", 0, std::nullopt, {50, 50}, {-1, -1}},
        {"spaceAround", 0, std::nullopt, {50, 50}, {-1, -1}},
        {"start", 5, std::nullopt, {50, 50}, {10, 65}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " spacing " + std::to_string(c.spacing));
        std::vector<std::pair<double, double>> sizes;
        for (double w : c.widths) sizes.emplace_back(w, 10);
        auto items = blocks(sizes);
        for (auto& item : items) item->setX(-1);
        auto row = Row::create(nullptr, c.width, 40, 0, 1, 0, c.word, "none", 10);
        row->addItems(items, false);
        // Comes after the items, so the positions read next are computed with this spacing.
        row->set_spacing(c.spacing);
        EXPECT_EQ(xs(*row), c.expected);
    }
}

TEST_F(OrderedTest, RowCrossAxisWordsAndUnknownWords) {
    // In a height of 40, a 20-high child centres at 10 and ends at 20, a 30-high one at 5 and 10;
    // "none" leaves y at -1.
    const std::vector<std::tuple<const char*, std::vector<double>>> cases = {
        {"center", {10, 5}}, {"end", {20, 10}}, {"start", {0, 0}}, {"none", {-1, -1}}};
    for (const auto& [word, expected] : cases) {
        auto items = blocks({{50, 20}, {50, 30}});
        for (auto& item : items) item->setY(-1);
        auto row = Row::create(&items, 400, 40, 0, 1, 0, "start", word);
        EXPECT_EQ(ys(*row), expected) << word;
    }
    // Emptied first, so that the count below covers the unknown word alone.
    traces.clear();
    auto items = blocks({{50, 20}, {50, 30}});
    items[0]->setX(-3);
    // An unknown main-axis word moves nothing along x and leaves one trace for the whole row, yet
    // the cross axis is still aligned.
    auto row = Row::create(&items, 400, 40, 0, 1, 0, "spaceEvenly", "center");
    EXPECT_EQ(xs(*row), (std::vector<double>{-3, 0}));
    EXPECT_EQ(ys(*row), (std::vector<double>{10, 5}));
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("Not implementd"), std::string::npos);

    // Here the cross axis is skipped too: "end" without a width ends the layout early, so y stays
    // -2 where "center" would give 10.
    auto noWidth = blocks({{50, 20}});
    noWidth[0]->setY(-2);
    auto endRow = Row::create(&noWidth, std::nullopt, 40, 0, 1, 0, "end", "center");
    EXPECT_EQ(ys(*endRow), std::vector<double>{-2});
}

TEST_F(OrderedTest, NestedRowIsMeasuredByItsContentTimesItsScale) {
    auto innerItems = blocks({{80, 10}});
    auto inner = Row::create(&innerItems, 200, 20);
    inner->setScaleX(0.5);
    // The row's own width counts, 200 × 0.5 = 100, and not its 80-wide block, which would give 40.
    // The next child of the outer row therefore starts at 100.
    EXPECT_DOUBLE_EQ(Ordered::getChildWidth(*inner), 100);
    Ordered::Items outerItems{inner, block(30, 10)};
    auto outer = Row::create(&outerItems, 400, 40);
    EXPECT_EQ(xs(*outer), (std::vector<double>{0, 100}));
}

TEST_F(OrderedTest, ColumnStacksAndSumsItsHeight) {
    auto items = blocks({{40, 20}, {40, 30}});
    for (auto& item : items) item->setX(7);
    auto col = Col::create(nullptr, 100, 200, 0, 1, 0, "start", "center", 0);
    col->set_paddingTop(5);
    col->addItems(items, false);
    col->set_spacing(4);
    // The second child starts at 5 + 20 + 4 = 29. actualHeight is 20 + 4 + 30 = 54: it includes
    // the gap between children but not the top padding.
    EXPECT_EQ(ys(*col), (std::vector<double>{5, 29}));
    EXPECT_DOUBLE_EQ(col->actualHeight, 54);
    // x keeps its start value although the cross-axis word is "center".
    EXPECT_EQ(xs(*col), (std::vector<double>{7, 7}));
    // The field is written directly, so reorder() has to be called. In a column "end" resets the
    // sum to 0 and leaves the children where they were.
    col->mainAxisAlign = "end";
    col->reorder();
    EXPECT_DOUBLE_EQ(col->actualHeight, 0);
    EXPECT_EQ(ys(*col), (std::vector<double>{5, 29}));
    // The left padding shifts the container that holds the children, not the children themselves.
    col->set_paddingLeft(12);
    EXPECT_DOUBLE_EQ(col->childrenContainer()->x(), 12);
}

TEST_F(OrderedTest, ItemOperations) {
    auto a = block(10, 10), b = block(20, 10);
    Ordered::Items items{a};
    auto row = Row::create(&items, 200, 20);
    // An item the row already holds is refused.
    EXPECT_FALSE(row->addItem(a));
    b->setX(-5);
    // With false as last argument the item is inserted but not placed, so x stays -5 until
    // reorder(). removeItem() below closes the gap without such a call.
    EXPECT_TRUE(row->addItemAt(b, 0, false));
    EXPECT_DOUBLE_EQ(b->x(), -5);
    row->reorder();
    EXPECT_EQ(xs(*row), (std::vector<double>{0, 20}));
    row->removeItem(b);
    EXPECT_EQ(xs(*row), std::vector<double>{0});
    row->removeAllItems();
    EXPECT_TRUE(row->get_children().empty());
}

TEST_F(OrderedTest, SizedContainerKeepsItsFirstSize) {
    auto items = blocks({{50, 10}});
    auto row = Row::create(&items, 400, 40, 0, 1, 0, "end");
    row->resize(500, 40);
    // Children go against 500 while the container still reports 400, so the box moves it 50 right.
    EXPECT_DOUBLE_EQ(row->width(), 400);
    EXPECT_DOUBLE_EQ(items[0]->x(), 450);
    EXPECT_DOUBLE_EQ(row->childrenContainer()->x(), 50);

    // Takes off one unit, 40 to 39, and needs a size to start from; a row created without one
    // throws.
    row->decreaseHeight();
    EXPECT_DOUBLE_EQ(row->height(), 39);
    auto plain = Row::create(&items);
    try {
        plain->decreaseHeight();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Size not set - decrease height not available");
    }
}
