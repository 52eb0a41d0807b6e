/*
 * Fills a rectangle in the shape's own graphics; create has resize do the first drawing, so there
 * is one drawing path.
 */
#include "common/ui/components/RectangleShape.h"

namespace common::ui::components {

std::shared_ptr<RectangleShape> RectangleShape::create(double width, double height, std::uint32_t color,
                                                       double alpha) {
    std::shared_ptr<RectangleShape> shape(new RectangleShape(width, height, color, alpha));
    shape->resize(width, height);
    return shape;
}

void RectangleShape::resize(Size width, Size height) {
    // An empty size keeps the old one; the rectangle is redrawn even if both are empty.
    if (width) _width = *width;
    if (height) _height = *height;
    auto& g = graphics();
    g.clear();
    g.beginFill(_color, _alpha);
    g.drawRect(0, 0, _width, _height);
    g.endFill();
}

} // namespace common::ui::components
