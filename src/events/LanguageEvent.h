#pragma once

#include "platform/Event.h"

namespace events {

// Raised on the text catalogue once at the end of every language-list load.
class LanguageEvent : public platform::Event {
public:
    static constexpr const char* LANGUAGES_LOADED = "LE_LANGUAGES_LOADED";
    static constexpr const char* ERROR = "LE_ERROR";

    explicit LanguageEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<LanguageEvent>(*this); }
    std::string toString() const override { return formatToString("LanguageEvent"); }
};

} // namespace events
