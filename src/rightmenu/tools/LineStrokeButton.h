#pragma once

#include "rightmenu/tools/StrokeButton.h"

namespace rightmenu::tools {

// A stroke sample: a horizontal line of the button's thickness across the middle, inset from both ends.
class LineStrokeButton : public StrokeButton {
    PLATFORM_CLASS(LineStrokeButton)

    static constexpr double LINE_PADDING = 10;

    static std::shared_ptr<LineStrokeButton> create(double width, double height, std::uint32_t colorNormal,
                                                    std::uint32_t colorOver, std::uint32_t lineColorNormal,
                                                    std::uint32_t lineColorOver, double thickness);

protected:
    using StrokeButton::StrokeButton;
    void drawSample(platform::Graphics& g, std::uint32_t color) override;
};

} // namespace rightmenu::tools
