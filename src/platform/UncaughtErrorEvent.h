#pragma once

#include "platform/Event.h"

#include <exception>
#include <string>

namespace platform {

// An error caught at one of the main loop's entry points.
struct UncaughtError {
    std::exception_ptr exception;
    std::string message;
    // "\nCalled from f (file line n)" per frame, innermost first.
    std::string stack;
};

class UncaughtErrorEvent : public Event {
public:
    static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";

    explicit UncaughtErrorEvent(UncaughtError error, std::string type = UNCAUGHT_ERROR, bool bubbles = false,
                                bool cancelable = true)
        : Event(std::move(type), bubbles, cancelable), error(std::move(error)) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<UncaughtErrorEvent>(*this); }
    std::string toString() const override { return formatToString("UncaughtErrorEvent", "text=\"" + error.message + "\""); }

    UncaughtError error;
};

} // namespace platform
