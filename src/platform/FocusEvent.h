/*
 * Defines the event for focus changes, which bubbles and cannot be cancelled unless its creator
 * says otherwise.
 */
#pragma once

#include "platform/Event.h"

namespace platform {

class InteractiveObject;

class FocusEvent : public Event {
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    explicit FocusEvent(std::string type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<FocusEvent>(*this); }
    std::string toString() const override { return formatToString("FocusEvent"); }

    // Not owned, and null until set; clone() copies the pointer, not the object.
    InteractiveObject* relatedObject = nullptr;
};

} // namespace platform
