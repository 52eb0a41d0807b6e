#pragma once

#include "platform/Event.h"

#include <memory>
#include <string>

namespace popups {

// A dialog's footer button was pressed: carries the button's action id. Raised on the dialog; does not bubble.
class PopupEvent : public platform::Event {
public:
    static constexpr const char* ACTION = "popup_action";

    PopupEvent(std::string type, std::string action) : Event(std::move(type)), action(std::move(action)) {}
    std::unique_ptr<platform::Event> clone() const override { return std::make_unique<PopupEvent>(*this); }

    std::string action;
};

} // namespace popups
