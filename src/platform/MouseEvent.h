/*
 * Defines the event for mouse buttons, movement and the wheel. The type string tells which of
 * these happened, while one set of fields serves them all. A new event starts with zero positions,
 * no modifiers and no related object, so whoever creates it fills in what applies.
 */
#pragma once

#include "platform/Event.h"

namespace platform {

// A declaration is enough, since only a pointer to it is stored.
class InteractiveObject;

class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* RELEASE_OUTSIDE = "releaseOutside";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";

    // Bubbles by default but is not cancelable unless the caller asks for it.
    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<MouseEvent>(*this); }
    std::string toString() const override;

    double stageX = 0, stageY = 0;
    // Relative to the target; 0 for synthetic events.
    double localX = 0, localY = 0;
    bool ctrlKey = false, shiftKey = false, altKey = false, buttonDown = false;
    // Wheel notches x 3, positive away from the user; handlers may change it.
    int delta = 0;
    // Not owned, and null when unset; clone copies just the address.
    InteractiveObject* relatedObject = nullptr;
};

} // namespace platform
