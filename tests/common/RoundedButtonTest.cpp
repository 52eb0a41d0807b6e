/*
 * Checks the looks, size, keyboard clicks and teardown of RoundedButton. Looks are probed as
 * single pixels of a rendered frame, the rest through listeners and public fields. Action keys
 * work only while the input focus is in a registered receiver, and the click they cause is sent on
 * the next frame, so these tests run frames by hand. The input focus is shared between buttons and
 * must be reset between passes.
 */
#include "UiStage.h"

#include "common/ui/components/RoundedButton.h"
#include "platform/MouseEvent.h"

#include <SDL_keycode.h>

using common::keyboard::XFocusManager;
using common::ui::components::RoundedButton;

namespace {

// Buttons are drawn on a mid-grey stage so that white and transparent looks can be told apart.
struct RoundedButtonTest : uitest::UiStage {
    RoundedButtonTest() { stage.setColor(0x808080); }
};

} // namespace

TEST_F(RoundedButtonTest, StyleTableNormalHoverDisabled) {
    struct Case {
        const char* style;
        std::uint32_t normal, hover, disabled; // the fill probed inside the pill, left of the caption
    };
    // For "outline" and "GREY_outline" the stage grey shows through, so 0x808080 means nothing is
    // painted at the probed spot. Hovering "outline" lightens that grey by 12 per channel, to
    // 0x8C8C8C.
    const std::vector<Case> cases = {
        {"primary", 0x02A9F4, 0x50B3FF, 0x999999},
        {"GOLDEN", 0xFFB92B, 0xFFB92B, 0x999999},
        {"BLACK_ON_WHITE", 0xFFFFFF, 0xCCCCCC, 0x999999},
        {"BLACK_OUTLINE", 0xFFFFFF, 0xCCCCCC, 0x999999},
        {"outline", 0x808080, 0x8C8C8C, 0x808080},
        {"GREY_outline", 0x808080, 0x808080, 0x808080},
        {"GREY_OUTLINE", 0x808080, 0x808080, 0x808080}, // the constant's name is no style word
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto button = show(RoundedButton::create("OK", 120, 30, c.style), 20, 20);
        const int px = 20 + 20, py = 20 + 15;
        // The table holds plain RGB, so full alpha is added before comparing.
        EXPECT_TRUE(platform::colorMatches(frame(std::string("button-") + c.style).at(px, py), 0xFF000000 | c.normal, 2));
        input.mouseMove(px, py);
        EXPECT_TRUE(platform::colorMatches(frame().at(px, py), 0xFF000000 | c.hover, 2));
        // Disabled while the pointer is still over it: the disabled look has to win over the hover
        // look at once.
        button->set_disabled(true);
        EXPECT_TRUE(platform::colorMatches(frame().at(px, py), 0xFF000000 | c.disabled, 2));
        input.mouseMove(300, 280);
        input.mouseMove(px, py); // hovering a disabled button changes nothing
        EXPECT_TRUE(platform::colorMatches(frame().at(px, py), 0xFF000000 | c.disabled, 2));
        // The pointer leaves before the button goes, so the next style starts without hover.
        input.mouseMove(300, 280);
        stage.removeChild(button);
    }
}

TEST_F(RoundedButtonTest, WidthFollowsTheFirstCaptionOnly) {
    auto button = RoundedButton::create("Save");
    // Created without a width, the button takes the caption's width plus 6 and keeps that value as
    // its nominal width.
    EXPECT_DOUBLE_EQ(button->width(), button->_textField->width() + 6);
    const double width = button->width();
    button->set_label("A much longer caption");
    EXPECT_DOUBLE_EQ(button->width(), width);
    EXPECT_DOUBLE_EQ(button->height(), 30);
    // The caption is centred on the nominal width, whatever it measures.
    EXPECT_NEAR(button->_textField->x(), (width - button->_textField->width()) / 2, 1e-9);
}

TEST_F(RoundedButtonTest, ActionKeysClickOnceOnTheNextFrameWhileFocused) {
    auto button = show(RoundedButton::create("OK", 100, 30), 10, 10);
    auto owner = show(uitest::block(100, 100), 200, 100);
    auto inner = uitest::block(20, 20);
    owner->addChild(inner);
    button->setActionKey(SDLK_RETURN);
    button->addFocusReceiver(owner);
    int clicks = 0;
    button->addEventListener(platform::MouseEvent::CLICK, [&] { ++clicks; });

    input.keyDown(SDLK_RETURN); // the focus is elsewhere
    app->runFrames(1);
    EXPECT_EQ(clicks, 0);

    // The click lands on the receiver's child, so focus anywhere inside the receiver is enough.
    input.click(205, 105); // inside the receiver: it takes the focus
    // The disabled state does not stop action keys: the click below still arrives.
    button->set_disabled(true);
    input.keyDown(SDLK_RETURN);
    // Two presses within one frame are merged into one click, and SDLK_a is not an action key.
    input.keyDown(SDLK_RETURN);
    input.keyDown(SDLK_a);
    EXPECT_EQ(clicks, 0);
    app->runFrames(1);
    EXPECT_EQ(clicks, 1);
    // The pending click is used up, so further frames send nothing.
    app->runFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoundedButtonTest, RemovalDestroysUnlessAskedNotTo) {
    auto owner = show(uitest::block(50, 50), 200, 100);
    owner->addChild(uitest::block(10, 10));
    for (const bool destroyOnRemove : {true, false}) {
        SCOPED_TRACE(destroyOnRemove);
        // The focus outlives the loop pass; left on the previous receiver, it would blur what this
        // pass proves.
        XFocusManager::setCurrentInputFocus(nullptr);
        auto button = show(RoundedButton::create("OK", 100, 30, "primary", {}, {}, destroyOnRemove), 10, 10);
        button->setActionKey(SDLK_RETURN);
        button->addFocusReceiver(owner);
        int clicks = 0;
        button->addEventListener(platform::MouseEvent::CLICK, [&] { ++clicks; });
        stage.removeChild(button);
        // Going back on the stage does not revive a destroyed button: neither the key nor the
        // hover works any more.
        stage.addChild(button);
        input.click(202, 102);
        input.keyDown(SDLK_RETURN);
        app->runFrames(1);
        EXPECT_EQ(clicks, destroyOnRemove ? 0 : 1);
        input.mouseMove(40, 25);
        EXPECT_EQ(button->_bgHover->visible(), !destroyOnRemove);
        input.mouseMove(300, 280);
        // In the first pass this is the second destruction of the same button, so destroy() has to
        // cope with being called twice.
        button->destroy();
        stage.removeChild(button);
    }
}
