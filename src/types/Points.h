#pragma once

#include "platform/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace types {

// A point list written "x1,y1,x2,y2,...".
struct Points {
    // Pairs of decimal readings; a piece without a number, or a missing last piece, reads as NaN.
    static Points fromString(std::string_view text);
    // No list gives no text; every number in the "%.15g" form.
    static std::optional<std::string> toString(const Points* points);

    bool operator==(const Points&) const = default;

    std::vector<platform::Point> points;
};

} // namespace types
