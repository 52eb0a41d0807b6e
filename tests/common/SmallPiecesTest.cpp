/*
 * Checks simple shapes, spacers, rules, a progress bar and a grid by comparing the size each one
 * reports with the pixels it really draws. A test places pieces on the stage, renders a frame and
 * samples single pixels, where untouched background reads as white. Several pieces report a size
 * that differs from their content, so layout code relies on the reported number and not on the
 * drawing.
 */
#include "UiStage.h"

#include "common/ui/Grid.h"
#include "common/ui/HorizontalRule.h"
#include "common/ui/ProgressBar.h"
#include "common/ui/SizedSprite.h"
#include "common/ui/Spacer.h"
#include "common/ui/VerticalRule.h"
#include "common/ui/components/FixedSizeContainer.h"
#include "common/ui/components/Line.h"
#include "common/ui/components/RectangleShape.h"
#include "common/ui/components/RoundedRectangle.h"

using namespace common::ui;
using namespace common::ui::components;
using uitest::block;

namespace {

using SmallPiecesTest = uitest::UiStage;

} // namespace

TEST_F(SmallPiecesTest, ReportedVersusDrawnSizes) {
    // Without a colour a spacer takes up room but paints nothing; its twin with a colour fills the
    // same area.
    auto gap = show(Spacer::create(30, 12), 10, 10);
    auto grey = show(Spacer::create(30, 12, 0xAAAAAA), 50, 10);
    auto rule = show(VerticalRule::create(10, 40), 100, 10);
    auto line = Line::create(100, 0, 2);
    // The 300 px block is wider than the holder, which must still report its own 200, both as
    // width and in its bounds.
    auto holder = FixedSizeContainer::create(block(300, 10), 200, 50);
    auto sized = SizedSprite::create(40, 30);
    sized->addChild(block(90, 90));
    const auto image = frame("small-pieces");

    EXPECT_DOUBLE_EQ(gap->width(), 30);
    EXPECT_DOUBLE_EQ(gap->height(), 12);
    EXPECT_EQ(rgb(image, 25, 15), 0xFFFFFFu);
    EXPECT_EQ(rgb(image, 65, 15), 0xAAAAAAu);
    EXPECT_DOUBLE_EQ(rule->width(), 10);
    EXPECT_DOUBLE_EQ(rule->height(), 40);
    // Only the middle of the 10 px width is painted: x 105 is coloured, x 102 is still background.
    EXPECT_NE(rgb(image, 105, 30), 0xFFFFFFu);
    EXPECT_EQ(rgb(image, 102, 30), 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(line->height(), 0);
    EXPECT_DOUBLE_EQ(holder->width(), 200);
    EXPECT_DOUBLE_EQ(holder->getBounds(&stage).width, 200);
    // Setting the width replaces the stored number and must not stretch the child, as a plain
    // sprite's width setter would.
    holder->setWidth(100);
    EXPECT_DOUBLE_EQ(holder->width(), 100);
    EXPECT_DOUBLE_EQ(holder->getChildAt(0)->scaleX(), 1);
    // Each call takes 1 px off, so 30 becomes 28; the 90 px child influences neither dimension.
    sized->decreaseHeight();
    sized->decreaseHeight();
    EXPECT_DOUBLE_EQ(sized->width(), 40);
    EXPECT_DOUBLE_EQ(sized->height(), 28);
    EXPECT_DOUBLE_EQ(Spacer::create(0, 0)->width(), 0);
}

TEST_F(SmallPiecesTest, LineRedrawsOnResizeAndStacksOnDraw) {
    auto line = show(Line::create(100, 0, 3, 0xFF0000), 10, 50);
    line->resize(std::nullopt, 20);
    EXPECT_DOUBLE_EQ(line->width(), 100);
    EXPECT_DOUBLE_EQ(line->height(), 20);
    auto image = frame("line");
    // The line now runs from (10, 50) to (110, 70), so its midpoint is (60, 60).
    EXPECT_EQ(rgb(image, 60, 60), 0xFF0000u);
    EXPECT_EQ(rgb(image, 60, 51), 0xFFFFFFu); // the first stroke is gone
    // A second draw without resize leaves two strokes; drawn with half alpha they darken each other.
    auto faint = show(Line::create(100, 0, 3, 0x000000, 0.5), 10, 150);
    const auto once = rgb(frame(), 60, 150);
    // Black at half alpha over white gives about mid grey, and a second stroke roughly halves that
    // again, so the sampled channel must drop.
    faint->draw();
    EXPECT_LT(rgb(frame(), 60, 150) & 0xFF, once & 0xFF);

    auto rect = RectangleShape::create(40, 10, 0x0000FF);
    rect->resize(std::nullopt, std::nullopt);
    EXPECT_DOUBLE_EQ(rect->width(), 40);
}

TEST_F(SmallPiecesTest, RoundedRectangleOutlineOnPixelCentres) {
    show(RoundedRectangle::create(100, 30, 10, 0xFF0000, false, 0), 10, 10);
    show(RoundedRectangle::create(100, 30, 10, 0x000000, true, 0x0000FF, 0.5), 10, 60);
    const auto image = frame("rounded-rectangle");
    // The 30 px box at y 10 covers rows 10 to 39. An outline drawn on whole coordinates would
    // spread over two rows in a paler colour, which the white row 11 rules out.
    EXPECT_EQ(rgb(image, 60, 10), 0xFF0000u);  // crisp 1-px line on the first row
    EXPECT_EQ(rgb(image, 60, 39), 0xFF0000u);  // and on the last
    EXPECT_EQ(rgb(image, 60, 11), 0xFFFFFFu);
    // Half-transparent blue over white; the tolerance of 2 allows for rounding in the blend.
    EXPECT_TRUE(platform::colorMatches(image.at(60, 75), 0xFF7F7FFF, 2));
    EXPECT_EQ(rgb(image, 60, 60), 0x000000u);
}

TEST_F(SmallPiecesTest, ProgressFillAndTrack) {
    auto bar = show(ProgressBar::create(200, 20, 0xFF0000, 0x00FF00), 10, 10);
    auto image = frame("progress-empty");
    EXPECT_EQ(rgb(image, 15, 20), 0x00FF00u);
    EXPECT_EQ(rgb(image, 200, 20), 0x00FF00u);
    bar->set_percent(0.5);
    image = frame("progress-half");
    // Half of 200 ends the fill at stage x 110, between the two sampled points.
    EXPECT_EQ(rgb(image, 100, 20), 0xFF0000u);
    EXPECT_EQ(rgb(image, 150, 20), 0x00FF00u);
    bar->set_percent(0);
    // At zero nothing may be drawn, not even a shape of zero width.
    EXPECT_TRUE(bar->progressBar->graphics().isEmpty());
    bar->set_percent(1.5);
    // The fraction is not clamped: 1.5 × 200 = 300, beyond the track.
    EXPECT_DOUBLE_EQ(bar->progressBar->width(), 300);
}

TEST_F(SmallPiecesTest, HorizontalRuleAndGrid) {
    traces.clear();
    auto rule = show(HorizontalRule::create(200, 300, 20), 0, 100);
    ASSERT_EQ(traces.size(), 1u);
    // A 200 px rule centred in 300 px starts at (300 - 200) / 2 = 50 and ends at 250.
    EXPECT_NE(traces[0].find("50 : 250"), std::string::npos);
    const auto image = frame("horizontal-rule");
    EXPECT_NE(rgb(image, 100, 110), 0xFFFFFFu);
    EXPECT_EQ(rgb(image, 20, 110), 0xFFFFFFu);

    std::vector<std::shared_ptr<platform::DisplayObject>> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(block(100, 80));
    // Three columns with gaps of 10 and 20 give steps of 100 + 10 across and 80 + 20 down, so the
    // seventh cell starts the third row at (0, 200).
    auto grid = Grid::create(cells, 3, 10, 20);
    std::vector<std::pair<double, double>> at;
    for (const auto& c : cells) at.emplace_back(c->x(), c->y());
    EXPECT_EQ(at, (std::vector<std::pair<double, double>>{
                      {0, 0}, {110, 0}, {220, 0}, {0, 100}, {110, 100}, {220, 100}, {0, 200}}));
    std::vector<std::shared_ptr<platform::DisplayObject>> row{block(10, 10), block(10, 10)};
    // A column count of 0 puts the cells in one row. The positions are written to the cells
    // themselves, so the returned grid is not needed.
    Grid::create(row, 0);
    EXPECT_DOUBLE_EQ(row[1]->x(), 10);
    EXPECT_DOUBLE_EQ(row[1]->y(), 0);
}
