/*
 * Carries a text with an event, for typed input or an activated link; clone copies the whole
 * object, so the text goes along with it.
 */
#pragma once

#include "platform/Event.h"

namespace platform {

class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";
    static constexpr const char* LINK = "link";

    explicit TextEvent(std::string type, bool bubbles = false, bool cancelable = false, std::string text = {})
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<TextEvent>(*this); }
    std::string toString() const override { return formatToString("TextEvent", "text=\"" + text + "\""); }

    std::string text;
};

} // namespace platform
