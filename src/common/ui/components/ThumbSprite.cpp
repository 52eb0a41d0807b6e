/*
 * Draws the thumb afresh at each new size and remembers that size, which width() and height() then
 * report instead of measured bounds.
 */
#include "common/ui/components/ThumbSprite.h"

namespace common::ui::components {

std::shared_ptr<ThumbSprite> ThumbSprite::create() {
    return std::shared_ptr<ThumbSprite>(new ThumbSprite());
}

void ThumbSprite::redraw(double width, double height) {
    _width = width;
    _thumbHeight = height;
    auto& g = graphics();
    g.clear();
    g.beginFill(0xC4C3C5, 1);
    g.drawRoundRect(0, 0, width, height, 5, 5);
    g.endFill();
}

} // namespace common::ui::components
