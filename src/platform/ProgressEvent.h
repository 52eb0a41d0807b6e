/*
 * Adds two byte counts to the base event; clone copies through the derived type, so a copy held as
 * Event keeps both.
 */
#pragma once

#include "platform/Event.h"

#include <cstdint>

namespace platform {

class ProgressEvent : public Event {
public:
    static constexpr const char* PROGRESS = "progress";

    explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false, uint64_t loaded = 0,
                           uint64_t total = 0)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded(loaded), bytesTotal(total) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<ProgressEvent>(*this); }
    std::string toString() const override {
        return formatToString("ProgressEvent",
                              "bytesLoaded=" + std::to_string(bytesLoaded) + " bytesTotal=" + std::to_string(bytesTotal));
    }

    // Both counts default to 0 and are not checked against each other, so test bytesTotal before
    // dividing by it.
    uint64_t bytesLoaded;
    uint64_t bytesTotal;
};

} // namespace platform
