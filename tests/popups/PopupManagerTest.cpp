/*
 * Checks where dialogs are placed, how they stack over the shared mask, and who gets clicks, keys
 * and notices while they are open. Placement is tested on a bare PopupContainer; the rest goes
 * through the manager, the overlay and the fake clock of the stage fixture. After each step of the
 * stacking test, expectInvariant() compares the manager's current dialog and the mask's depth with
 * the top of the stack.
 */
#include "managers/PopupManager.h"

#include "PopupStage.h"
#include "common/ui/components/ToolTip.h"
#include "notifications/NoticeBoard.h"
#include "popups/alerts/Alert.h"
#include "platform/MouseEvent.h"

using managers::PopupContainer;
using popups::Popup;

namespace {

// Anchors that are left empty do not take part in the placement; x and y are the expected position
// of a 400 × 300 dialog in 1080 × 670.
struct PlacementCase {
    std::optional<double> left, right, top, bottom;
    double x, y;
};

TEST(PopupContainerTest, PlacesByAnchorsOrCentredWithoutRounding) {
    testsupport::useBuildFonts();
    // Without anchors the dialog is centred: (1080 - 400) / 2 = 340 and (670 - 300) / 2 = 185.
    // Right 10 gives 1080 - 400 - 10 = 670, and bottom 20 gives 670 - 300 - 20 = 350. Left wins
    // over right and top over bottom, and a negative anchor is used as it is.
    const std::vector<PlacementCase> cases = {
        {{}, {}, {}, {}, 340, 185},
        {{}, 10, {}, 20, 670, 350},
        {0, 10, {}, {}, 0, 185},
        {{}, {}, 5, 7, 340, 5},
        {-20, {}, {}, {}, -20, 185},
    };
    for (const auto& c : cases) {
        auto popup = Popup::create(400, 300, {.shadow = false});
        popup->left = c.left;
        popup->right = c.right;
        popup->top = c.top;
        popup->bottom = c.bottom;
        auto container = PopupContainer::create(popup);
        container->resize(1080, 670);
        EXPECT_DOUBLE_EQ(popup->x(), c.x);
        EXPECT_DOUBLE_EQ(popup->y(), c.y);
    }
    // An odd width leaves a half pixel, (1080 - 401) / 2 = 339.5, which must not be rounded.
    auto odd = Popup::create(401, 301, {.shadow = false});
    auto container = PopupContainer::create(odd);
    container->resize(1080, 671);
    EXPECT_DOUBLE_EQ(odd->x(), 339.5);
    EXPECT_DOUBLE_EQ(odd->y(), 185);
    // Both sizes become 0, so x is (0 - 401) / 2 = -200.5.
    container->resize(std::nullopt, std::nullopt);
    EXPECT_DOUBLE_EQ(odd->x(), -200.5) << "a missing size counts as 0";
}

struct PopupManagerTest : popuptest::PopupStage {
    std::shared_ptr<Popup> dialog(unsigned w = 400, unsigned h = 300) { return Popup::create(w, h); }
    // The stack's invariant after every call.
    void expectInvariant() {
        const auto& stack = popups().get_popupStack();
        // With no dialog open the mask's depth is not checked, because it may still be fading out.
        if (stack.empty()) {
            EXPECT_EQ(popups().currentPopup(), nullptr);
            return;
        }
        EXPECT_EQ(popups().currentPopup(), stack.back()->getPopup());
        EXPECT_DOUBLE_EQ(maskDepth(), depthOf(stack.back()) - 1) << "the mask lies directly beneath the top";
    }
    // Gives -1 for a dialog that is not on the stack, which no expected depth equals.
    double depthOfDialog(const std::shared_ptr<Popup>& popup) {
        for (const auto& layer : popups().get_popupStack())
            if (layer->getPopup() == popup) return depthOf(layer);
        return -1;
    }
};

TEST_F(PopupManagerTest, DepthsMaskAndCurrentDialogThroughOpensAndClosesInEveryOrder) {
    const auto a = dialog(), b = dialog(), c = dialog();
    popups().showPopup(a);
    expectInvariant();
    // Dialogs take every second depth, 1002, 1004, 1006, which leaves the odd one below each of
    // them free for the mask.
    EXPECT_DOUBLE_EQ(depthOfDialog(a), 1002);
    EXPECT_DOUBLE_EQ(maskDepth(), 1001);
    popups().showPopup(b, true);
    popups().showPopup(c);
    expectInvariant();
    EXPECT_DOUBLE_EQ(depthOfDialog(c), 1006);
    // The bottom one goes while two remain: the others keep their depths and a new one goes above the top.
    popups().closePopup(a);
    expectInvariant();
    EXPECT_EQ(popups().currentPopup(), c);
    EXPECT_DOUBLE_EQ(depthOfDialog(b), 1004);
    const auto d = dialog();
    popups().showPopup(d);
    expectInvariant();
    // The new depth is the top's 1006 plus 2. Counting the dialogs instead would give 1006 again,
    // because only three are open.
    EXPECT_DOUBLE_EQ(depthOfDialog(d), 1008);
    // The middle one, then the top one without naming it.
    popups().closePopup(c);
    expectInvariant();
    EXPECT_EQ(popups().currentPopup(), d);
    popups().closePopup();
    expectInvariant();
    EXPECT_EQ(popups().currentPopup(), b);
    EXPECT_DOUBLE_EQ(maskDepth(), 1003);
    EXPECT_TRUE(main->get_overlay()->asyncMask()->visible());
    popups().closePopup(b);
    expectInvariant();
    // 40 frames of 33 ms are 1320 ms of fake time, enough for the fade to finish.
    frames(40);
    EXPECT_FALSE(main->get_overlay()->asyncMask()->visible()) << "the mask fades out with the last dialog";
}

TEST_F(PopupManagerTest, UnknownAndEmptyClosesChangeNothing) {
    const auto shown = dialog(), stranger = dialog();
    popups().closePopup();
    expectInvariant();
    popups().showPopup(shown);
    popups().closePopup(stranger);
    // The count is 1 although two closes had no effect: closing with an empty stack does not write
    // this line.
    EXPECT_EQ(traced("closePopup(): Popup not found: Exiting."), 1u);
    EXPECT_EQ(popups().currentPopup(), shown);
    EXPECT_EQ(popups().get_popupStack().size(), 1u);
    popups().closePopup(shown);
    popups().closePopup(shown);
    EXPECT_EQ(traced("closePopup(): Popup not found: Exiting."), 2u);
}

TEST_F(PopupManagerTest, AClickBesideTheDialogReachesNothingAndAResizeReplacesEveryDialog) {
    int sceneClicks = 0;
    main->sceneLayer->addEventListener(platform::MouseEvent::CLICK, [&] { ++sceneClicks; });
    const auto low = dialog(400, 300), high = dialog(200, 100);
    // Anchored right, so x is 1080 - 200 = 880, while y stays centred.
    high->right = 0;
    popups().showPopup(low);
    popups().showPopup(high);
    frames(40);
    // This point lies outside both dialogs, so only the mask can keep the click from the scene.
    input.click(20, 20);
    app->runUntilIdle();
    EXPECT_EQ(sceneClicks, 0);
    EXPECT_DOUBLE_EQ(low->x(), 340);
    EXPECT_DOUBLE_EQ(high->x(), 880);
    // Half the size in both directions keeps the proportions, so the scene is only scaled and its
    // coordinates do not change.
    input.resize(540, 335);
    app->runUntilIdle();
    EXPECT_DOUBLE_EQ(low->x(), 340) << "the overlay keeps the scene's width";
    EXPECT_DOUBLE_EQ(low->y(), 185);
    // Now the scene grows taller: (1000 - 300) / 2 = 350 and (1000 - 100) / 2 = 450.
    input.resize(1080, 1000);
    app->runUntilIdle();
    EXPECT_DOUBLE_EQ(low->y(), 350);
    EXPECT_DOUBLE_EQ(high->y(), 450);
}

TEST_F(PopupManagerTest, ClosingADialogBelowKeepsTheInputFocusOnTheTop) {
    const auto lower = popups::alerts::Alert::create("Lower", "first");
    const auto upper = popups::alerts::Alert::create("Upper", "second");
    popups().showPopup(lower);
    popups().showPopup(upper);
    EXPECT_EQ(main->get_currentInputFocus(), upper);
    popups().closePopup(lower);
    EXPECT_EQ(main->get_currentInputFocus(), upper);
    // The lower alert is already closed, so the stack is empty once Escape has closed the upper
    // one.
    key(27);
    EXPECT_EQ(popups().currentPopup(), nullptr) << "Escape still reaches the top dialog";
}

TEST_F(PopupManagerTest, AWaitingNoticeGoesToTheNextDialogWithANoticeRow) {
    notifications::Notifications::initialize();
    notifications::Notifications::show("first");
    notifications::Notifications::show("Cloud: Syncing");
    // This dialog has no notice row, so the waiting notice must survive it and appear in the next
    // one.
    popups().showPopup(dialog());
    frames(3);
    const auto withRow = Popup::create(600, 400, {.title = "Open", .hasNotification = true});
    popups().showPopup(withRow);
    frames(3);
    EXPECT_EQ(withRow->get_notification()->get_caption(), "Cloud: Syncing");
    EXPECT_GT(withRow->get_notification()->alpha(), 0);
    EXPECT_TRUE(managers::PopupManager::topHasNoticeRow());
    popups().closePopup(withRow);
    // The plain dialog is still open and is the top again, so the answer follows the top and not
    // the whole stack.
    EXPECT_FALSE(managers::PopupManager::topHasNoticeRow());
}

} // namespace
