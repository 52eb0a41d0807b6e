#pragma once

#include "common/Resizable.h"
#include "components/FullLogo.h"
#include "components/ProgressAnimation.h"
#include "platform/MovieClip.h"

#include <memory>

// The first scene: a faint gradient, the pitch along the bottom, the logo and the wave of squares beneath it.
// The wave stops for good when the scene leaves the stage.
class Intro : public common::Resizable {
    PLATFORM_CLASS(Intro)

    static constexpr double LOGO_Y = 110;
    static constexpr double ANIMATION_GAP = 60;

    static std::shared_ptr<Intro> create();

    // Missing values count as 0; the children are not resized.
    void resize(std::optional<double> width, std::optional<double> height) override;

    std::shared_ptr<platform::MovieClip> gradient;
    std::shared_ptr<platform::MovieClip> pitch;
    std::shared_ptr<components::FullLogo> logo;
    std::shared_ptr<components::ProgressAnimation> progressAnimation;

protected:
    Intro() = default;
    void init();
};
