#pragma once

#include "editor/pitch/PitchMapping.h"

#include <string>
#include <vector>

namespace fieldgen {

// How a picker tab's camera draws the pitch.
struct Camera {
    double distance = 0;    // metres in front of the near edge; sets the taper (0: top-down, no taper)
    double elevation = 1;   // squash of the depth against the width
    double goalHeight = 0;  // scale of upright heights against the width at the same row (0: seen from above)
    double fitWidthRow = 1; // row of the framed part whose width fits the canvas (1: the whole framed part)

    bool topDown() const { return distance <= 0; }
};

// One pitch view of the plan: the part of the pitch it frames, with its face and camera.
struct PlannedView {
    int id = 0;
    std::string frames; // what the view shows, for people
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::string tab;
    std::string face;
    Camera camera;
};

struct ViewPlan {
    double margin = 0;
    std::vector<PlannedView> views; // ids 1 to 49 in order

    // Reads the plan; throws std::runtime_error when a view is missing, repeated or malformed.
    static ViewPlan load(const std::string& path);
};

// The picker tab of a pitch id: "3D", "3D Eye Level" or "2D".
std::string tabOf(int pitchId);

// The field markers (canvas units, 789 × 592) that frame the view's part of the pitch, rounded to 1/1000.
editor::pitch::PitchMarkers frameView(const PlannedView& view, double margin);

} // namespace fieldgen
