#pragma once

#include "platform/DisplayObject.h"
#include "platform/Listener.h"

#include <string>
#include <utility>

namespace utils {

class EventUtils {
public:
    // Adds the listener and removes it again 125 ms after the object first leaves the stage (also when it came back
    // meanwhile), together with the hook that noticed the departure. Each call has its own hook and delay.
    static void addManagedDisplayObjectEventListener(platform::DisplayObject& displayObject, const std::string& type,
                                                     platform::Listener listener, bool useCapture = false,
                                                     int priority = 0, bool weak = false);
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, platform::Listener>)
    static void addManagedDisplayObjectEventListener(platform::DisplayObject& displayObject, const std::string& type,
                                                     F&& fn, bool useCapture = false, int priority = 0,
                                                     bool weak = false) {
        addManagedDisplayObjectEventListener(displayObject, type, platform::Listener::bare(std::forward<F>(fn)),
                                             useCapture, priority, weak);
    }

    static constexpr int removalDelayMs = 125;
};

} // namespace utils
