#pragma once

#include "PitchModel.h"
#include "editor/pitch/PitchMapping.h"

#include <string_view>

namespace fieldgen {

using platform::Point;

// Pitch metres (and heights above the ground) to image pixels, through the canvas's own mapping so that
// painted lines and placed objects agree. An image pixel is a canvas unit times (scaleX, scaleY).
class ViewProjection {
public:
    ViewProjection(const editor::pitch::PitchMarkers& markers, std::string_view face, double scaleX, double scaleY,
                   double goalHeight);

    Point ground(double x, double y) const;
    // Heights rise straight up the screen, at goalHeight times the width scale of the point's row.
    Point at(const Vec3& p) const;
    // Image pixels per metre along the unit direction (dx, dy) at the ground point (x, y).
    double scaleAlong(double x, double y, double dx, double dy) const;
    // Image pixels per metre across the screen at the ground point's row.
    double acrossScale(double x, double y) const;
    bool upright() const { return goalHeight_ > 0; }

private:
    editor::pitch::PitchMapping mapping_;
    bool sideways_;
    double scaleX_, scaleY_, goalHeight_;
};

} // namespace fieldgen
