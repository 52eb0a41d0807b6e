/*
 * Draws the arrow-head sample that StrokeButton::init() asks for once per tile, in that tile's
 * line colour. drawSample() passes the button's own thickness to drawIcon(), which takes it as a
 * parameter and so can draw other sizes too.
 */
#include "rightmenu/tools/ArrowStrokeButton.h"

namespace rightmenu::tools {

std::shared_ptr<ArrowStrokeButton> ArrowStrokeButton::create(double width, double height, std::uint32_t colorNormal,
                                                             std::uint32_t colorOver, std::uint32_t lineColorNormal,
                                                             std::uint32_t lineColorOver, double thickness) {
    std::shared_ptr<ArrowStrokeButton> button(
        new ArrowStrokeButton(width, height, {colorNormal, colorOver, lineColorNormal, lineColorOver}, thickness));
    button->init();
    return button;
}

void ArrowStrokeButton::drawIcon(platform::Graphics& g, std::uint32_t color, double t) const {
    const double cx = _width * 0.5, cy = _height * 0.5;
    if (t != 0) {
        g.beginFill(color, 1);
        // On a 40 × 20 tile with t = 4 the corners are (14, 4), (26, 10) and (14, 16), so the head
        // is 12 wide and 12 high.
        g.moveTo(cx - 1.5 * t, cy - 1.5 * t);
        g.lineTo(cx + 1.5 * t, cy);
        g.lineTo(cx - 1.5 * t, cy + 1.5 * t);
        g.lineTo(cx - 1.5 * t, cy - 1.5 * t);
        g.endFill();
        return;
    }
    g.lineStyle(1, color, 1);
    g.moveTo(LINE_PADDING, LINE_PADDING);
    g.lineTo(_width - LINE_PADDING, _height - LINE_PADDING);
    g.moveTo(LINE_PADDING, _height - LINE_PADDING);
    g.lineTo(_width - LINE_PADDING, LINE_PADDING);
}

} // namespace rightmenu::tools
