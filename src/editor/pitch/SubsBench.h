#pragma once

#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <memory>
#include <string>

namespace editor::pitch {

// The bench in the lower left corner of the pitch on which the substitutes sit.
class SubsBench : public platform::Sprite {
    PLATFORM_CLASS(SubsBench)

    static constexpr double WIDTH = 580;
    static constexpr const char* CAPTION = "Subs Bench";
    static constexpr const char* CAPTION_KEY = "10005";

    static std::shared_ptr<SubsBench> create();

    std::shared_ptr<platform::Sprite> hotArea;
    std::shared_ptr<platform::TextField> caption;

protected:
    SubsBench() = default;
    void init();
};

} // namespace editor::pitch
