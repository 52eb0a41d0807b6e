#pragma once

#include "platform/EventDispatcher.h"

#include <string>
#include <vector>

namespace platform {

// Test recorder: attaches capture and bubble listeners and records "type@name phase=N" per delivery.
class EventLog : public Trackable {
public:
    // capture = false records only the target and bubbling phases.
    void attach(EventDispatcher& target, const std::string& name, const std::vector<std::string>& types,
                bool capture = true);
    // Uses the display object's name.
    void attach(class DisplayObject& target, const std::vector<std::string>& types, bool capture = true);

    const std::vector<std::string>& lines() const { return lines_; }
    // The lines joined by ", ".
    std::string text() const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

} // namespace platform
