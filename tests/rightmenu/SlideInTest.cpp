/*
 * Checks the collapsing section and the stack that holds several of them, frame by frame. A
 * section moves its height along an ease-out curve, sending a change per step and one complete at
 * the end; the stack answers those steps by moving the sections below and passes the events on.
 * The Counter tallies both events, and eased recomputes the expected curve from the frame clock.
 * The tile helpers that place colour dots beside a picture are covered as well.
 */
#include "RightMenuStage.h"

#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/EventLog.h"
#include "rightmenu/common/SlideIn.h"
#include "rightmenu/common/SlideInContainer.h"

#include <cmath>

namespace {

using rightmenu::common::SlideIn;
using rightmenu::common::SlideInContainer;

struct SlideIns : rightmenu_test::RightMenuStage {
    // Counts "change" and "complete" on a dispatcher.
    struct Counter {
        int changes = 0, completes = 0;
        // The listeners capture this counter's address, so it must stay in place for as long as
        // the dispatcher can still send events.
        void on(platform::EventDispatcher& d) {
            d.addEventListener(platform::Event::CHANGE, [this] { ++changes; });
            d.addEventListener(platform::Event::COMPLETE, [this] { ++completes; });
        }
    };
    // The eased share of a 0.3 s transition started at `startMs`, on the frame clock now.
    static double eased(double startMs) {
        // Halfway, at 150 ms, p is 0.5 and the share is 1 - 2^-5 = 0.96875. At p = 1 the formula
        // would give only about 0.999, so the end is set to exactly 1.
        const double p = (platform::Clock::nowMs() - startMs) / 300;
        return p >= 1 ? 1 : 1 - std::pow(2.0, -10 * p);
    }
};

TEST_F(SlideIns, CollapseFollowsTheEaseOutFrameByFrameAndCompletesOnce) {
    auto section = show(SlideIn::create(320, 500));
    Counter counter;
    counter.on(*section);
    EXPECT_FALSE(section->get_minimized());
    EXPECT_EQ(section->height(), 500);

    section->set_minimized(true);
    EXPECT_TRUE(section->get_minimized()) << "the asked-for state at once";
    app->runFrames(1); // the first step starts the transition where the content stands
    // Read after the first step, because the transition counts its time from there and not from
    // the call to set_minimized.
    const double start = platform::Clock::nowMs();
    EXPECT_EQ(section->height(), 500);
    for (int frame = 2; frame <= 10; ++frame) {
        app->runFrames(1);
        SCOPED_TRACE(frame);
        // 466 is the full height less the header, 500 - 34. At 150 ms the height would be 500 -
        // 466 * 0.96875, about 48.6.
        EXPECT_NEAR(section->height(), 500 - 466 * eased(start), 1e-6);
        // The first step, which moves nothing, counts as a change too, so the total equals the
        // frame number.
        EXPECT_EQ(counter.changes, frame);
    }
    EXPECT_EQ(counter.completes, 1);
    // Further frames must bring no more events once the transition has completed.
    app->runFrames(5);
    EXPECT_EQ(counter.changes, 10);
    EXPECT_EQ(counter.completes, 1);
    EXPECT_EQ(section->height(), 34);

    // Collapsing a collapsed section still runs its transition.
    section->set_minimized(true);
    app->runFrames(12);
    // Ten more steps although the height never changes, so listeners get their complete in this
    // case too.
    EXPECT_EQ(counter.changes, 20);
    EXPECT_EQ(counter.completes, 2);
}

TEST_F(SlideIns, AClickDuringATransitionReversesItWithOneComplete) {
    auto section = show(SlideIn::create(320, 500));
    section->set_label("Players");
    Counter counter;
    counter.on(*section);
    // y 10 lies in the 34 high header, which reacts to the click.
    input.click(100, 10);
    app->runFrames(3);
    const double between = section->height();
    EXPECT_LT(between, 500);
    input.click(100, 10);
    EXPECT_FALSE(section->get_minimized());
    app->runFrames(1);
    EXPECT_NEAR(section->height(), between, 1e-6) << "the new transition starts where the first stood";
    // With the frame before, nine frames have passed since the second click. The first transition
    // would have ended by now, so zero completes shows that it was dropped.
    app->runFrames(8);
    EXPECT_EQ(counter.completes, 0) << "still 0.3 s from the second click";
    app->runFrames(1);
    EXPECT_EQ(counter.completes, 1);
    EXPECT_EQ(section->height(), 500);
}

TEST_F(SlideIns, TitlesAreUpperCaseAndANullTitleKeepsTheOld) {
    auto section = SlideIn::create(320, 500);
    EXPECT_EQ(section->set_label("Players"), "PLAYERS");
    EXPECT_EQ(section->set_label(std::nullopt), "PLAYERS");
    // The usual capital of ß is two letters, so it stays as it is, while ÿ has a single capital
    // and changes.
    EXPECT_EQ(section->set_label("Straße ÿ"), "STRAßE Ÿ") << "one character for one";
    EXPECT_EQ(section->set_label(""), "");
}

TEST_F(SlideIns, ACollapsedSectionKeepsItsBackgroundAndResizeKeepsTheTransitionGoing) {
    auto section = show(SlideIn::create(200, 150));
    section->set_label("Tools");
    section->set_minimized(true);
    app->runFrames(3);
    section->resize(320, 200);
    EXPECT_EQ(section->width(), 320);
    app->runFrames(10);
    EXPECT_EQ(section->height(), 34);
    const auto image = frame("slidein-collapsed");
    // The point lies outside the first 200 by 150 but inside the new 320 by 200, so it shows both
    // the resize and the background that stays behind the collapsed content.
    EXPECT_EQ(rgb(image, 300, 190), SlideIn::BG_COLOR) << "the background keeps the full height";
    EXPECT_EQ(rgb(image, 300, 5), SlideIn::HEADER_COLOR);
}

TEST_F(SlideIns, TilesPutTheirDotsLeftOfThePictureAndTheOffsetMovesOnlyTheDots) {
    const auto one = SlideIn::generateAssetWithColorDot("items:ball");
    EXPECT_EQ(one.dot->colorPicker()->get_color(), 0x000000u);
    EXPECT_EQ(one.sprite->x(), 1.5 * one.dot->width());
    EXPECT_EQ(one.sprite->scaleX(), 1);
    EXPECT_EQ(one.container->numChildren(), 2);
    EXPECT_EQ(one.container->getChildAt(1), one.sprite) << "the picture lies over the dot";
    const auto shifted = SlideIn::generateAssetWithColorDot("items:ball", 0.7, 0xFF0000, -10);
    EXPECT_EQ(shifted.dot->y(), one.dot->y() - 10);
    EXPECT_EQ(shifted.sprite->y(), one.sprite->y());
    EXPECT_EQ(shifted.sprite->scaleY(), 0.7);
    EXPECT_EQ(shifted.dot->colorPicker()->get_color(), 0xFF0000u);

    const auto two = SlideIn::generateAssetWithTwoColorDot("tools:Polygon", {}, 0xFFFFFF);
    const auto three = SlideIn::generateAssetWithThreeColorDot("tools:SpeechBubble");
    // With a dot 20 high, the pair would stand at 37 and 50 and the three at 34, 47 and 60. The
    // offsets of 7 and 14 differ from dot to dot, so the spacing is not simply one dot height.
    const double d = one.dot->height(), c = 40; // half the picture's nominal 80
    EXPECT_EQ(one.dot->y(), c + 7);
    EXPECT_EQ(two.dot1->y(), c - d / 2 + 7);
    EXPECT_EQ(two.dot2->y(), c + d / 2);
    EXPECT_EQ(three.dot1->y(), c - d + 14);
    EXPECT_EQ(three.dot2->y(), c + 7);
    EXPECT_EQ(three.dot3->y(), c + d);
    for (const auto& dot : {one.dot, two.dot1, three.dot3}) EXPECT_EQ(dot->x(), dot->width() / 2 + 7);
}

TEST_F(SlideIns, TheStackFollowsEveryStepAndKnowsWhenAllAreCollapsed) {
    auto stack = show(SlideInContainer::create(320));
    EXPECT_EQ(stack->width(), 320);
    EXPECT_EQ(stack->height(), 0);
    // An empty stack counts as fully collapsed.
    EXPECT_TRUE(stack->allMinimized);
    std::vector<std::shared_ptr<SlideIn>> sections;
    for (const double h : {500, 550, 500, 300, 500}) sections.push_back(SlideIn::create(320, h));
    Counter counter;
    counter.on(*stack);
    stack->addTabs(sections);
    stack->alignTabs();
    auto ys = [&] {
        std::vector<double> out;
        for (const auto& s : sections) out.push_back(s->y());
        return out;
    };
    // Before any frame has run the sections still have their full heights, so each starts at the
    // sum of those above it: 500, 500 + 550 = 1050, and so on.
    EXPECT_EQ(ys(), (std::vector<double>{0, 500, 1050, 1550, 1850}));
    EXPECT_EQ(stack->height(), 2350);
    app->runFrames(12);
    // No section was told to collapse here; adding them to the stack did it, and each now takes
    // 34.
    EXPECT_EQ(ys(), (std::vector<double>{0, 34, 68, 102, 136}));
    EXPECT_EQ(stack->height(), 170);
    EXPECT_TRUE(stack->allMinimized);
    EXPECT_EQ(counter.completes, 5);

    sections[2]->set_minimized(false);
    EXPECT_TRUE(stack->allMinimized) << "until the first step";
    app->runFrames(1);
    EXPECT_FALSE(stack->allMinimized);
    double last = sections[3]->y();
    for (int frame = 2; frame <= 10; ++frame) {
        app->runFrames(1);
        EXPECT_GT(sections[3]->y(), last);
        EXPECT_EQ(sections[4]->y(), sections[3]->y() + 34);
        last = sections[3]->y();
    }
    // The open section begins at 68 and is 500 high, so the next starts at 568 and the last at
    // 602; its header ends at 636.
    EXPECT_EQ(ys(), (std::vector<double>{0, 34, 68, 568, 602}));
    EXPECT_EQ(stack->height(), 636);
    const auto bounds = stack->getBounds(nullptr);
    // The last section's background is still 500 high and would reach down to 1102 if it counted.
    EXPECT_EQ(bounds, platform::Rectangle(0, 0, 320, 636)) << "collapsed backgrounds below are not counted";

    sections[2]->set_minimized(true);
    app->runFrames(1);
    EXPECT_TRUE(stack->allMinimized) << "from the first step of the collapse";
    app->runFrames(10);

    stack->parent()->removeChild(stack);
    // Remembered after the removal, so changes that the detached stack still passed on would show
    // in the comparison.
    const int changes = counter.changes;
    sections[0]->set_minimized(false);
    app->runFrames(12);
    // The section itself still runs its transition to the end; only the stack has stopped
    // listening.
    EXPECT_EQ(sections[0]->height(), 500);
    EXPECT_EQ(sections[1]->y(), 34) << "nothing restacks after the stack left the stage";
    EXPECT_EQ(counter.changes, changes);
}

} // namespace
