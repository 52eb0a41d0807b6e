/*
 * Drives a toggle switch on the headless stage and checks its knob position, background alpha,
 * mouse state and event count as frames go by. The fixture puts the switch at 20,20 and counts
 * TOGGLED events in a member. The tests click, advance the animation with runFrames, then read the
 * switch's parts directly. The selected state and the event come when the animation ends, not at
 * the click.
 */
#include "UiStage.h"

#include "common/ui/ToggleSwitch.h"

using common::ui::ToggleSwitch;

namespace {

struct ToggleSwitchTest : uitest::UiStage {
    std::shared_ptr<ToggleSwitch> toggle = show(ToggleSwitch::create(), 20, 20);
    int toggled = 0;
    ToggleSwitchTest() {
        toggle->addEventListener(ToggleSwitch::TOGGLED, [this] { ++toggled; });
    }
    // Offsets inside the switch are added to its stage position, so the click lands at 44,30.
    void clickTrack() { input.click(20 + 24, 20 + 10); }
};

} // namespace

TEST_F(ToggleSwitchTest, ClickAnimatesThenInvertsAndReports) {
    clickTrack();
    app->runFrames(7); // about a quarter second
    EXPECT_FALSE(toggle->get_selected());
    EXPECT_GT(toggle->_toggleShape->x(), 15.3);
    EXPECT_LT(toggle->_toggleShape->x(), 32.7);
    EXPECT_FALSE(toggle->mouseEnabled());
    app->runFrames(10);
    EXPECT_TRUE(toggle->get_selected());
    EXPECT_EQ(toggled, 1);
    EXPECT_DOUBLE_EQ(toggle->_toggleShape->x(), 32.7);
    EXPECT_DOUBLE_EQ(toggle->_toggleBgInner->alpha(), 1);
    EXPECT_TRUE(toggle->mouseEnabled());

    // A second click while animating restarts towards the same ends: one event, half a second after it.
    clickTrack();
    app->runFrames(5);
    // The handler is called directly because the switch has mouseEnabled off while it animates, as
    // checked above.
    toggle->onMouseEvent();
    app->runFrames(10);
    EXPECT_EQ(toggled, 1);
    app->runFrames(7);
    EXPECT_EQ(toggled, 2);
    EXPECT_FALSE(toggle->get_selected());
    EXPECT_DOUBLE_EQ(toggle->_toggleShape->x(), 15.3);
}

TEST_F(ToggleSwitchTest, SettingDuringTheAnimationWins) {
    clickTrack();
    app->runFrames(5);
    // Five frames in, the animation is still running; the 30 frames that follow outlast it, so a
    // late finish would show up as an event or a moved knob.
    toggle->set_selected(false);
    app->runFrames(30);
    EXPECT_FALSE(toggle->get_selected());
    EXPECT_EQ(toggled, 0);
    EXPECT_DOUBLE_EQ(toggle->_toggleShape->x(), 15.3);
    EXPECT_DOUBLE_EQ(toggle->_toggleBgInner->alpha(), 0);
    EXPECT_TRUE(toggle->mouseEnabled());
    toggle->set_selected(true);
    EXPECT_DOUBLE_EQ(toggle->_toggleShape->x(), 32.7);
    EXPECT_EQ(toggled, 0);
    const auto image = frame("toggle-on");
    EXPECT_EQ(rgb(image, 20 + 12, 20 + 10), ToggleSwitch::BG_COLOR);
}
