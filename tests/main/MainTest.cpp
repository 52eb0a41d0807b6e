/*
 * Drives a Main on a headless stage and checks what a user would notice: layout, layer order,
 * scene changes, frame rate, key routing, dialogs and the dimming behind them. The fixture adds
 * Main to the stage and runs it until idle before a test begins. Tests then inject input or call
 * Main, move time on by frames or milliseconds, and read the display objects back. Dialogs and
 * overlay sheets share the overlay layer, where a depth number decides the stacking and a single
 * mask moves between the dialogs. The last test repeats the main calls through Shell, which has to
 * end up at the same Main.
 */
#include "Main.h"

#include "common/ui/Shell.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using platform::DisplayObject;
using platform::Sprite;

namespace {

// Members are built in declaration order, so the temporary home exists before the application and
// Main, and it is destroyed after them.
class MainTest : public ::testing::Test {
protected:
    void SetUp() override {
        app->stage().addChild(main);
        app->runUntilIdle();
    }
    void resizeStage(int w, int h) {
        app->input().resize(w, h);
        app->runUntilIdle();
    }
    // Gives -1 for an object that has no recorded depth, which no expected depth in these tests
    // equals.
    double depthOf(const std::shared_ptr<DisplayObject>& o) const {
        return main->get_overlay()->spriteDepths.get(o.get()).value_or(-1);
    }
    int indexOf(const std::shared_ptr<DisplayObject>& o) const { return main->get_overlay()->getChildIndex(o); }
    std::shared_ptr<Sprite> mask() const { return main->get_overlay()->asyncMask(); }
    // The filled rectangle gives the sprite its 200 by 100 size and the area that clicks can hit;
    // its origin is the top left corner.
    static std::shared_ptr<Sprite> box() {
        auto s = Sprite::create();
        s->graphics().beginFill(0x336699);
        s->graphics().drawRect(0, 0, 200, 100);
        s->graphics().endFill();
        return s;
    }

    testsupport::TempHome home;
    std::shared_ptr<platform::Application> app =
        platform::Application::create({.backend = platform::BackendKind::Headless});
    std::shared_ptr<Main> main = Main::create();
};

// w and h are stage pixels. overlayHeight is in the overlay's own scaled units, so it is h divided
// by scale.
struct LayoutCase {
    int w, h;
    double scale, x, y, overlayHeight;
};

// The scene is designed for 1080 by 670 and scaled by the smaller of w / 1080 and h / 670, then
// centred. 540 by 670 gives min(0.5, 1) = 0.5; the scene is 335 pixels high, so y is (670 - 335) /
// 2 = 167.5. 2000 by 670 keeps scale 1 and gets x = (2000 - 1080) / 2 = 460.
TEST_F(MainTest, LetterboxesTheSceneForEveryStageSize) {
    const std::vector<LayoutCase> cases = {
        {2160, 1340, 2, 0, 0, 670},
        {1080, 1000, 1, 0, 165, 1000},
        {2000, 670, 1, 460, 0, 670},
        {540, 670, 0.5, 0, 167.5, 1340},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        resizeStage(c.w, c.h);
        EXPECT_DOUBLE_EQ(main->getScaleRatio(), c.scale);
        for (const std::shared_ptr<DisplayObject>& layer :
             {std::shared_ptr<DisplayObject>(main->sceneLayer), std::shared_ptr<DisplayObject>(main->get_overlay()),
              std::shared_ptr<DisplayObject>(main->get_contentAlignedOverlay())}) {
            EXPECT_DOUBLE_EQ(layer->x(), c.x);
            EXPECT_DOUBLE_EQ(layer->scaleX(), c.scale);
            EXPECT_DOUBLE_EQ(layer->scaleY(), c.scale);
        }
        EXPECT_DOUBLE_EQ(main->sceneLayer->y(), c.y);
        EXPECT_DOUBLE_EQ(main->get_contentAlignedOverlay()->y(), c.y);
        // The overlay shares the horizontal offset and scale but starts at the top edge, so its
        // mask must span the full stage height: 670 / 0.5 = 1340 units in the last case.
        EXPECT_DOUBLE_EQ(main->get_overlay()->y(), 0);
        EXPECT_DOUBLE_EQ(mask()->width(), 1080);
        EXPECT_DOUBLE_EQ(mask()->height(), c.overlayHeight);
        // The backdrop is measured in stage pixels and covers the side bars too, which the 1080
        // unit wide mask does not reach.
        EXPECT_DOUBLE_EQ(main->get_overlayBackdrop()->width(), c.w);
        EXPECT_DOUBLE_EQ(main->get_overlayBackdrop()->height(), c.h);
        EXPECT_DOUBLE_EQ(main->get_dismissDropLayer()->scaleX(), 1);
    }
}

// Later children are drawn above earlier ones. The three parts of the load view are direct
// children of Main, placed above both overlays and below topMostLayer.
TEST_F(MainTest, LayersKeepTheirDepthOrder) {
    const auto& loading = main->get_loadView();
    const std::vector<std::shared_ptr<DisplayObject>> expected = {
        main->sceneLayer,          main->get_overlayBackdrop(), main->get_dismissDropLayer(), main->get_overlay(),
        main->get_contentAlignedOverlay(), loading.asyncMask(), loading.spinner(), loading.asyncText(),
        main->topMostLayer};
    // Ends the test on a wrong count, so the loop below does not ask for a child that is not
    // there.
    ASSERT_EQ(main->numChildren(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(main->getChildAt(i), expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(Main::get_instance(), main);
    EXPECT_FALSE(main->get_overlayBackdrop()->visible());
}

// Stands in for a scene that fills the window and records the sizes it is given; an omitted
// dimension is stored as -1.
class RecordingScene : public common::Resizable {
public:
    static std::shared_ptr<RecordingScene> create() { return std::shared_ptr<RecordingScene>(new RecordingScene()); }
    void resize(std::optional<double> w, std::optional<double> h) override {
        sizes.emplace_back(w.value_or(-1), h.value_or(-1));
    }
    std::vector<std::pair<double, double>> sizes;
};

// A Resizable scene receives the design size of 1080 by 670, not stage pixels. Setting the same
// scene again sizes it once more but does not add a second child.
TEST_F(MainTest, SceneSwitchingSizesOnlyFullWindowScenes) {
    const auto first = RecordingScene::create();
    EXPECT_EQ(main->set_currentScene(first), first);
    EXPECT_EQ(first->sizes, (std::vector<std::pair<double, double>>{{1080, 670}}));
    main->set_currentScene(first);
    EXPECT_EQ(first->sizes.size(), 2u);
    EXPECT_EQ(main->sceneLayer->numChildren(), 1);

    const auto plain = box();
    main->set_currentScene(plain);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(plain->parent(), main->sceneLayer.get());
    // A sprite that is not Resizable keeps its own width.
    EXPECT_DOUBLE_EQ(plain->width(), 200);
    EXPECT_EQ(first->sizes.size(), 2u);
}

TEST_F(MainTest, ActivationSwitchesTheFrameRate) {
    app->input().windowFocus(false);
    EXPECT_DOUBLE_EQ(app->stage().frameRate(), 1);
    app->input().windowFocus(true);
    EXPECT_DOUBLE_EQ(app->stage().frameRate(), 30);
}

// A window that counts as inactive but takes a press or a key is being worked in: the idle rate would make every
// step that waits for a frame take a second. Moving the pointer over it is no work.
TEST_F(MainTest, APressOrAKeyInAnInactiveWindowBringsTheWorkingFrameRateBack) {
    struct Case {
        const char* name;
        std::function<void(platform::Input&)> input;
        double rate;
    };
    const std::vector<Case> cases{
        {"pointer moved", [](platform::Input& in) { in.mouseMove(300, 300); }, 1},
        {"press on the stage", [](platform::Input& in) { in.mouseDown(5, 5); in.mouseUp(5, 5); }, 30},
        {"press on a child that keeps it", [](platform::Input& in) { in.mouseDown(450, 330); in.mouseUp(450, 330); }, 30},
        {"key", [](platform::Input& in) { in.keyDown('a'); in.keyUp('a'); }, 30},
    };
    // Placed at 400, 300, the box covers 400 to 600 by 300 to 400 in scene units, so the press at
    // 450, 330 lands on it.
    const auto target = box();
    target->setX(400);
    target->setY(300);
    int kept = 0;
    // Stopping the event here keeps it from bubbling to the parents, so the frame rate has to come
    // back without relying on a bubbling listener.
    target->addEventListener(platform::MouseEvent::MOUSE_DOWN, [&kept](platform::Event& e) {
        ++kept;
        e.stopPropagation();
    });
    main->sceneLayer->addChild(target);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No activation happens between the cases, so losing focus must lower the rate again even
        // after an earlier press has raised it to 30.
        app->input().windowFocus(false);
        ASSERT_DOUBLE_EQ(app->stage().frameRate(), 1);
        c.input(app->input());
        EXPECT_DOUBLE_EQ(app->stage().frameRate(), c.rate);
    }
    // Proves that the one press meant for the box really hit it; otherwise that case would pass as
    // a plain stage press.
    EXPECT_EQ(kept, 1);
    app->input().windowFocus(true);
    EXPECT_DOUBLE_EQ(app->stage().frameRate(), 30);
}

// The listener gets the focus as it stands at the time of the key: null for the first, the field
// for the second. The third key comes after the removal and must leave no entry.
TEST_F(MainTest, KeyPressesReachTheHubsListenersWithTheFocus) {
    std::vector<std::pair<int, DisplayObject*>> keys;
    const auto id = main->addKeyDownListener([&](int key, auto focus) { keys.emplace_back(key, focus.get()); });
    app->input().keyDown('a');
    const auto field = box();
    EXPECT_EQ(main->set_currentInputFocus(field), field);
    app->input().keyDown('b');
    main->removeKeyDownListener(id);
    app->input().keyDown('c');
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NE(keys[0].first, keys[1].first);
    EXPECT_EQ(keys[0].second, nullptr);
    EXPECT_EQ(keys[1].second, field.get());
}

// A dialog's depth is 1000 plus the number passed in, and the mask sits one below the topmost
// dialog: 1004 - 1 = 1003, which is still above the lower dialog at 1002.
TEST_F(MainTest, DialogsKeepTheMaskUnderTheTopmostAndTheShieldWhileAnyIsOpen) {
    const auto lower = box(), upper = box();
    main->addPopup(lower, 2);
    EXPECT_TRUE(main->get_overlayBackdrop()->visible());
    // For dialogs the backdrop is visible but fully transparent: it acts as the shield, while the
    // dimming comes from the mask.
    EXPECT_DOUBLE_EQ(main->get_overlayBackdrop()->alpha(), 0);
    EXPECT_TRUE(mask()->visible());
    EXPECT_TRUE(mask()->mouseEnabled());
    main->addPopup(upper, 4);
    EXPECT_DOUBLE_EQ(depthOf(lower), 1002);
    EXPECT_DOUBLE_EQ(depthOf(upper), 1004);
    EXPECT_DOUBLE_EQ(depthOf(mask()), 1003);
    // The child order has to follow the depths, since it decides what is drawn on top.
    EXPECT_LT(indexOf(lower), indexOf(mask()));
    EXPECT_LT(indexOf(mask()), indexOf(upper));

    // The bottom dialog closes first: the one left stays shielded and dimmed.
    main->removePopup(lower);
    EXPECT_DOUBLE_EQ(depthOf(mask()), 1003);
    EXPECT_LT(indexOf(mask()), indexOf(upper));
    EXPECT_TRUE(main->get_overlayBackdrop()->visible());
    // Long enough for a one second fade to finish, so a fade-out started by mistake would show in
    // the next two checks.
    app->advance(2000);
    EXPECT_TRUE(mask()->visible());
    EXPECT_DOUBLE_EQ(mask()->alpha(), 1);

    main->removePopup(upper);
    EXPECT_FALSE(main->get_overlayBackdrop()->visible());
    // With no dialog left the mask rests at 1000 - 1 = 999, below any dialog depth used here. It
    // takes its new depth at once and becomes invisible only after the fade.
    EXPECT_DOUBLE_EQ(depthOf(mask()), 999);
    app->advance(2000);
    EXPECT_FALSE(mask()->visible());
}

TEST_F(MainTest, ClosingTheTopDialogMovesTheMaskWithoutAFade) {
    const auto lower = box(), upper = box();
    main->addPopup(lower, 2);
    main->addPopup(upper, 4);
    // Lets the fade-in finish, so that the alpha of 1 checked at the end can only change if
    // closing the upper dialog starts a new fade.
    app->advance(1500);
    main->removePopup(upper);
    // The mask drops to one below the remaining dialog, 1002 - 1.
    EXPECT_DOUBLE_EQ(depthOf(mask()), 1001);
    EXPECT_LT(indexOf(mask()), indexOf(lower));
    app->advance(1500);
    EXPECT_DOUBLE_EQ(mask()->alpha(), 1);
    EXPECT_TRUE(main->get_overlayBackdrop()->visible());
}

TEST_F(MainTest, MaskFadesInOverOneSecondAndLetsClicksThroughAsSoonAsTheLastDialogCloses) {
    int sceneClicks = 0;
    const auto scene = box();
    scene->addEventListener(platform::MouseEvent::CLICK, [&] { ++sceneClicks; });
    main->set_currentScene(scene);
    const auto dialog = box();
    // Moves the dialog away from the click point at 50, 50, which lies over the scene's box. Only
    // the mask can then keep the click from the scene.
    dialog->setX(600);
    main->addPopup(dialog, 2);
    app->advance(500);
    // The fade follows 1 - 2^(-10t) with t in seconds: half way through it is 1 - 2^-5, about
    // 0.97. The tolerance allows for time moving in whole frames.
    EXPECT_NEAR(mask()->alpha(), 1 - std::pow(2, -5), 0.05);
    app->advance(600);
    EXPECT_DOUBLE_EQ(mask()->alpha(), 1);
    app->input().click(50, 50);
    EXPECT_EQ(sceneClicks, 0);

    // The first click after the close, while the sheet still shows dark, reaches the scene beneath.
    main->removePopup(dialog);
    // A single frame, so the click below comes while the sheet is still more than half opaque.
    app->runFrames(1);
    EXPECT_GT(mask()->alpha(), 0.5);
    app->input().click(50, 50);
    EXPECT_EQ(sceneClicks, 1);
    app->advance(200);
    EXPECT_LT(mask()->alpha(), 0.5);
    // The mask is still on display here, so the click that follows passes through a visible sheet.
    EXPECT_TRUE(mask()->visible());
    app->input().click(50, 50);
    EXPECT_EQ(sceneClicks, 2);
    app->advance(1000);
    EXPECT_FALSE(mask()->visible());

    // A dialog opened during the fade takes the clicks again.
    main->addPopup(dialog, 2);
    // Closing starts a fade-out that the next addPopup has to undo, including the click-through,
    // with no frame run in between.
    main->removePopup(dialog);
    main->addPopup(dialog, 2);
    app->runFrames(1);
    app->input().click(50, 50);
    EXPECT_EQ(sceneClicks, 2);
}

// Unlike a dialog, an overlay sheet dims the scene with the backdrop itself, which reaches alpha 1
// within 600 ms. Removal detaches the sheet immediately, but the backdrop stays visible until its
// fade has ended.
TEST_F(MainTest, OverlayChildrenDimAndUndimTheScene) {
    const auto sheet = box();
    main->addToOverlay(sheet);
    EXPECT_EQ(sheet->parent(), main->get_overlay().get());
    app->advance(600);
    EXPECT_DOUBLE_EQ(main->get_overlayBackdrop()->alpha(), 1);
    main->removeFromOverlay(sheet);
    EXPECT_EQ(sheet->parent(), nullptr);
    EXPECT_TRUE(main->get_overlayBackdrop()->visible());
    app->advance(600);
    EXPECT_FALSE(main->get_overlayBackdrop()->visible());
}

} // namespace

namespace {

// Views reach the layers, dialogs and the wait mask only through the shell.
TEST_F(MainTest, ViewsReachTheLayersDialogsAndWaitMaskThroughTheShell) {
    using common::ui::Shell;
    // Shell is given no Main, so matching pointers show that it finds the instance the fixture
    // created.
    EXPECT_EQ(Shell::layer(Shell::topMostLayer).get(), main->topMostLayer.get());
    EXPECT_EQ(Shell::layer(Shell::overlay).get(), main->get_overlay().get());
    EXPECT_EQ(Shell::layer(Shell::contentAlignedOverlay).get(), main->get_contentAlignedOverlay().get());

    // Passing false leaves the spinner out while the mask and the text still appear.
    Shell::asyncMask(false, std::string("Wait"));
    EXPECT_TRUE(main->get_loadView().asyncMask()->visible());
    EXPECT_FALSE(main->get_loadView().spinner()->visible());
    EXPECT_EQ(main->get_loadView().asyncText()->text(), "Wait");
    Shell::noAsyncMask();
    EXPECT_FALSE(main->get_loadView().asyncMask()->visible());

    const auto dialog = box();
    Shell::addPopup(dialog, 2, true);
    // The same depth rule applies as for a direct Main::addPopup.
    EXPECT_DOUBLE_EQ(depthOf(dialog), Main::POPUP_DEPTH + 2);
    Shell::removePopup(dialog);
    EXPECT_EQ(dialog->parent(), nullptr);
    const auto sheet = box();
    Shell::addToOverlay(sheet, false);
    EXPECT_EQ(sheet->parent(), main->get_overlay().get());
    Shell::removeFromOverlay(sheet);
    EXPECT_EQ(sheet->parent(), nullptr);
}

} // namespace
