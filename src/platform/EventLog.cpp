/*
 * Records event deliveries as text lines by registering its own listeners on the targets it is
 * given.
 */
#include "platform/EventLog.h"

#include "platform/DisplayObject.h"

namespace platform {

void EventLog::attach(EventDispatcher& target, const std::string& name, const std::vector<std::string>& types,
                      bool capture) {
    for (const auto& type : types) {
        for (bool phaseCapture : {true, false}) {
            if (phaseCapture && !capture) continue;
            auto record = [this, name](Event& e) {
                lines_.push_back(e.type() + "@" + name + " phase=" + std::to_string(static_cast<int>(e.eventPhase())));
            };
            // The identity is the log plus the type, so attaching again to the same target adds
            // nothing and the first name stays in use. The callback holds the log by raw pointer,
            // hence the lifetime() handed over with it.
            target.addEventListener(type, Listener({this, "EventLog:" + type}, record, lifetime()), phaseCapture);
        }
    }
}

void EventLog::attach(DisplayObject& target, const std::vector<std::string>& types, bool capture) {
    attach(target, target.name(), types, capture);
}

std::string EventLog::text() const {
    std::string out;
    for (const auto& l : lines_) {
        if (!out.empty()) out += ", ";
        out += l;
    }
    return out;
}

} // namespace platform
