/*
 * Builds events, copies them for a fresh dispatch, prints them and overwrites their routing state
 * on behalf of the dispatcher.
 */
#include "platform/Event.h"

namespace platform {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

std::unique_ptr<Event> Event::clone() const { return std::make_unique<Event>(type_, bubbles_, cancelable_); }

std::string Event::toString() const { return formatToString("Event"); }

// A new "change" event gives [Event type="change" bubbles=false cancelable=false eventPhase=0];
// extra goes in before the closing bracket.
std::string Event::formatToString(const std::string& className, const std::string& extra) const {
    std::string s = "[" + className + " type=\"" + type_ + "\" bubbles=" + (bubbles_ ? "true" : "false") +
                    " cancelable=" + (cancelable_ ? "true" : "false") +
                    " eventPhase=" + std::to_string(static_cast<int>(phase_));
    if (!extra.empty()) s += " " + extra;
    return s + "]";
}

// defaultPrevented_ is left alone, so a preventDefault() made during a nested dispatch still
// counts for the outer one.
void Event::setRouting(const RoutingState& s) {
    target_ = s.target;
    currentTarget_ = s.currentTarget;
    phase_ = s.phase;
    propagationStopped_ = s.propagationStopped;
    immediateStopped_ = s.immediateStopped;
}

} // namespace platform
