/*
 * Drives a scroll view and its bar through simulated wheel and mouse input and checks positions,
 * change events and thumb geometry. A wheel event adds to a pending distance, and an ENTER_FRAME
 * listener then moves the content a part of that distance per frame until none is left, so tests
 * must run frames before reading the final position. Scroll positions run from 0 at the top down
 * to the negative of the overflow. The expected numbers follow from the 250 px view height and the
 * content height chosen in each test.
 */
#include "UiStage.h"

#include "common/ui/components/RightPanelScrollContainer.h"
#include "common/ui/components/ScrollContainer.h"
#include "platform/MouseEvent.h"
#include "support/ScopedHook.h"

#include <cmath>

using common::ui::components::RightPanelScrollContainer;
using common::ui::components::ScrollBar;
using common::ui::components::ScrollContainer;
using uitest::block;

namespace {

// A 200 × 250 view at (10, 10) holding a content of the given height.
struct ScrollTest : uitest::UiStage {
    std::shared_ptr<ScrollContainer> view = show(ScrollContainer::create(200, 250), 10, 10);
    int changes = 0;

    ScrollTest() { view->addEventListener(platform::Event::CHANGE, [this] { ++changes; }); }

    std::shared_ptr<platform::Sprite> fill(double height) {
        auto content = block(150, height);
        view->set_content(content);
        return content;
    }
    // The content's y after each frame until the easing ends.
    std::vector<double> ease() {
        std::vector<double> ys;
        // The view listens for ENTER_FRAME only while easing, so the listener's absence marks the
        // end; the limit of 20 frames stops the loop if it never goes away.
        for (int i = 0; i < 20 && view->hasEventListener(platform::Event::ENTER_FRAME); ++i) {
            app->runFrames(1);
            ys.push_back(view->content->y());
        }
        return ys;
    }
};

} // namespace

TEST_F(ScrollTest, WheelEasesHalfTheRestEachFrame) {
    auto content = fill(650); // overflow 400: 10 px per unit
    view->set_scrollY(-200);
    input.wheel(100, 100, 1); // delta 3 → 30 px up
    // Of the 30 px, the frames take 15, 7.5, 3.75, 1.875 and 0.9375; the last frame adds the
    // remaining 0.9375 whole, so the easing ends exactly on -170.
    EXPECT_EQ(ease(), (std::vector<double>{-185, -177.5, -173.75, -171.875, -170.9375, -170}));
    EXPECT_FALSE(view->hasEventListener(platform::Event::ENTER_FRAME));

    // Two events before a frame add up; one listener only.
    input.wheel(100, 100, -1);
    input.wheel(100, 100, -1);
    // Each event contributes -3 × 10 = -30, and the sum carries the content from -170 to -230.
    EXPECT_DOUBLE_EQ(view->_scrollDelta, -60);
    const auto ys = ease();
    EXPECT_DOUBLE_EQ(ys.back(), -230);

    // Small overflow: overflow / 20 per unit; delta 0 counts as -1; inverted flips.
    fill(350); // overflow 100 → 5 px per unit
    view->set_scrollY(-50);
    // Calls the handler directly with an event whose delta is 0; the handler writes -1 back into
    // the event, giving -1 × 5 = -5.
    platform::MouseEvent zero(platform::MouseEvent::MOUSE_WHEEL);
    view->scrollHandler(zero);
    EXPECT_EQ(zero.delta, -1);
    EXPECT_DOUBLE_EQ(view->_scrollDelta, -5);
    // Discards the pending -5, which would otherwise be added to the next wheel's distance.
    view->endScroll();
    const testsupport::ScopedHook inverted(ScrollContainer::inverted, true);
    // Delta 3 × 5 px is 15, negated by the inverted hook.
    input.wheel(100, 100, 1);
    EXPECT_DOUBLE_EQ(view->_scrollDelta, -15);
}

TEST_F(ScrollTest, EasingWaitsWhileTheContentFits) {
    auto content = fill(650);
    input.wheel(100, 100, -1);
    // 650 × 0.1 is 65, well under 250. The pending -30 must survive these frames so that it can
    // play out once the content is tall again.
    content->setScaleY(0.1); // now fits: the easing holds its remainder
    app->runFrames(3);
    EXPECT_DOUBLE_EQ(view->_scrollDelta, -30);
    content->setScaleY(1);
    EXPECT_DOUBLE_EQ(ease().back(), -30);
}

TEST_F(ScrollTest, InnerViewPassesTheWheelOnOnlyWhenItCannotScroll) {
    auto outer = show(ScrollContainer::create(300, 280), 0, 0);
    auto inner = ScrollContainer::create(200, 100);
    auto page = platform::Sprite::create();
    page->addChild(inner);
    page->addChild(block(10, 900));
    outer->set_content(page);
    // 80 px of content in a 100 px view leaves the inner view nothing to scroll, so the wheel goes
    // to the outer one.
    inner->set_content(block(150, 80));
    input.wheel(50, 50, -1);
    EXPECT_NE(outer->_scrollDelta, 0);
    // Clears the outer view's distance so that the zero expected below can only mean the second
    // wheel did not reach it.
    outer->endScroll();
    inner->set_content(block(150, 500));
    input.wheel(50, 50, -1);
    EXPECT_EQ(outer->_scrollDelta, 0);
    EXPECT_NE(inner->_scrollDelta, 0);
}

TEST_F(ScrollTest, ThumbScrollYAndChange) {
    fill(1000);
    EXPECT_TRUE(view->_scrollBar->get_enabled());
    // The thumb is view height squared over content height: 250 × 250 / 1000 = 62.5. The bar
    // itself is 6 px shorter than the view.
    EXPECT_DOUBLE_EQ(view->_scrollBar->thumbHeight, 62.5);
    EXPECT_DOUBLE_EQ(view->_scrollBar->height(), 244);
    changes = 0;
    // The setter returns the clamped position, here 250 - 1000 = -750. Setting that same position
    // again dispatches no change.
    EXPECT_DOUBLE_EQ(view->set_scrollY(-10000), -750);
    EXPECT_DOUBLE_EQ(view->get_percent(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(view->set_scrollY(-750), -750);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(view->set_scrollY(50), 0);
    EXPECT_EQ(changes, 2);

    // Shrinking below the view puts the content back at the top with one change.
    view->set_scrollY(-200);
    changes = 0;
    // 1000 × 0.2 is 200, which fits the view; update() then makes the view apply the new height.
    view->content->setScaleY(0.2);
    view->update();
    EXPECT_DOUBLE_EQ(view->content->y(), 0);
    EXPECT_FALSE(view->_scrollBar->get_enabled());
    EXPECT_EQ(changes, 1);
}

TEST_F(ScrollTest, HeightRulesAndNoTravel) {
    // An overflow of 3 px still counts as fitting, while 3.5 px turns scrolling on.
    fill(253);
    EXPECT_FALSE(view->scrollEnabled);
    fill(253.5);
    EXPECT_TRUE(view->scrollEnabled);
    auto offset = platform::Sprite::create();
    offset->graphics().beginFill(0);
    // A drawing that starts at y 20 counts that offset twice, as if the margin were repeated
    // below: 20 + 500 + 20 = 540.
    offset->graphics().drawRect(0, 20, 10, 500);
    view->set_content(offset);
    EXPECT_DOUBLE_EQ(view->currentHeight(), 540);

    // Exactly as tall as the view, and a thumb with no travel: numbers, not NaN.
    fill(250);
    // With no overflow the percentage would be 0 / 0, so that case needs its own answer.
    EXPECT_DOUBLE_EQ(view->content->y(), 0);
    EXPECT_FALSE(std::isnan(view->get_percent()));
    auto bar = ScrollBar::create(10, 100);
    EXPECT_DOUBLE_EQ(bar->get_thumbPercent(), 0);
}

TEST_F(ScrollTest, BarPressesDragsAndRelease) {
    auto bar = show(ScrollBar::create(10, 100), 300, 100);
    bar->set_enabled(true);
    bar->set_thumbHeight(20);
    int barChanges = 0;
    bar->addEventListener(platform::Event::CHANGE, [&] { ++barChanges; });
    input.mouseDown(305, 190);
    input.mouseUp(305, 190);
    // The press is at 90 on the track, below the thumb, so the thumb's bottom edge comes to it: 90
    // - 20 = 70. The travel is 100 - 20 = 80, hence 70 / 80 = 0.875.
    EXPECT_DOUBLE_EQ(bar->_thumb->y(), 70);
    EXPECT_DOUBLE_EQ(bar->get_thumbPercent(), 0.875);
    bar->_thumb->setY(50);
    input.mouseDown(305, 110);
    // Pressed above the thumb, the track brings the thumb's top edge to the pointer instead.
    EXPECT_DOUBLE_EQ(bar->_thumb->y(), 10);
    input.mouseMove(305, 20); // above the track
    EXPECT_DOUBLE_EQ(bar->_thumb->y(), 0);
    input.mouseMove(305, 290); // below
    EXPECT_DOUBLE_EQ(bar->_thumb->y(), 80);
    // Two presses and two drag moves; the direct setY on the thumb does not count.
    EXPECT_EQ(barChanges, 4);
    input.mouseUp(50, 50); // released outside the bar
    input.mouseMove(305, 120);
    EXPECT_DOUBLE_EQ(bar->_thumb->y(), 80);
    EXPECT_EQ(barChanges, 4);
    // Dragging moves the thumb but leaves this field alone; get_thumbPercent reads the thumb
    // itself.
    EXPECT_DOUBLE_EQ(bar->percent, 0);
    EXPECT_DOUBLE_EQ(bar->set_percent(1.7), 1);
    EXPECT_DOUBLE_EQ(bar->_thumb->y(), 80);
    bar->resize(50, 200);
    // resize takes only the height, so the bar keeps its width of 10.
    EXPECT_DOUBLE_EQ(bar->width(), 10);
    EXPECT_DOUBLE_EQ(bar->height(), 200);
}

TEST_F(ScrollTest, RightPanelVariant) {
    auto panel = RightPanelScrollContainer::create(260, 500);
    panel->resize(260, 600);
    EXPECT_DOUBLE_EQ(panel->_contentMask->width(), 250);
    EXPECT_DOUBLE_EQ(panel->_contentMask->height(), 600);
    // The bar starts 3 px inside the 250 px mask, and here it spans the full height instead of
    // stopping 6 px short.
    EXPECT_DOUBLE_EQ(panel->_scrollBar->x(), 247);
    EXPECT_DOUBLE_EQ(panel->_scrollBar->y(), 0);
    EXPECT_DOUBLE_EQ(panel->_scrollBar->height(), 600);
}
