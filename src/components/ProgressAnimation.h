#pragma once

#include "components/ProgressBox.h"
#include "platform/Sprite.h"

#include <array>
#include <memory>

namespace components {

// Seven squares lighting in a wave from the middle outwards, wave after wave.
class ProgressAnimation : public platform::Sprite {
    PLATFORM_CLASS(ProgressAnimation)

    static constexpr double GAP = 10;
    // Seconds before each square lights: the middle first.
    static constexpr std::array<double, 7> DELAYS = {0.3, 0.2, 0.1, 0, 0.1, 0.2, 0.3};

    // Starts the first wave at once.
    static std::shared_ptr<ProgressAnimation> create();

    void pause();
    void resume();
    // Ends the waves for good (the intro has left the screen).
    void stop();

    const std::array<std::shared_ptr<ProgressBox>, 7>& boxes() const { return boxes_; }

protected:
    ProgressAnimation() = default;
    void init();

private:
    void startAnimation();
    void finishAnimation();

    std::shared_ptr<platform::Sprite> boxContainer_;
    std::array<std::shared_ptr<ProgressBox>, 7> boxes_;
    int i_ = 0;
};

} // namespace components
