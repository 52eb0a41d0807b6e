/*
 * Draws a straight line in the button's thickness as the sample for each of the two tiles that
 * StrokeButton::init() builds.
 */
#include "rightmenu/tools/LineStrokeButton.h"

namespace rightmenu::tools {

std::shared_ptr<LineStrokeButton> LineStrokeButton::create(double width, double height, std::uint32_t colorNormal,
                                                           std::uint32_t colorOver, std::uint32_t lineColorNormal,
                                                           std::uint32_t lineColorOver, double thickness) {
    std::shared_ptr<LineStrokeButton> button(
        new LineStrokeButton(width, height, {colorNormal, colorOver, lineColorNormal, lineColorOver}, thickness));
    button->init();
    return button;
}

void LineStrokeButton::drawSample(platform::Graphics& g, std::uint32_t color) {
    g.lineStyle(get_thickness(), color, 1);
    // On a 60 × 20 tile the line runs from (10, 10) to (50, 10); the inset applies to the ends
    // only, whatever the thickness.
    g.moveTo(LINE_PADDING, _height * 0.5);
    g.lineTo(_width - LINE_PADDING, _height * 0.5);
}

} // namespace rightmenu::tools
