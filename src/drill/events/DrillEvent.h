#pragma once

#include "platform/Event.h"

namespace drill::events {

// Sent on DrillData's dispatcher when a drill becomes current by loading (and by the editor after a rename on
// save). Listeners read DrillData::current().
class DrillEvent : public platform::Event {
public:
    static constexpr const char* DRILL_CHANGED = "drill_changed";

    explicit DrillEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable) {}
    std::unique_ptr<platform::Event> clone() const override { return std::make_unique<DrillEvent>(*this); }
    std::string toString() const override { return formatToString("DrillEvent"); }
};

} // namespace drill::events
