/*
 * Keeps a list of display objects and delivers the enterFrame event to them in two passes: the
 * first copies the listeners of the live objects, the second runs the deliveries from those
 * copies.
 */
#include "platform/FrameBroadcast.h"

#include "platform/DisplayObject.h"

#include <algorithm>

namespace platform {

FrameBroadcast& FrameBroadcast::instance() {
    static FrameBroadcast broadcast;
    return broadcast;
}

void FrameBroadcast::enroll(DisplayObject& obj) {
    // Dead entries go first because a new object can be created at the address of a destroyed one,
    // and the pointer comparison below would then take it for enrolled.
    std::erase_if(entries_, [](const Entry& e) { return e.life.expired(); });
    if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.object == &obj; })) return;
    entries_.push_back({&obj, obj.lifetime()});
}

void FrameBroadcast::broadcast(const std::function<void(const std::function<void()>&)>& entryPoint) {
    struct Pending {
        Entry entry;
        std::shared_ptr<EventDispatcher> keepAlive;
        EventDispatcher::Snapshot listeners;
    };
    std::vector<Pending> pending;
    for (const Entry& e : entries_) {
        if (e.life.expired()) continue;
        auto listeners = e.object->snapshot(Event::ENTER_FRAME, false);
        if (listeners.empty()) continue;
        pending.push_back({e, e.object->weak_from_this().lock(), std::move(listeners)});
    }
    for (const Pending& p : pending) {
        // keepAlive is null for an object that no shared_ptr owns, so such an object can still die
        // in an earlier delivery.
        if (p.entry.life.expired()) continue;
        entryPoint([&p] {
            Event event(Event::ENTER_FRAME);
            event.setRouting({p.entry.object, nullptr, EventPhase::None, false, false});
            p.entry.object->deliver(event, EventPhase::AtTarget, p.listeners);
        });
    }
}

} // namespace platform
