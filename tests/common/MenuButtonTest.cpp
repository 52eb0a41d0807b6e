/*
 * Drives a three-button menu with simulated mouse input and checks which reports reach the stage,
 * in which order and with which toggle state. The fixture turns each report into a short string,
 * so a whole gesture can be compared as one list. Tests clear the list between gestures, since
 * leaving a button also adds reports.
 */
#include "UiStage.h"

#include "common/ui/components/ButtonsMenu.h"
#include "common/ui/events/MenuButtonEvent.h"

using common::ui::components::ButtonsMenu;
using common::ui::events::MenuButtonEvent;

namespace {

struct MenuButtonTest : uitest::UiStage {
    std::shared_ptr<ButtonsMenu> menu = show(ButtonsMenu::create(45, 38), 10, 10);
    std::vector<std::string> reports;

    MenuButtonTest() {
        // Listening on the stage rather than on the buttons means a report counts only if it gets
        // that far.
        for (const char* type : {MenuButtonEvent::CLICK, MenuButtonEvent::MOUSE_DOWN, MenuButtonEvent::MOUSE_UP,
                                 MenuButtonEvent::MOUSE_OUT, MenuButtonEvent::RELEASE_OUTSIDE, MenuButtonEvent::ROLL_OUT})
            stage.addEventListener(type, [this](platform::Event& e) {
                // The cast holds because the listener is registered only for the MenuButtonEvent
                // types listed above.
                auto& m = static_cast<MenuButtonEvent&>(e);
                reports.push_back(m.type() + " " + m.buttonID + (m.toggled ? " on" : ""));
            });
    }
};

} // namespace

TEST_F(MenuButtonTest, SixReportsToggleAndDisabled) {
    auto copy = menu->addButton("copy", "assets:icon_copy", false, true);
    auto paste = menu->addButton("paste", "assets:icon_close");
    auto cut = menu->addButton("cut", "assets:icon_close", true);
    EXPECT_EQ(copy->x(), 0);
    EXPECT_EQ(paste->x(), 45);
    EXPECT_EQ(cut->x(), 90);

    // The menu starts at x = 10 and buttons are 45 wide, so x = 30 hits copy, 70 hits paste and
    // 115 hits cut. The state flips before the click is reported, hence "on" already in the first
    // click.
    input.click(30, 30);
    input.click(30, 30);
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "menu_button_mouse_down copy", "menu_button_mouse_up copy", "menu_button_click copy on",
                           "menu_button_mouse_down copy", "menu_button_mouse_up copy", "menu_button_click copy"}));
    ASSERT_EQ(copy->filterList().size(), 1u);
    reports.clear();
    // Press inside, release outside: the release is reported as such, with neither a mouse-up nor
    // a click.
    input.mouseDown(30, 30);
    input.mouseMove(300, 250);
    input.mouseUp(300, 250);
    EXPECT_EQ(reports, (std::vector<std::string>{"menu_button_mouse_down copy", "menu_button_mouse_out copy",
                                                 "menu_button_roll_out copy", "menu_button_release_outside copy"}));

    reports.clear();
    paste->set_toggled(true);
    input.click(70, 30); // not toggle-able: reports what the owner set
    EXPECT_EQ(reports.back(), "menu_button_click paste on");
    EXPECT_TRUE(paste->get_toggled());

    input.mouseMove(115, 30); // leaving paste reports its out and roll-out
    reports.clear();
    input.click(115, 30);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(cut->get_disabled());
    EXPECT_DOUBLE_EQ(cut->get_content()->alpha(), 0.5);
    // Enabling takes effect at once, with the pointer still over the button.
    cut->set_disabled(false);
    input.click(115, 30);
    EXPECT_EQ(reports.back(), "menu_button_click cut");
}
