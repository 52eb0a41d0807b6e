#pragma once

#include "platform/Shape.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace common::ui::components {

// A one-pixel outline on pixel centres inside width × height, with an optional fill; drawn once.
class RoundedRectangle : public platform::Shape {
    PLATFORM_CLASS(RoundedRectangle)

    static std::shared_ptr<RoundedRectangle> create(double width, double height, double ellipse,
                                                    std::uint32_t lineColor, bool filled, std::uint32_t fillColor,
                                                    double fillAlpha = 1);

protected:
    RoundedRectangle() = default;
};

} // namespace common::ui::components
