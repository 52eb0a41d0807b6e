/*
 * Defines the event a timer dispatches, with one type string for a tick and one for the end of a
 * counted run, plus a clone that keeps the derived type.
 */
#pragma once

#include "platform/Event.h"

namespace platform {

class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    explicit TimerEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<TimerEvent>(*this); }
    std::string toString() const override { return formatToString("TimerEvent"); }
};

} // namespace platform
