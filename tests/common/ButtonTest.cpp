/*
 * Tests a Button that is clicked by an action key as well as by the mouse. The key is heard
 * through a second sprite registered as a focus receiver, and the click follows after a delay, so
 * the tests move the clock forward by hand.
 */
#include "UiStage.h"

#include "common/ui/components/Button.h"
#include "platform/MouseEvent.h"

#include <SDL_keycode.h>

using common::ui::components::Button;

namespace {

struct ButtonTest : uitest::UiStage {
    std::shared_ptr<Button> button = show(Button::create("Go", 80, 30, 0x336699, 0x99CCFF), 10, 10);
    std::shared_ptr<platform::Sprite> owner = show(uitest::block(50, 50), 200, 100);
    int clicks = 0;

    ButtonTest() {
        owner->addChild(uitest::block(10, 10));
        button->setActionKey(SDLK_RETURN);
        button->addFocusReceiver(owner);
        button->addEventListener(platform::MouseEvent::CLICK, [this] { ++clicks; });
        // Clicking the owner gives it the keyboard; without this the key presses would not reach
        // the button.
        input.click(202, 102);
    }
};

} // namespace

TEST_F(ButtonTest, EachKeyPressClicksAfterItsOwnDelay) {
    input.keyDown(SDLK_RETURN);
    input.keyDown(SDLK_RETURN);
    input.keyDown(SDLK_RETURN);
    // After 100 nothing has fired, and at 150 all three have, so presses are neither merged nor do
    // they restart the delay.
    app->advance(100);
    EXPECT_EQ(clicks, 0);
    app->advance(50);
    EXPECT_EQ(clicks, 3);
    input.keyDown(SDLK_RETURN);
    app->advance(150);
    EXPECT_EQ(clicks, 4);
}

TEST_F(ButtonTest, DisposedButtonNeverClicksLater) {
    input.keyDown(SDLK_RETURN);
    // Disposal has to drop the click already waiting and also stop listening for the key, so a
    // second press follows it.
    button->dispose();
    app->advance(200);
    input.keyDown(SDLK_RETURN);
    app->advance(200);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->numChildren(), 0);
}

TEST_F(ButtonTest, HoverAndNullLabel) {
    input.mouseMove(15, 15);
    EXPECT_EQ(rgb(frame("plain-button"), 20, 20), 0x99CCFFu);
    input.mouseMove(300, 250);
    EXPECT_EQ(rgb(frame(), 20, 20), 0x336699u);
    EXPECT_FALSE(button->set_label(std::nullopt));
    EXPECT_FALSE(button->get_label());
}
