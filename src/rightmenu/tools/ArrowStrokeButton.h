#pragma once

#include "rightmenu/tools/StrokeButton.h"

namespace rightmenu::tools {

// An arrow-head sample: a solid triangle 3 × thickness wide pointing right, centred; a thickness of 0 (no head)
// shows a cross of two thin diagonals instead.
class ArrowStrokeButton : public StrokeButton {
    PLATFORM_CLASS(ArrowStrokeButton)

    static constexpr double LINE_PADDING = 5;

    static std::shared_ptr<ArrowStrokeButton> create(double width, double height, std::uint32_t colorNormal,
                                                     std::uint32_t colorOver, std::uint32_t lineColorNormal,
                                                     std::uint32_t lineColorOver, double thickness);

    void drawIcon(platform::Graphics& g, std::uint32_t color, double thickness) const;

protected:
    using StrokeButton::StrokeButton;
    void drawSample(platform::Graphics& g, std::uint32_t color) override { drawIcon(g, color, get_thickness()); }
};

} // namespace rightmenu::tools
