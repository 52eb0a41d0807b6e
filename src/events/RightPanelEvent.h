#pragma once

#include "platform/Event.h"

#include <any>
#include <memory>

namespace events {

// A pick or change from the right panel, or a name typed on the pitch, on its way up to the editor. `data` holds
// what the type needs (a record, a number, a flag) and starts empty.
class RightPanelEvent : public platform::Event {
public:
    static constexpr const char* CHANGE_PLAYER_NAME = "events.rightpanel.change_player_name";
    // A colour dot committed a colour; the target is the dot, which carries its type and colour.
    static constexpr const char* CHANGE_OBJECT_COLOR = "events.rightpanel.change_object_color";

    explicit RightPanelEvent(std::string type, bool bubbles = true, bool cancelable = true)
        : Event(std::move(type), bubbles, cancelable) {}
    std::unique_ptr<platform::Event> clone() const override { return std::make_unique<RightPanelEvent>(*this); }

    std::any data;
};

} // namespace events
