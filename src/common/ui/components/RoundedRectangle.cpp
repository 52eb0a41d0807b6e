/*
 * Builds the shape in one pass of drawing commands and keeps none of the parameters, so another
 * size or colour needs a new shape.
 */
#include "common/ui/components/RoundedRectangle.h"

namespace common::ui::components {

std::shared_ptr<RoundedRectangle> RoundedRectangle::create(double width, double height, double ellipse,
                                                           std::uint32_t lineColor, bool filled,
                                                           std::uint32_t fillColor, double fillAlpha) {
    std::shared_ptr<RoundedRectangle> shape(new RoundedRectangle());
    auto& g = shape->graphics();
    if (filled) g.beginFill(fillColor, fillAlpha);
    g.lineStyle(1, lineColor, 1);
    // The half-pixel inset makes the line cover whole pixels: at width 100 the path runs from 0.5
    // to 99.5 and the stroke fills 0 to 100.
    g.drawRoundRect(0.5, 0.5, width - 1, height - 1, ellipse, ellipse);
    if (filled) g.endFill();
    return shape;
}

} // namespace common::ui::components
