/*
 * Turns pitch metres into image pixels by way of percentages of the pitch and the canvas mapping,
 * and derives local scales by measuring that same projection.
 */
#include "ViewProjection.h"

#include <cmath>

namespace fieldgen {

ViewProjection::ViewProjection(const editor::pitch::PitchMarkers& markers, std::string_view face, double scaleX,
                               double scaleY, double goalHeight)
    : mapping_(markers, face), sideways_(face == "horizLeft" || face == "horizRight"), scaleX_(scaleX),
      scaleY_(scaleY), goalHeight_(goalHeight) {}

Point ViewProjection::ground(double x, double y) const {
    const Point c = mapping_.toCanvas({x / PITCH_WIDTH * 100, y / PITCH_LENGTH * 100});
    return {c.x * scaleX_, c.y * scaleY_};
}

Point ViewProjection::at(const Vec3& p) const {
    const Point g = ground(p.x, p.y);
    if (p.z == 0 || goalHeight_ <= 0) return g;
    return {g.x, g.y - p.z * goalHeight_ * acrossScale(p.x, p.y)};
}

// Perspective changes the scale from point to point, so it is measured over 2 cm centred on the
// point: ends 0.1 pixels apart give 5 pixels per metre.
double ViewProjection::scaleAlong(double x, double y, double dx, double dy) const {
    constexpr double e = 0.01;
    const Point a = ground(x - dx * e, y - dy * e), b = ground(x + dx * e, y + dy * e);
    return std::hypot(b.x - a.x, b.y - a.y) / (2 * e);
}

double ViewProjection::acrossScale(double x, double y) const {
    return sideways_ ? scaleAlong(x, y, 0, 1) : scaleAlong(x, y, 1, 0);
}

} // namespace fieldgen
