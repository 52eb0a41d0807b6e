/*
 * Draws one line into the shape's own graphics: create draws it at once, and resize clears first,
 * because draw only adds; an empty size in resize keeps the value already held.
 */
#include "common/ui/components/Line.h"

namespace common::ui::components {

std::shared_ptr<Line> Line::create(double width, double height, double thickness, std::uint32_t color,
                                   double alpha) {
    std::shared_ptr<Line> line(new Line(width, height, thickness, color, alpha));
    line->draw();
    return line;
}

void Line::draw() {
    graphics().lineStyle(_thickness, _color, _alpha);
    graphics().moveTo(0, 0);
    graphics().lineTo(_width, _height);
}

void Line::resize(Size width, Size height) {
    if (width) _width = *width;
    if (height) _height = *height;
    graphics().clear();
    draw();
}

} // namespace common::ui::components
