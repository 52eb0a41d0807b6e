#pragma once

#include "platform/Event.h"

#include <string>

namespace common::ui::events {

// A click on an image button, with the button's identifier; bubbles and is cancelable.
class ImageButtonEvent : public platform::Event {
public:
    static constexpr const char* CLICK = "image_button_click";
    ImageButtonEvent(std::string type, std::string buttonID)
        : Event(std::move(type), true, true), buttonID(std::move(buttonID)) {}
    std::string buttonID;
};

} // namespace common::ui::events
