/*
 * Registers a listener on a display object along with a hook on its removal from the stage, and
 * lets the hook take both off after a delay. Hook and delayed callback hold the object weakly, so
 * neither keeps it alive, and each does nothing once it is gone.
 */
#include "utils/EventUtils.h"

#include "platform/Scheduler.h"
#include "utils/Trace.h"

#include <memory>

namespace utils {

void EventUtils::addManagedDisplayObjectEventListener(platform::DisplayObject& displayObject, const std::string& type,
                                                      platform::Listener listener, bool useCapture, int priority,
                                                      bool weak) {
    const platform::ListenerId listenerId = displayObject.addEventListener(type, std::move(listener), useCapture,
                                                                           priority, weak);
    const std::weak_ptr<platform::EventDispatcher> object = displayObject.weak_from_this();
    // The id is known only once the hook is built, so the closure shares this slot, which is
    // filled before the hook is attached.
    auto hookId = std::make_shared<platform::ListenerId>();
    const platform::Listener hook = platform::Listener::bare([=] {
        const auto target = object.lock();
        if (!target) return;
        trace(here("utils.EventUtils", "addManagedDisplayObjectEventListener"),
              ": displayObject.removeEventListener: " +
                  static_cast<platform::DisplayObject&>(*target).toString());
        // The object may be destroyed during the wait, so it is looked up again.
        platform::callLater(removalDelayMs, [=] {
            const auto stillThere = object.lock();
            if (!stillThere) return;
            stillThere->removeEventListener(platform::Event::REMOVED_FROM_STAGE, *hookId);
            stillThere->removeEventListener(type, listenerId, useCapture);
        });
    });
    *hookId = hook.id();
    displayObject.addEventListener(platform::Event::REMOVED_FROM_STAGE, hook);
}

} // namespace utils
