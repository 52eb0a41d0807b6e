/*
 * Defines the event that carries a key press or release, with its key code, typed character and
 * modifier state.
 */
#pragma once

#include "platform/Event.h"

#include <cstdint>

namespace platform {

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    // Cancelable by default, unlike MouseEvent.
    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = true)
        : Event(std::move(type), bubbles, cancelable) {}

    // Copies the whole event, so fields added here are carried along without changing this method.
    std::unique_ptr<Event> clone() const override { return std::make_unique<KeyboardEvent>(*this); }
    std::string toString() const override {
        return formatToString("KeyboardEvent",
                              "keyCode=" + std::to_string(keyCode) + " charCode=" + std::to_string(charCode));
    }

    // See KeyCodes.h.
    uint32_t keyCode = 0;
    // The character typed; 13 for Enter, 0 for keys without a character.
    uint32_t charCode = 0;
    bool ctrlKey = false, shiftKey = false, altKey = false;
};

} // namespace platform
