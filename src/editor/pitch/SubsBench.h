#pragma once

#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <functional>
#include <memory>
#include <string>

namespace editor::pitch {

// The bench in the lower left corner of the pitch on which the substitutes sit.
class SubsBench : public platform::Sprite {
    PLATFORM_CLASS(SubsBench)

    static constexpr double WIDTH = 580;
    static constexpr const char* CAPTION = "Subs Bench";
    static constexpr const char* CAPTION_KEY = "10005";

    // The text catalogue the caption uses; the application installs it at start-up.
    using Translate = std::function<std::string(const std::string& english, const std::string& key)>;
    static void setTranslator(Translate translate);

    static std::shared_ptr<SubsBench> create();

    std::shared_ptr<platform::Sprite> hotArea;
    std::shared_ptr<platform::TextField> caption;

protected:
    SubsBench() = default;
    void init();
};

} // namespace editor::pitch
