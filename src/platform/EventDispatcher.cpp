/*
 * Keeps an object's listeners and sends events along its chain of parents. Registrations live in
 * one list, or, while a static self-listener table is the only source, stay unmade until they are
 * needed. A dispatch fixes the path first, then takes a snapshot of the matching registrations at
 * each object it reaches, so listeners may add or remove others while running. Removal marks the
 * shared registration, which running snapshots check before each call.
 */
#include "platform/EventDispatcher.h"

#include "platform/DisplayObject.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace detail {
ListenerId freshListenerId() {
    // The counter is atomic, so ids made on different threads differ too.
    static std::atomic<uint64_t> next{1};
    return {nullptr, "#" + std::to_string(next++)};
}
} // namespace detail

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener, bool useCapture,
                                             int priority, bool) {
    // Table entries must enter the list first to keep their place ahead of later listeners of
    // equal priority.
    settleSelfListeners();
    const Registration* reg = insert(type, listener, useCapture, priority);
    // A duplicate was not moved from, so its id can still be read; listenerAdded is not called for
    // it.
    if (!reg) return listener.id();
    // Copied before the virtual hook runs, since a hook that removes the listener could free reg.
    ListenerId id = reg->listener.id();
    listenerAdded(type);
    return id;
}

const EventDispatcher::Registration* EventDispatcher::insert(const std::string& type, Listener& listener,
                                                             bool useCapture, int priority) {
    // A dead registration with the same identity would otherwise make the new one look like a
    // duplicate.
    prune();
    // Priority is not compared: adding the same listener again with another priority leaves the
    // first registration as it was.
    const bool exists = std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) {
        return e.capture == useCapture && e.type == type && e.reg->listener.id() == listener.id();
    });
    if (exists) return nullptr;
    listener.settleLife(this);
    // Registrations come and go by the thousand when a long list is rebuilt: their blocks come from the same
    // per-thread store as display objects'.
    auto reg = std::allocate_shared<Registration>(detail::OneBlock<Registration>(),
                                                  Registration{std::move(listener), priority});
    const Registration* added = reg.get();
    // Room for a few at once: growing one at a time reallocated the list per registration.
    if (listeners_.capacity() == 0) listeners_.reserve(4);
    // Before the first of the type with a lower priority; a type's order is all that counts.
    auto pos = std::find_if(listeners_.begin(), listeners_.end(),
                            [&](const Entry& e) { return e.type == type && e.reg->priority < priority; });
    listeners_.insert(pos, Entry{type, useCapture, std::move(reg)});
    return added;
}

void EventDispatcher::addSelfListeners(std::span<const SelfListenerEntry> entries) {
    if (entries.empty()) return;
    // The table can stand in only for an otherwise empty registry; here the listeners are made at
    // once, behind those already present.
    if (!listeners_.empty() || !selfTable_.empty()) {
        for (const SelfListenerEntry& e : entries) addEventListener(e.type, e.make(*this));
        return;
    }
    selfTable_ = entries;
    for (const SelfListenerEntry& e : entries) listenerAdded(e.type);
}

void EventDispatcher::settleSelfListeners() const {
    if (selfTable_.empty()) return;
    const auto entries = selfTable_;
    // Cleared before the first insert, because the table may be set only while listeners_ is
    // empty.
    selfTable_ = {};
    auto& self = const_cast<EventDispatcher&>(*this);
    for (const SelfListenerEntry& e : entries) {
        Listener l = e.make(self);
        // insert() is used directly because addSelfListeners has already called listenerAdded for
        // these types.
        self.insert(e.type, l, false, 0);
    }
}

bool EventDispatcher::selfTableHas(const std::string& type) const {
    return std::any_of(selfTable_.begin(), selfTable_.end(), [&](const SelfListenerEntry& e) { return type == e.type; });
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerId& id, bool useCapture) {
    settleSelfListeners();
    for (auto e = listeners_.begin(); e != listeners_.end(); ++e) {
        if (e->capture == useCapture && e->type == type && e->reg->listener.id() == id) {
            // A snapshot being delivered may still hold this registration; the flag makes
            // deliver() skip it.
            e->reg->removed = true;
            listeners_.erase(e);
            return;
        }
    }
}

void EventDispatcher::prune() const {
    std::erase_if(listeners_, [](const Entry& e) { return !e.reg->live(); });
}

// Asked of every object a long list's stage announcement walks: dead registrations are passed over, not erased.
bool EventDispatcher::hasEventListener(const std::string& type) const {
    // The table's listeners are on the object itself: never dead.
    if (!selfTable_.empty()) return selfTableHas(type);
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Entry& e) { return e.type == type && e.reg->live(); });
}

bool EventDispatcher::hasEventListener(const std::string& type, bool capture) const {
    // Table entries are never capture listeners.
    if (!selfTable_.empty()) return !capture && selfTableHas(type);
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Entry& e) { return e.capture == capture && e.type == type && e.reg->live(); });
}

// The object's own capture listeners don't count, as dispatchEvent runs none at the target.
bool EventDispatcher::hearsUnbubbled(const std::string& type) const {
    if (hasEventListener(type, false)) return true;
    for (const EventDispatcher* d = eventParent(); d; d = d->eventParent())
        if (d->hasEventListener(type, true)) return true;
    return false;
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    for (const EventDispatcher* d = this; d; d = d->eventParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

EventDispatcher::Snapshot EventDispatcher::snapshot(const std::string& type, bool capture) const {
    Snapshot out;
    if (!selfTable_.empty()) {
        // Asking for a type or phase the table lacks leaves it unmade.
        if (capture || !selfTableHas(type)) return out;
        settleSelfListeners();
    }
    for (const Entry& e : listeners_)
        if (e.capture == capture && e.type == type && e.reg->live()) out.push_back(e.reg);
    return out;
}

bool EventDispatcher::deliver(Event& event, EventPhase phase, const Snapshot& list) {
    // With nothing to run, the event keeps the current target and phase of the last object that
    // had listeners.
    if (list.empty()) return true;
    event.currentTarget_ = this;
    event.phase_ = phase;
    for (const auto& r : list) {
        // Checked again for each call, since an earlier listener may have removed this one or
        // ended the life it tracks.
        if (!r->live()) continue;
        r->listener.call(event);
        if (event.immediateStopped_) break;
    }
    return !event.propagationStopped_;
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // Runs on exceptions too. The routing is saved before the depth goes up: a first dispatch sees
    // depth 0 and leaves its final routing readable, while one started from a listener sees 1 and
    // restores the outer state.
    struct Guard {
        Event& e;
        Event::RoutingState saved;
        bool nested;
        ~Guard() {
            --e.dispatchDepth_;
            if (nested) e.setRouting(saved);
        }
    } guard{event, event.routing(), event.dispatchDepth_++ > 0};
    event.setRouting({this, nullptr, EventPhase::None, false, false});

    // The path is fixed now; every object on it stays alive until the dispatch returns.
    std::vector<std::shared_ptr<EventDispatcher>> keepAlive;
    std::vector<EventDispatcher*> path;
    // lock() gives null for an object no shared_ptr owns; such an object must be kept alive by the
    // caller.
    keepAlive.push_back(weak_from_this().lock());
    for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) {
        keepAlive.push_back(p->weak_from_this().lock());
        path.push_back(p);
    }
    const std::string type = event.type();
    // The path runs from the parent upwards. For root > panel > button it is {panel, root}:
    // capture visits root, panel, then button is the target, and bubbling visits panel, root.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if (!(*it)->deliver(event, EventPhase::Capturing, (*it)->snapshot(type, true))) return !event.isDefaultPrevented();
    if (!deliver(event, EventPhase::AtTarget, snapshot(type, false))) return !event.isDefaultPrevented();
    if (event.bubbles()) {
        for (EventDispatcher* p : path)
            if (!p->deliver(event, EventPhase::Bubbling, p->snapshot(type, false))) break;
    }
    return !event.isDefaultPrevented();
}

} // namespace platform
