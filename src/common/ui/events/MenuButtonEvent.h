#pragma once

#include "platform/Event.h"

#include <string>

namespace common::ui::events {

// A tool-bar button's report of a mouse action, with the button's id and, for clicks, its toggle state.
class MenuButtonEvent : public platform::Event {
public:
    static constexpr const char* CLICK = "menu_button_click";
    static constexpr const char* MOUSE_DOWN = "menu_button_mouse_down";
    static constexpr const char* MOUSE_UP = "menu_button_mouse_up";
    static constexpr const char* MOUSE_OUT = "menu_button_mouse_out";
    static constexpr const char* RELEASE_OUTSIDE = "menu_button_release_outside";
    static constexpr const char* ROLL_OUT = "menu_button_roll_out";

    MenuButtonEvent(std::string type, std::string buttonID, bool toggled = false)
        : Event(std::move(type), true, true), buttonID(std::move(buttonID)), toggled(toggled) {}

    std::string buttonID;
    bool toggled;
};

} // namespace common::ui::events
