#pragma once

#include "platform/Event.h"

#include <memory>
#include <string>

namespace popups::sessionPlanner {

// The session form's news for the create view: details or drills changed. Always bubbles and is cancelable.
class SessionPlannerEvent : public platform::Event {
public:
    static constexpr const char* LEFT_UI_CHANGE = "left-ui-change";
    static constexpr const char* DRILLS_CHANGE = "drills-change";

    explicit SessionPlannerEvent(std::string type) : Event(std::move(type), true, true) {}
    std::unique_ptr<platform::Event> clone() const override { return std::make_unique<SessionPlannerEvent>(*this); }
};

} // namespace popups::sessionPlanner
