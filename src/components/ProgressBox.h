#pragma once

#include "platform/Shape.h"
#include "platform/Tween.h"

#include <functional>
#include <memory>

namespace components {

// One square of the intro's wave: lit after a delay, then fading out linearly over 0.5 s.
class ProgressBox : public platform::Shape {
    PLATFORM_CLASS(ProgressBox)

    static constexpr double SIZE = 20;
    static constexpr double FADE_SECONDS = 0.5;

    static std::shared_ptr<ProgressBox> create();

    void start(double delaySeconds = 0);
    // Freezes and resumes the running fade (a pending delay still runs out).
    void pause();
    void resume();
    // Drops the pending delay and the fade for good.
    void stop();

    std::function<void()> onComplete;

protected:
    ProgressBox() = default;

private:
    void startAnimation();
    void finishAnimation();

    platform::TweenHandle delay_;
};

} // namespace components
