/*
 * An event for failed input or output that carries a message and an error number besides the usual
 * event data.
 */
#pragma once

#include "platform/Event.h"

namespace platform {

class IoErrorEvent : public Event {
public:
    static constexpr const char* IO_ERROR = "ioError";

    explicit IoErrorEvent(std::string type, std::string text = {}, int errorId = 0, bool bubbles = false,
                          bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)), errorId(errorId) {}

    // Copies through the derived type, so a clone held as a plain Event keeps its text and
    // errorId.
    std::unique_ptr<Event> clone() const override { return std::make_unique<IoErrorEvent>(*this); }
    std::string toString() const override {
        return formatToString("IoErrorEvent", "text=\"" + text + "\" errorID=" + std::to_string(errorId));
    }

    std::string text;
    int errorId;
};

} // namespace platform
