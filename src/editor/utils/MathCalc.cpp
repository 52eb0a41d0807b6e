/*
 * Computes a direction from the slope's arcsine, written as an arctangent, then shifts it by the
 * side on which b lies.
 */
#include "editor/utils/MathCalc.h"

#include <cmath>

namespace editor::utils {

double MathCalc::inclineGrades(const platform::Point& a, const platform::Point& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double d = std::sqrt(dy * dy + dx * dx);
    const double s = d != 0 ? dy / d : 0;
    const double c = std::sqrt(1 - s * s);
    const double r = c != 0 ? std::atan(s / c) : 0;
    // From (0, 0) to (10, 10), r is 0.7854, giving 44.88 + 90 = 134.88.
    if (b.x > a.x) return r / 0.0175 + 90;
    if (a.x > b.x) return r / -0.0175 + 180 + 90;
    // Coinciding points give 180.
    return b.y < a.y ? 0 : 180;
}

} // namespace editor::utils
