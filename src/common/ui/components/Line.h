#pragma once

#include "platform/Shape.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace common::ui::components {

// One straight stroke from (0, 0) to (width, height); reports the size it was given, not the stroke's extent.
class Line : public platform::Shape {
    PLATFORM_CLASS(Line)

    using Size = std::optional<double>;

    static std::shared_ptr<Line> create(double width, double height, double thickness = 1,
                                        std::uint32_t color = 0, double alpha = 1);

    // Adds the stroke without clearing first.
    void draw();
    void resize(Size width, Size height);
    double width() const override { return _width; }
    double height() const override { return _height; }

    double _width, _height, _thickness;
    std::uint32_t _color;
    double _alpha;

protected:
    Line(double width, double height, double thickness, std::uint32_t color, double alpha)
        : _width(width), _height(height), _thickness(thickness), _color(color), _alpha(alpha) {}
};

} // namespace common::ui::components
