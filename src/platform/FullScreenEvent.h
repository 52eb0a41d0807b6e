/*
 * An event with one extra flag, fullScreen; it overrides clone and toString so that a copy made
 * through the Event base keeps the flag and the text form shows it.
 */
#pragma once

#include "platform/Event.h"

namespace platform {

class FullScreenEvent : public Event {
public:
    static constexpr const char* FULL_SCREEN = "fullScreen";

    explicit FullScreenEvent(std::string type, bool fullScreen = false, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), fullScreen(fullScreen) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<FullScreenEvent>(*this); }
    std::string toString() const override {
        return formatToString("FullScreenEvent", std::string("fullScreen=") + (fullScreen ? "true" : "false"));
    }

    bool fullScreen;
};

} // namespace platform
