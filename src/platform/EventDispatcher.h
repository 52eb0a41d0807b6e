#pragma once

#include "platform/Event.h"
#include "platform/Listener.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class EventDispatcher;
class FrameBroadcast;

// One of a class's listeners on its own objects, for EventDispatcher::addSelfListeners: the event type and how to
// make the listener, selfListener(object, method), for a given object. Made by selfEntry.
struct SelfListenerEntry {
    const char* type;
    Listener (*make)(EventDispatcher& self);
};

// Listener registry and capture/target/bubble dispatch. Stands alone or is the base of every display object.
class EventDispatcher : public Trackable, public std::enable_shared_from_this<EventDispatcher> {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    // `weak` is accepted and ignored: the registry never keeps a listener's object alive anyway.
    ListenerId addEventListener(const std::string& type, Listener listener, bool useCapture = false, int priority = 0,
                                bool weak = false);
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Listener>)
    ListenerId addEventListener(const std::string& type, F&& fn, bool useCapture = false, int priority = 0,
                                bool weak = false) {
        return addEventListener(type, Listener::bare(std::forward<F>(fn)), useCapture, priority, weak);
    }
    void removeEventListener(const std::string& type, const ListenerId& id, bool useCapture = false);
    void removeEventListener(const std::string& type, const Listener& l, bool useCapture = false) {
        removeEventListener(type, l.id(), useCapture);
    }
    bool hasEventListener(const std::string& type) const;
    // This object or any ancestor listens for the type.
    bool willTrigger(const std::string& type) const;
    // A listener would run for a non-bubbling event of the type sent to this object: one of its own at the target,
    // or an ancestor's capture listener.
    bool hearsUnbubbled(const std::string& type) const;
    // This object listens for the type at the capture (`capture`) or the target and bubbling phases.
    bool hasEventListener(const std::string& type, bool capture) const;

    // Returns false when a listener prevented the default. Exceptions from listeners propagate.
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(event); }

    template <class T> std::shared_ptr<T> sharedAs() { return std::dynamic_pointer_cast<T>(shared_from_this()); }

protected:
    // Registers, in order, what addEventListener(entry.type, entry.make(*this)) would for each entry (target and
    // bubbling phases, priority 0), from a table that outlives every object (a static one). While it is the object's
    // only registration the table itself stands for them: they are made only once the object's listeners of one of
    // its types are run or its listeners change. Objects made by the thousand and rarely pressed (a long list's rows)
    // thus make none.
    void addSelfListeners(std::span<const SelfListenerEntry> entries);

    // The next object up the propagation path (a display object's parent).
    virtual EventDispatcher* eventParent() const { return nullptr; }
    // Called after a registration for `type` was added.
    virtual void listenerAdded(const std::string& /*type*/) {}

private:
    friend class FrameBroadcast;
    struct Registration {
        Listener listener;
        int priority;
        bool removed = false;
        bool live() const { return !removed && !(listener.tracked() && listener.life().expired()); }
    };
    using Snapshot = std::vector<std::shared_ptr<Registration>>;
    // The type and phase sit in the list itself: asking whether an object listens for a type reads no
    // registration of another type.
    struct Entry {
        std::string type;
        bool capture;
        std::shared_ptr<Registration> reg;
    };

    // Adds the registration unless its identity is there for the type and phase already (null then).
    const Registration* insert(const std::string& type, Listener& listener, bool useCapture, int priority);
    // The table of addSelfListeners, made into registrations (then the list's first ones).
    void settleSelfListeners() const;
    bool selfTableHas(const std::string& type) const;
    Snapshot snapshot(const std::string& type, bool capture) const;
    // Runs a snapshot of this object's listeners at the given phase; false once propagation was stopped.
    bool deliver(Event& event, EventPhase phase, const Snapshot& list);
    void prune() const;

    // Every registration of every type in one short list, each type's in dispatch order (higher priority first,
    // then registration order): an object listens for a few types, and a list per type cost an allocation each.
    mutable std::vector<Entry> listeners_;
    // Set only while listeners_ is empty.
    mutable std::span<const SelfListenerEntry> selfTable_;
};

// An entry of a self-listener table: `Method` of T, which derives from EventDispatcher (not virtually).
template <class T, auto Method> constexpr SelfListenerEntry selfEntry(const char* type) {
    return {type, [](EventDispatcher& self) { return selfListener(static_cast<T*>(&self), Method); }};
}

} // namespace platform
