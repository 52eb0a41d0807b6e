#include "platform/EventDispatcher.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace detail {
ListenerId freshListenerId() {
    static std::atomic<uint64_t> next{1};
    return {nullptr, "#" + std::to_string(next++)};
}
} // namespace detail

EventDispatcher::TypeList* EventDispatcher::find(const std::string& type) const {
    for (TypeList& t : listeners_)
        if (t.type == type) return &t;
    return nullptr;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener, bool useCapture,
                                             int priority, bool) {
    prune(type);
    TypeList* entry = find(type);
    if (!entry) {
        // Room for a few types at once: growing one at a time reallocated the list per type.
        if (listeners_.capacity() == 0) listeners_.reserve(4);
        entry = &listeners_.emplace_back(TypeList{type, {}});
    }
    auto& list = entry->list;
    const bool exists = std::any_of(list.begin(), list.end(), [&](const auto& r) {
        return r->capture == useCapture && r->listener.id() == listener.id();
    });
    if (exists) return listener.id();
    auto reg = std::make_shared<Registration>(Registration{std::move(listener), useCapture, priority});
    ListenerId id = reg->listener.id();
    // Higher priority first, then registration order.
    auto pos = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->priority < priority; });
    list.insert(pos, std::move(reg));
    listenerAdded(type);
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerId& id, bool useCapture) {
    TypeList* entry = find(type);
    if (!entry) return;
    auto& list = entry->list;
    for (auto r = list.begin(); r != list.end(); ++r) {
        if ((*r)->capture == useCapture && (*r)->listener.id() == id) {
            (*r)->removed = true;
            list.erase(r);
            break;
        }
    }
    if (list.empty()) listeners_.erase(listeners_.begin() + (entry - listeners_.data()));
}

void EventDispatcher::prune(const std::string& type) const {
    TypeList* entry = find(type);
    if (!entry) return;
    std::erase_if(entry->list, [](const auto& r) { return !r->live(); });
    if (entry->list.empty()) listeners_.erase(listeners_.begin() + (entry - listeners_.data()));
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    prune(type);
    return find(type) != nullptr;
}

bool EventDispatcher::hasEventListener(const std::string& type, bool capture) const {
    prune(type);
    const TypeList* entry = find(type);
    return entry && std::any_of(entry->list.begin(), entry->list.end(), [&](const auto& r) { return r->capture == capture; });
}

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
    const TypeList* entry = find(type);
    if (!entry) return out;
    for (const auto& r : entry->list)
        if (r->capture == capture && r->live()) out.push_back(r);
    return out;
}

bool EventDispatcher::deliver(Event& event, EventPhase phase, const Snapshot& list) {
    if (list.empty()) return true;
    event.currentTarget_ = this;
    event.phase_ = phase;
    for (const auto& r : list) {
        if (!r->live()) continue;
        r->listener.call(event);
        if (event.immediateStopped_) break;
    }
    return !event.propagationStopped_;
}

bool EventDispatcher::dispatchEvent(Event& event) {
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
    keepAlive.push_back(weak_from_this().lock());
    for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) {
        keepAlive.push_back(p->weak_from_this().lock());
        path.push_back(p);
    }
    const std::string type = event.type();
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
