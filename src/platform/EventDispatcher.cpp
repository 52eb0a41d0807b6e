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

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener, bool useCapture,
                                             int priority, bool) {
    prune(type);
    auto& list = listeners_[type];
    const ListenerId id = listener.id();
    const bool exists = std::any_of(list.begin(), list.end(), [&](const auto& r) {
        return r->capture == useCapture && r->listener.id() == id;
    });
    if (exists) return id;
    auto reg = std::make_shared<Registration>(Registration{std::move(listener), useCapture, priority});
    // Higher priority first, then registration order.
    auto pos = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->priority < priority; });
    list.insert(pos, std::move(reg));
    listenerAdded(type);
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerId& id, bool useCapture) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (auto r = list.begin(); r != list.end(); ++r) {
        if ((*r)->capture == useCapture && (*r)->listener.id() == id) {
            (*r)->removed = true;
            list.erase(r);
            break;
        }
    }
    if (list.empty()) listeners_.erase(it);
}

void EventDispatcher::prune(const std::string& type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    std::erase_if(it->second, [](const auto& r) { return !r->live(); });
    if (it->second.empty()) listeners_.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    prune(type);
    return listeners_.contains(type);
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    for (const EventDispatcher* d = this; d; d = d->eventParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

EventDispatcher::Snapshot EventDispatcher::snapshot(const std::string& type, bool capture) const {
    Snapshot out;
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return out;
    for (const auto& r : it->second)
        if (r->capture == capture && r->live()) out.push_back(r);
    return out;
}

bool EventDispatcher::deliver(Event& event, EventPhase phase, const Snapshot& list) {
    if (list.empty()) return true;
    event.currentTarget_ = this;
    event.phase_ = phase;
    for (const auto& r : list) {
        if (!r->live()) continue;
        r->listener.fn()(event);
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
