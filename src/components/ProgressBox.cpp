/*
 * Runs one square through a delay, a jump to full alpha and a linear fade, then tells its owner
 * through onComplete. The delay has its own handle, while the fade is found by its target, the
 * square itself.
 */
#include "components/ProgressBox.h"

namespace components {

std::shared_ptr<ProgressBox> ProgressBox::create() {
    std::shared_ptr<ProgressBox> box(new ProgressBox());
    box->graphics().beginFill(0x009FE3, 1);
    box->graphics().drawRect(0, 0, SIZE, SIZE);
    box->graphics().endFill();
    box->setAlpha(0);
    return box;
}

void ProgressBox::start(double delaySeconds) {
    // Held weakly so that a pending delay does not keep the square alive.
    std::weak_ptr<ProgressBox> self = std::static_pointer_cast<ProgressBox>(shared_from_this());
    delay_ = platform::Tween::timer(delaySeconds).onComplete([self] {
        if (const auto box = self.lock()) box->startAnimation();
    });
}

void ProgressBox::pause() {
    platform::Tween::pause(this);
}

void ProgressBox::resume() {
    platform::Tween::resume(this);
}

void ProgressBox::stop() {
    // The delay is stopped through its handle; the call after it covers the tweens on this object.
    delay_.stop();
    platform::Tween::stop(this);
}

void ProgressBox::startAnimation() {
    setAlpha(1);
    std::weak_ptr<ProgressBox> self = std::static_pointer_cast<ProgressBox>(shared_from_this());
    platform::Tween::to(std::static_pointer_cast<platform::DisplayObject>(shared_from_this()), FADE_SECONDS,
                        {{"alpha", 0}})
        .ease(platform::Ease::linear)
        .autoVisible(false)
        .onComplete([self] {
            if (const auto box = self.lock()) box->finishAnimation();
        });
}

void ProgressBox::finishAnimation() {
    // Comes before the callback, because the callback may start this square again and a later stop
    // could drop the new run.
    platform::Tween::stop(this);
    if (onComplete) onComplete();
}

} // namespace components
