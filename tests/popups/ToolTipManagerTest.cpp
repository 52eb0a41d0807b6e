/*
 * Moves a simulated pointer over targets and reads the outcome from the one tooltip view that the
 * manager holds. Position and text are checked right after a move, while the fade needs frames to
 * run. The manager is a singleton shared by the tests, so a target has to be removed or destroyed
 * before its test ends.
 */
#include "managers/ToolTipManager.h"

#include "PopupStage.h"
#include "common/ui/components/RoundedButton.h"
#include "support/ScopedHook.h"

using managers::ToolTipManager;

namespace {

struct ToolTipManagerTest : popuptest::PopupStage {
    ToolTipManager& tips = *ToolTipManager::getInstance();
    std::shared_ptr<common::ui::components::ToolTip> view() { return tips.get_tooltip(); }
    std::shared_ptr<platform::Sprite> target(double x, double y) {
        auto s = platform::Sprite::create();
        s->graphics().beginFill(0x336699);
        s->graphics().drawRect(0, 0, 100, 40);
        s->graphics().endFill();
        s->setX(x);
        s->setY(y);
        // From here the layer holds the sprite as well as the caller, and both must let go before
        // it is destroyed.
        main->topMostLayer->addChild(s);
        return s;
    }
    void moveTo(double x, double y) {
        input.mouseMove(x, y);
        // The move has to be handled before the test reads the view.
        app->runUntilIdle();
    }
};

TEST_F(ToolTipManagerTest, ViewFollowsThePointerOverATargetAndFadesWhenItLeaves) {
    ASSERT_NE(view(), nullptr) << "the application installs the view";
    const auto a = target(100, 100), b = target(300, 100);
    tips.add(a, "Save");
    tips.add(a, "Save drill");
    tips.add(b, "Open drill");
    moveTo(120, 110);
    EXPECT_EQ(view()->text->text(), "Save drill") << "a second add replaces the text";
    // The view takes the pointer's x and sits 20 below it: 110 gives 130, and 120 gives 140
    // further down.
    EXPECT_DOUBLE_EQ(view()->y(), 130);
    moveTo(150, 120);
    EXPECT_DOUBLE_EQ(view()->x(), 150);
    EXPECT_DOUBLE_EQ(view()->y(), 140);
    frames(10);
    const double shown = view()->alpha();
    EXPECT_GT(shown, 0);
    // A quick move to the next target restarts the fade-in from where it stands, with the new text.
    moveTo(320, 110);
    EXPECT_EQ(view()->text->text(), "Open drill");
    EXPECT_DOUBLE_EQ(view()->x(), 320);
    frames(1);
    // The allowance of 0.05 covers the one frame that has passed; the fade must not drop back
    // further than that.
    EXPECT_GE(view()->alpha(), shown - 0.05);
    // This point is clear of both targets, which end at x 400 and y 140.
    moveTo(600, 400);
    frames(40);
    EXPECT_DOUBLE_EQ(view()->alpha(), 0);
    EXPECT_TRUE(tips.remove(a));
    // The result tells whether there was anything to remove, so the second call returns false.
    EXPECT_FALSE(tips.remove(a));
    moveTo(120, 110);
    frames(10);
    EXPECT_DOUBLE_EQ(view()->alpha(), 0) << "a removed target shows nothing";
    tips.remove(b);
}

TEST_F(ToolTipManagerTest, WithheldWhileTheControlIsDisabled) {
    auto button = common::ui::components::RoundedButton::create("Export", 100, 30);
    main->topMostLayer->addChild(button);
    button->setX(100);
    button->setY(100);
    tips.add(button, "Export the drill", true);
    button->set_disabled(true);
    moveTo(120, 110);
    frames(10);
    EXPECT_DOUBLE_EQ(view()->alpha(), 0);
    // The pointer leaves and returns, so the enabled button gets a fresh entry.
    moveTo(600, 400);
    button->set_disabled(false);
    moveTo(120, 110);
    frames(10);
    EXPECT_GT(view()->alpha(), 0);
    EXPECT_EQ(view()->text->text(), "Export the drill");
    tips.remove(button);
}

TEST_F(ToolTipManagerTest, ADestroyedTargetIsForgottenAndTheSwitchStopsAdding) {
    auto gone = target(100, 100);
    // The address serves only as a key for the lookup once the object is gone.
    const platform::DisplayObject* address = gone.get();
    tips.add(gone, "Lock");
    EXPECT_TRUE(tips.isRegistered(address));
    main->topMostLayer->removeChild(gone);
    gone.reset();
    EXPECT_FALSE(tips.isRegistered(address));
    const testsupport::ScopedHook disabled(ToolTipManager::disabled, true);
    const auto later = target(100, 100);
    tips.add(later, "Unlock");
    // With the switch on, adding has no effect, so removing finds nothing either.
    EXPECT_FALSE(tips.isRegistered(later.get()));
    EXPECT_FALSE(tips.remove(later));
}

} // namespace
