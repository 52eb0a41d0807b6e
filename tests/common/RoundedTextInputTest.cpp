/*
 * Checks RoundedTextInput from its geometry to its behaviour under focus, typing, pasting and
 * disposal. Input goes through the simulated keyboard and mouse, and the fixture counts the
 * complete, cancel and change events of the fields it shows. A focused field holds two shared
 * things, the hub's input focus and one count in XFocusManager::lockFocusCount, and must give both
 * back when it loses focus, leaves the stage or is disposed. Much of the file follows these two
 * through the different ways a field can go away.
 */
#include "UiStage.h"

#include "common/ui/components/form/RoundedTextInput.h"
#include "platform/Clipboard.h"
#include "platform/InputEvent.h"
#include "platform/Stage.h"

#include <SDL_keycode.h>

using common::keyboard::XFocusManager;
using common::ui::components::form::RoundedTextInput;
using common::ui::components::form::RoundedTextInputCompact;

namespace {

struct RoundedTextInputTest : uitest::UiStage {
    std::map<std::string, int> counts;

    // The counts are shared by all fields shown in a test. They are keyed by event type, so tests
    // read them as counts["change"] and the like.
    std::shared_ptr<RoundedTextInput> shown(std::shared_ptr<RoundedTextInput> box, double y = 10) {
        for (const char* type : {platform::Event::COMPLETE, platform::Event::CANCEL, platform::Event::CHANGE})
            box->addEventListener(type, [this, type] { ++counts[type]; });
        return show(std::move(box), 10, y);
    }
    // Goes straight to the stage focus, without a mouse click and its side effects.
    void focusOn(const RoundedTextInput& field) { stage.setFocus(field.textField()); }
};

TEST_F(RoundedTextInputTest, NominalSizeAndTextGeometryWithAndWithoutAnIcon) {
    auto plain = RoundedTextInput::create();
    EXPECT_DOUBLE_EQ(plain->width(), 300);
    EXPECT_DOUBLE_EQ(plain->height(), 35);
    EXPECT_DOUBLE_EQ(plain->textField()->x(), 5);
    EXPECT_DOUBLE_EQ(plain->textField()->width(), 280);
    // 300 - 35 / 2 = 282.5, and the button is a third of the height wide.
    EXPECT_NEAR(plain->cancelButton()->x(), 282.5, 1e-9);
    EXPECT_NEAR(plain->cancelButton()->width(), 35.0 / 3, 1e-9);

    auto withIcon = RoundedTextInput::create(300, 35, "left", std::string("assets/img/left_arrow.png"));
    ASSERT_TRUE(withIcon->icon());
    const double iconWidth = withIcon->icon()->width();
    EXPECT_GT(iconWidth, 0);
    // The icon starts at 10 and has 10 after it, so the text begins at 20 + iconWidth. Its right
    // edge stays at 20 + 260 = 280, however wide the icon is.
    EXPECT_DOUBLE_EQ(withIcon->textField()->x(), 20 + iconWidth);
    EXPECT_DOUBLE_EQ(withIcon->textField()->width(), 260 - iconWidth);
    EXPECT_DOUBLE_EQ(withIcon->hintTextInput()->x(), withIcon->textField()->x());
    EXPECT_DOUBLE_EQ(withIcon->icon()->x(), 10);
    // A symbol name instead of an image path gives an icon that is a Sprite.
    auto symbol = RoundedTextInput::create(300, 35, "left", std::string("profile:eye.svg"));
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::Sprite>(symbol->icon()));
}

TEST_F(RoundedTextInputTest, PastedLineBreaksBecomeSpacesButALoneCarriageReturnStays) {
    auto box = shown(RoundedTextInput::create());
    focusOn(*box);
    // A carriage return followed by a line feed becomes one space, not two.
    for (auto [pasted, expected] : std::vector<std::pair<std::string, std::string>>{
             {"one\r\ntwo", "one two"}, {"one\ntwo", "one two"}, {"one\rtwo", "one\rtwo"}}) {
        // Emptied each time, so that the value holds nothing but the current paste.
        box->set_value("");
        platform::Clipboard::setText(pasted);
        input.keyDown(SDLK_v, platform::Mod::Ctrl);
        EXPECT_EQ(box->get_value(), expected) << pasted;
    }
}

TEST_F(RoundedTextInputTest, RightToLeftTextTurnsRightAlignedAndBackToLeft) {
    auto box = shown(RoundedTextInput::create(300, 35, "center"));
    focusOn(*box);
    input.typeText("שלום");
    // The alignment is put on the characters; the default format keeps the word given at creation.
    EXPECT_EQ(box->textField()->getTextFormat(0, 1).align, "right");
    box->textField()->setText("hello");
    // Called by hand because the text was set by code and not typed. The result is "left", not the
    // "center" the field was created with.
    box->textInputChange();
    EXPECT_EQ(box->textField()->getTextFormat(0, 1).align, "left");
    EXPECT_EQ(box->textField()->defaultTextFormat().align, "center");
    // Merging the normal format into the default one must change nothing, which shows that
    // right-to-left handling left the default alone.
    EXPECT_EQ(box->textField()->defaultTextFormat(), [&] {
        auto merged = box->textField()->defaultTextFormat();
        merged.merge(box->normalTextFormat());
        return merged;
    }());
}

TEST_F(RoundedTextInputTest, FocusShowsTheFrameTakesInputFocusAndLocksUntilItLeaves) {
    auto box = shown(RoundedTextInput::create());
    auto other = shown(RoundedTextInput::create(), 60);
    box->set_placeholder("Name");
    input.click(50, 27);
    EXPECT_TRUE(box->get_activated());
    EXPECT_FALSE(box->hintTextInput()->visible());
    EXPECT_EQ(hub.get_currentInputFocus(), box->textField());
    EXPECT_EQ(XFocusManager::lockFocusCount, 1);
    EXPECT_EQ(box->cancelButton()->get_color(), RoundedTextInput::TINT_ACTIVE);

    // The first field must let go while the second takes over. A lock that was not returned here
    // would show up as a count above 0 once the focus is cleared below.
    input.click(50, 77); // focus moves to the other field
    EXPECT_FALSE(box->get_activated());
    EXPECT_TRUE(box->hintTextInput()->visible());
    EXPECT_TRUE(other->get_activated());
    EXPECT_EQ(hub.get_currentInputFocus(), other->textField());
    EXPECT_EQ(box->cancelButton()->get_color(), RoundedTextInput::TINT_REST);

    stage.setFocus(static_cast<platform::InteractiveObject*>(nullptr));
    EXPECT_EQ(XFocusManager::lockFocusCount, 0);
    // A read-only field can have the stage focus, but it neither activates nor takes a lock.
    box->set_editable(false);
    focusOn(*box);
    EXPECT_FALSE(box->get_activated());
    EXPECT_EQ(XFocusManager::lockFocusCount, 0);
}

TEST_F(RoundedTextInputTest, EnterCompletesClearButtonCancelsAndValueWritesSendNoChange) {
    auto box = shown(RoundedTextInput::create());
    box->set_cancelable(true);
    box->set_value("");
    // The clear button of an empty field is hidden through its alpha only, so it can still be
    // clicked.
    EXPECT_DOUBLE_EQ(box->cancelButton()->alpha(), 0);
    EXPECT_TRUE(box->hintTextInput()->visible());
    focusOn(*box);
    input.typeText("a");
    input.typeText("b");
    // One change per typed character. The count is still 2 at the end, so neither clearing by the
    // button nor set_value() adds to it.
    EXPECT_EQ(counts["change"], 2);
    input.keyDown(SDLK_RETURN);
    input.keyDown(SDLK_RETURN);
    EXPECT_EQ(counts["complete"], 2);
    EXPECT_DOUBLE_EQ(box->cancelButton()->alpha(), 1);
    EXPECT_TRUE(box->cancelButton()->useHandCursor());
    // The centre is converted to stage coordinates, since clicks are given in those.
    const auto button = box->cancelButton()->localToGlobal({box->cancelButton()->width() / 2, box->cancelButton()->height() / 2});
    input.click(button.x, button.y);
    EXPECT_EQ(box->get_value(), "");
    EXPECT_EQ(counts["cancel"], 1);
    input.click(button.x, button.y); // shown but empty: invisible, still cancels
    EXPECT_EQ(counts["cancel"], 2);
    box->set_value("x");
    EXPECT_EQ(counts["change"], 2);
}

TEST_F(RoundedTextInputTest, ClearButtonAndEyeNarrowTheTextFromTheSameBase) {
    auto box = RoundedTextInput::create();
    box->set_cancelable(true);
    EXPECT_DOUBLE_EQ(box->textField()->width(), 280 - box->cancelButton()->width());
    box->set_password(true);
    // The eye replaces the clear button in the sum: each width is subtracted from 280 and never
    // from the already narrowed field.
    EXPECT_DOUBLE_EQ(box->textField()->width(), 280 - box->showHidePasswordButton()->width());
    EXPECT_TRUE(box->textField()->displayAsPassword());
    // Both buttons share one place at the right edge.
    EXPECT_DOUBLE_EQ(box->cancelButton()->x(), box->showHidePasswordButton()->x());
    box->set_password(false);
    // Back to the full base width, although the field is still cancelable.
    EXPECT_DOUBLE_EQ(box->textField()->width(), 280);
}

TEST_F(RoundedTextInputTest, MultilineSwitchKeepsTextAndRecentres) {
    auto box = RoundedTextInput::create();
    box->set_placeholder("hint");
    box->set_value("text");
    // Read before the switch, as the single-line y is computed for centring while multi-line text
    // starts at a fixed 5.
    const double singleY = box->textField()->y();
    box->set_multiline(true);
    EXPECT_DOUBLE_EQ(box->textField()->y(), 5);
    EXPECT_DOUBLE_EQ(box->hintTextInput()->y(), 5);
    EXPECT_TRUE(box->textField()->wordWrap());
    box->set_multiline(false);
    EXPECT_DOUBLE_EQ(box->textField()->y(), singleY);
    EXPECT_EQ(box->get_value(), "text");
    EXPECT_EQ(box->get_placeholder(), "hint");
}

TEST_F(RoundedTextInputTest, FocusLockIsFreedWhenAFocusedInputGoesAway) {
    // Removed from the stage by its own "complete" handler.
    auto box = shown(RoundedTextInput::create());
    // The field leaves the stage while its own event is still being handled, so cleanup has to
    // work from inside that call. Captured by value, box would own itself through its listener.
    box->addEventListener(platform::Event::COMPLETE, [&] { stage.removeChild(box); });
    focusOn(*box);
    EXPECT_EQ(XFocusManager::lockFocusCount, 1);
    input.keyDown(SDLK_RETURN);
    EXPECT_EQ(XFocusManager::lockFocusCount, 0);
    EXPECT_FALSE(box->get_activated());
    EXPECT_EQ(hub.get_currentInputFocus(), nullptr) << "nothing held the focus before";

    // Disposed by an owner that built it with autoDispose false.
    auto owned = shown(RoundedTextInput::create(300, 35, "left", std::nullopt, 2, false));
    focusOn(*owned);
    EXPECT_EQ(XFocusManager::lockFocusCount, 1);
    // The field is still on the stage here, so dispose() alone has to return the lock, the input
    // focus and the stage focus.
    owned->dispose();
    EXPECT_EQ(XFocusManager::lockFocusCount, 0);
    EXPECT_FALSE(owned->get_activated());
    EXPECT_EQ(hub.get_currentInputFocus(), nullptr) << "nothing held the focus before";
    EXPECT_EQ(stage.focus(), nullptr) << "typing no longer reaches the disposed field";
}

// What held the input focus before a focused input gets it back when the input goes; nothing disposed keeps it.
TEST_F(RoundedTextInputTest, ADisposedInputGivesTheFocusBackToWhatHeldItBefore) {
    // Stands for any object that had the input focus before the field took it.
    const auto holder = platform::Sprite::create();
    stage.addChild(holder);
    for (const bool heldBefore : {false, true}) {
        SCOPED_TRACE(heldBefore ? "held before" : "nothing held it");
        hub.set_currentInputFocus(heldBefore ? holder : nullptr);
        auto owned = shown(RoundedTextInput::create(300, 35, "left", std::nullopt, 2, false));
        focusOn(*owned);
        // Stops the test if the field never took the focus, since the checks after dispose() would
        // then prove nothing.
        ASSERT_EQ(hub.get_currentInputFocus(), owned->textField());
        owned->dispose();
        EXPECT_EQ(hub.get_currentInputFocus(), heldBefore ? holder : nullptr);
        EXPECT_NE(stage.focus(), owned->textField().get());
        // With autoDispose false the owner tidies up, so the next pass starts without the old
        // field.
        stage.removeChild(owned);
    }
}

TEST_F(RoundedTextInputTest, CompactUsesTheSmallerFont) {
    auto compact = RoundedTextInputCompact::create();
    // Read from the default format, so the size applies before any text is entered.
    EXPECT_EQ(compact->textField()->defaultTextFormat().size, 12);
    EXPECT_EQ(RoundedTextInput::create()->textField()->defaultTextFormat().size, 14);
}

} // namespace
