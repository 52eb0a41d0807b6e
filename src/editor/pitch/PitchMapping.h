#pragma once

#include "platform/Geometry.h"

#include <string_view>

namespace editor::pitch {

// The four field markers of a view, in canvas units (the field shown 789 × 592): p1–p2 is the top edge of the
// pitch quadrilateral, p4–p3 the bottom edge, p1–p4 and p2–p3 its sides.
struct PitchMarkers {
    platform::Point p1, p2, p3, p4;
};

// Converts between a pitch position (percent of the pitch, x across its width, y along its length) and the
// canvas, for one view. Linear in screen y; along each screen row u runs evenly between the side edges.
class PitchMapping {
public:
    // face: "front", "overheadFront", "horizRight" or "horizLeft"; any other word maps like "front".
    PitchMapping(const PitchMarkers& markers, std::string_view face);

    platform::Point toCanvas(const platform::Point& pitchPercent) const;
    // Percent rounded half up to two decimals. Never clamped: points outside the quadrilateral give values
    // below 0 or above 100. Markers with p1.y == p4.y, or a row where the sides meet, give non-finite values.
    platform::Point toPitch(const platform::Point& canvas) const;

    const PitchMarkers& markers() const { return markers_; }

private:
    enum class Orientation { Front, HorizRight, HorizLeft };

    // Fractions across (u) and down (v) the quadrilateral to the canvas, and back.
    platform::Point fromFractions(double u, double v) const;
    platform::Point toFractions(const platform::Point& canvas) const;

    PitchMarkers markers_;
    Orientation orientation_;
};

} // namespace editor::pitch
