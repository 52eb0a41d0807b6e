#pragma once

#include "ImageFiles.h"

#include <array>

namespace goalgen {

inline constexpr int FRAME_WIDTH = 960, FRAME_HEIGHT = 540;
inline constexpr int FRAME_COUNT = 144;

// Degrees the goal is turned in frame index i (0-based), counter-clockwise seen from above: the program shows
// index (n + 71) mod 144 for angle n, so index 71 is the front view.
double frameTurn(int index);

// Renders a training goal (about 5 × 2 m) standing on the ground, turned about the vertical axis through the
// centre of its footprint, seen from a raised camera that looks at that centre (the frame centre).
class GoalRenderer {
public:
    GoalRenderer();
    genkit::CairoSurface render(double turnDegrees) const;
    // Image pixels per metre at the footprint centre.
    double pxPerMetre() const { return pxPerMetre_; }

private:
    static double fitScale();

    double pxPerMetre_;
};

} // namespace goalgen
