#pragma once

#include "platform/Event.h"

#include <memory>
#include <string>

namespace popups::sessionPlanner::alerts {

// The answer to the missing-drills question: "yes" (go on without them) or "no". Raised on the alert; no bubbling.
class MissingDrillsEvent : public platform::Event {
public:
    static constexpr const char* ACTION = "missing-drills-event";

    MissingDrillsEvent(std::string type, std::string action)
        : platform::Event(std::move(type)), action(std::move(action)) {}
    std::unique_ptr<platform::Event> clone() const override { return std::make_unique<MissingDrillsEvent>(*this); }

    std::string action;
};

} // namespace popups::sessionPlanner::alerts
