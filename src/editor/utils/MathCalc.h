#pragma once

#include "platform/Geometry.h"

namespace editor::utils {

// Angle arithmetic of the pitch.
class MathCalc {
public:
    // Compass direction from a to b in screen degrees: 0 up, growing clockwise. Radians become degrees by the
    // divisor 0.0175, so off-axis results sit slightly closer to the axes than the true angle.
    static double inclineGrades(const platform::Point& a, const platform::Point& b);
};

} // namespace editor::utils
