#pragma once

#include "platform/DisplayObjectContainer.h"

#include <functional>
#include <memory>

namespace common::ui {

// What the controls need of the application shell; the application fills these in when it starts. Unset, pop-ups
// have nowhere to go and the scale ratio is 1.
struct Shell {
    using Layer = std::function<std::shared_ptr<platform::DisplayObjectContainer>()>;

    static inline Layer overlay;
    static inline Layer contentAlignedOverlay;
    static inline std::function<double()> scaleRatio;
    static inline double innerWidth = 1080;
    static inline double innerHeight = 670;

    static std::shared_ptr<platform::DisplayObjectContainer> layer(const Layer& which) {
        return which ? which() : nullptr;
    }
    static double ratio() { return scaleRatio ? scaleRatio() : 1; }
};

} // namespace common::ui
