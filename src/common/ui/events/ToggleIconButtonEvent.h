#pragma once

#include "platform/Event.h"

#include <string>

namespace common::ui::events {

// A click on an icon toggle button, with the button's identifier; bubbles and is cancelable.
class ToggleIconButtonEvent : public platform::Event {
public:
    static constexpr const char* CLICK = "toggle_icon_button_click";
    ToggleIconButtonEvent(std::string type, std::string buttonID)
        : Event(std::move(type), true, true), buttonID(std::move(buttonID)) {}
    std::string buttonID;
};

} // namespace common::ui::events
