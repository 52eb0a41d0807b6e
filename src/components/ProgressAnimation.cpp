/*
 * Builds a row of squares and repeats their wave by counting finished fades. Each square reports
 * its end through onComplete, and the last report of a wave starts the next.
 */
#include "components/ProgressAnimation.h"

namespace components {

std::shared_ptr<ProgressAnimation> ProgressAnimation::create() {
    std::shared_ptr<ProgressAnimation> animation(new ProgressAnimation());
    animation->init();
    return animation;
}

void ProgressAnimation::init() {
    boxContainer_ = platform::Sprite::create();
    double x = 0;
    for (auto& box : boxes_) {
        box = ProgressBox::create();
        box->setX(x);
        x += ProgressBox::SIZE + GAP;
        boxContainer_->addChild(box);
    }
    addChild(boxContainer_);
    // The callbacks are in place before the first wave starts, so no completion goes uncounted.
    for (auto& box : boxes_) box->onComplete = [this] { finishAnimation(); };
    startAnimation();
}

void ProgressAnimation::startAnimation() {
    i_ = 0;
    for (std::size_t n = 0; n < boxes_.size(); ++n) boxes_[n]->start(DELAYS[n]);
}

void ProgressAnimation::finishAnimation() {
    // The test sees the count before the increment: seven reports see 0 to 6, and only the seventh
    // passes, once every square is done.
    if (i_++ > 5) startAnimation();
}

void ProgressAnimation::pause() {
    for (auto& box : boxes_) box->pause();
}

void ProgressAnimation::resume() {
    for (auto& box : boxes_) box->resume();
}

void ProgressAnimation::stop() {
    for (auto& box : boxes_) box->stop();
}

} // namespace components
