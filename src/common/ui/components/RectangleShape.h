/*
 * Declares a rectangle that remembers its size and fill, so that resize can draw it again from
 * these values.
 */
#pragma once

#include "platform/Shape.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace common::ui::components {

// One filled rectangle from (0, 0); measured like any shape.
class RectangleShape : public platform::Shape {
    PLATFORM_CLASS(RectangleShape)

    using Size = std::optional<double>;

    static std::shared_ptr<RectangleShape> create(double width, double height, std::uint32_t color = 0,
                                                  double alpha = 1);
    void resize(Size width, Size height);

    // Writing to these fields changes nothing on screen until resize runs.
    double _width, _height;
    std::uint32_t _color;
    double _alpha;

protected:
    // Only stores the values; create does the first drawing.
    RectangleShape(double width, double height, std::uint32_t color, double alpha)
        : _width(width), _height(height), _color(color), _alpha(alpha) {}
};

} // namespace common::ui::components
