/*
 * Carries an event's fixed properties (type, bubbling, cancelability) together with the state of
 * its current dispatch. The dispatcher writes target, current target and phase as the event
 * travels; listeners read them and answer through the prevent and stop calls, whose flags the
 * dispatcher checks between listeners and between objects. Routing state can be saved and put back
 * as a unit, while the prevented flag and the dispatch depth stay outside it.
 */
#pragma once

#include <memory>
#include <string>

namespace platform {

class EventDispatcher;

// The numbers show up in formatToString and in EventLog's lines, so changing them changes that
// text.
enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

// An event object. Dispatching the same object again (without cloning) is allowed; the dispatcher saves and
// restores the routing state of an outer dispatch that is still running.
class Event {
public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* SELECT = "select";
    static constexpr const char* OPEN = "open";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* CLOSING = "closing";
    static constexpr const char* EXITING = "exiting";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    // Unlike clone(), a copy takes every field, including the routing state, the prevented flag
    // and the dispatch depth.
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventPhase eventPhase() const { return phase_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    // Null when there is no target or it is not a T. EventDispatcher is only declared here, so
    // code that uses this needs its full definition.
    template <class T> T* targetAs() const { return dynamic_cast<T*>(target_); }
    template <class T> T* currentTargetAs() const { return dynamic_cast<T*>(currentTarget_); }

    // Does nothing on an event that is not cancelable, so dispatchEvent then returns true whatever
    // the listeners do.
    void preventDefault() { if (cancelable_) defaultPrevented_ = true; }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    // The current object's remaining listeners still run; only the objects after it on the path
    // are skipped.
    void stopPropagation() { propagationStopped_ = true; }
    // Sets both flags: deliver() leaves the current list on the second and reports the first to
    // end the walk.
    void stopImmediatePropagation() { propagationStopped_ = immediateStopped_ = true; }
    bool isPropagationStopped() const { return propagationStopped_; }
    bool isImmediatePropagationStopped() const { return immediateStopped_; }

    // The base copy keeps type, bubbles and cancelable only.
    virtual std::unique_ptr<Event> clone() const;
    virtual std::string toString() const;

protected:
    // "[Name type=... bubbles=... cancelable=... eventPhase=N" + extra + "]".
    std::string formatToString(const std::string& className, const std::string& extra = {}) const;

private:
    friend class EventDispatcher;
    friend class FrameBroadcast;
    // Filled by position in routing() and in dispatchEvent, so the order of the fields matters.
    struct RoutingState {
        EventDispatcher* target = nullptr;
        EventDispatcher* currentTarget = nullptr;
        EventPhase phase = EventPhase::None;
        bool propagationStopped = false;
        bool immediateStopped = false;
    };
    RoutingState routing() const { return {target_, currentTarget_, phase_, propagationStopped_, immediateStopped_}; }
    void setRouting(const RoutingState& s);

    std::string type_;
    bool bubbles_;
    bool cancelable_;
    EventPhase phase_ = EventPhase::None;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool defaultPrevented_ = false;
    bool propagationStopped_ = false;
    bool immediateStopped_ = false;
    // Number of dispatches of this object now running; above 0, a new dispatch is nested and must
    // restore the routing state when it ends.
    int dispatchDepth_ = 0;
};

} // namespace platform
