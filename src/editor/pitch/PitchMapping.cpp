/*
 * Turns pitch percentages into canvas points and back by way of fractions across and down the
 * marker quadrilateral. The face chosen at construction decides only how the pitch axes swap or
 * flip around that step, so toPitch has to undo exactly what toCanvas does.
 */
#include "editor/pitch/PitchMapping.h"

#include <cmath>

namespace editor::pitch {

namespace {

// Works in hundredths of a percent: 0.12346 gives floor(1235.1) / 100 = 12.35.
double roundPercent(double fraction) { return std::floor(fraction * 10000 + 0.5) / 100; }

} // namespace

PitchMapping::PitchMapping(const PitchMarkers& markers, std::string_view face)
    : markers_(markers),
      orientation_(face == "horizRight"  ? Orientation::HorizRight
                   : face == "horizLeft" ? Orientation::HorizLeft
                                         : Orientation::Front) {}

platform::Point PitchMapping::toCanvas(const platform::Point& pitchPercent) const {
    const double x = pitchPercent.x / 100, y = pitchPercent.y / 100;
    switch (orientation_) {
    // Pitch (25, 10) becomes u = 0.9, v = 0.25; toPitch reads that back as a = 0.25, b = 1 - 0.9 =
    // 0.1.
    case Orientation::HorizRight: return fromFractions(1 - y, x);
    case Orientation::HorizLeft: return fromFractions(y, x);
    case Orientation::Front: break;
    }
    return fromFractions(x, y);
}

platform::Point PitchMapping::toPitch(const platform::Point& canvas) const {
    const platform::Point f = toFractions(canvas);
    double a = f.x, b = f.y;
    if (orientation_ == Orientation::HorizRight) {
        a = f.y;
        b = 1 - f.x;
    } else if (orientation_ == Orientation::HorizLeft) {
        a = f.y;
        b = f.x;
    }
    return {roundPercent(a), roundPercent(b)};
}

platform::Point PitchMapping::fromFractions(double u, double v) const {
    const auto& [p1, p2, p3, p4] = markers_;
    const double left = p1.x + v * (p4.x - p1.x);
    // A top edge 200 wide and a bottom edge 400 wide give a row of 300 at v = 0.5.
    const double width = (p2.x - p1.x) + v * ((p3.x - p4.x) - (p2.x - p1.x));
    return {left + u * width, p1.y + v * (p4.y - p1.y)};
}

platform::Point PitchMapping::toFractions(const platform::Point& canvas) const {
    const auto& [p1, p2, p3, p4] = markers_;
    // v comes first because the row's left edge and width both depend on it.
    const double v = (canvas.y - p1.y) / (p4.y - p1.y);
    const double left = p1.x + v * (p4.x - p1.x);
    const double width = (p2.x - p1.x) + v * ((p3.x - p4.x) - (p2.x - p1.x));
    return {(canvas.x - left) / width, v};
}

} // namespace editor::pitch
