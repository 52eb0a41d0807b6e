/*
 * Places a tooltip near the stage edges and checks which way its bubble flips, that its text stays
 * readable, and how its fades behave. The fixture fixes the shell size at 400 by 300 through
 * hooks, and setPosition is judged against that size. One test walks a table of positions, and the
 * other steps through fades frame by frame.
 */
#include "UiStage.h"

#include "common/ui/Shell.h"
#include "common/ui/components/ToolTip.h"
#include "support/ScopedHook.h"

using common::ui::components::ToolTip;

namespace {

struct ToolTipTest : uitest::UiStage {
    std::shared_ptr<ToolTip> tip = show(ToolTip::create());
    // Members initialise in declaration order, so both hooks are in place before the constructor
    // body sets the text.
    const testsupport::ScopedHook width{common::ui::Shell::innerWidth, 400};
    const testsupport::ScopedHook height{common::ui::Shell::innerHeight, 300};

    ToolTipTest() { tip->setText("Zoom in"); }
    // A fixed point of the bubble in stage coordinates, so it moves with the flips: 5 right of the
    // position at x 100 (105), 5 left of it when mirrored at x 390 (385).
    platform::Point tail() const { return tip->speechBubble->localToGlobal({5, 0}); }
};

} // namespace

TEST_F(ToolTipTest, MirrorsAtTheRightAndBottomEdges) {
    const double w = tip->toolTipWidth, h = tip->toolTipHeight;
    struct Case {
        double x, y;
        platform::Point tail;
        bool horizontal, vertical;
    };
    const std::vector<Case> cases = {
        {100, 100, {105, 120}, false, false},
        {100, 290, {105, 274}, false, true},
        {390, 100, {385, 120}, true, false},
        {390, 290, {385, 274}, true, true},
    };
    for (const auto& c : cases) {
        tip->setPosition(c.x, c.y);
        EXPECT_EQ(tip->mirrorHorizontal, c.horizontal) << c.x << "," << c.y;
        EXPECT_EQ(tip->mirrorVertical, c.vertical) << c.x << "," << c.y;
        EXPECT_NEAR(tail().x, c.tail.x, 1e-6);
        EXPECT_NEAR(tail().y, c.tail.y, 1e-6);
        // The text always reads left to right, inside the box.
        const auto textBounds = tip->text->getBounds(&stage);
        const auto box = tip->speechBubble->getBounds(&stage);
        // Positive a and d mean that, whatever flips the bubble carries, the text's own net scale
        // is not mirrored on either axis.
        EXPECT_GT(tip->text->concatenatedMatrix().a, 0);
        EXPECT_GT(tip->text->concatenatedMatrix().d, 0);
        EXPECT_GE(textBounds.x, box.x);
        EXPECT_LE(textBounds.x + textBounds.width, box.x + box.width + 1e-6);
        EXPECT_NEAR(box.width, w, 1e-6);
        EXPECT_NEAR(box.height, h + 20, 1e-6);
    }
    tip->setPosition(100, 100);
    tip->add();
    auto image = frame("tooltip");
    app->runFrames(31);
    image = frame("tooltip");
    EXPECT_EQ(rgb(image, 103, 150), 0xFFFF99u);
    // The pixel belongs to the tooltip, yet the hit test gives the stage: a tooltip must not take
    // the mouse from what lies below it.
    EXPECT_EQ(stage.mouseTargetAt(103, 150), &stage);
}

TEST_F(ToolTipTest, FadesKeepTheTooltipVisible) {
    tip->add();
    app->runFrames(15);
    const double half = tip->alpha();
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 1);
    tip->remove(); // restarts from where the fade stands
    app->runFrames(1);
    // The small margin allows for a first frame that has not moved yet; a restart from full alpha
    // would fail here.
    EXPECT_LT(tip->alpha(), half + 1e-9);
    app->runFrames(31);
    EXPECT_DOUBLE_EQ(tip->alpha(), 0);
    EXPECT_TRUE(tip->visible());
}
