/*
 * Builds marking outlines in pitch metres and projects each point to image pixels. Curves and
 * lines are cut into pieces according to their estimated length on screen, and halfWidth is asked
 * again at each sample because the view's scale can change along the way.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fieldgen {

// Converts the pixel minimum to metres at this spot and takes the larger value: a 0.12 m line with
// a 2.2 px minimum at 10 px per metre gets max(0.06, 1.1 / 10) = 0.11 m a side.
double Shapes::halfWidth(Point p, Point n, double width, double minPx) const {
    return std::max(width / 2, minPx / 2 / p_.scaleAlong(p.x, p.y, n.x, n.y));
}

int Shapes::samplesFor(double screenLength, double pxPerSample) const {
    return std::clamp(static_cast<int>(std::ceil(screenLength / pxPerSample)), 1, 20000);
}

Polygon Shapes::line(Point a, Point b, double width, double minPx) const {
    // a and b must differ, as the direction is divided by their distance.
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const Point d{(b.x - a.x) / len, (b.y - a.y) / len}, n{-d.y, d.x};
    const double capA = halfWidth(a, d, width, minPx), capB = halfWidth(b, d, width, minPx);
    const Point from{a.x - d.x * capA, a.y - d.y * capA}, to{b.x + d.x * capB, b.y + d.y * capB};
    const Point s0 = p_.ground(from.x, from.y), s1 = p_.ground(to.x, to.y);
    const int count = samplesFor(std::hypot(s1.x - s0.x, s1.y - s0.y), 24);
    Polygon left, right;
    for (int i = 0; i <= count; ++i) {
        const double t = double(i) / count;
        const Point q{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        const double h = halfWidth(q, n, width, minPx);
        left.push_back(p_.ground(q.x + n.x * h, q.y + n.y * h));
        right.push_back(p_.ground(q.x - n.x * h, q.y - n.y * h));
    }
    // Going out along one side and back along the other gives one closed outline. It turns the
    // same way whatever the line's direction, so crossing lines in one fill add up instead of
    // cancelling out.
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
}

std::vector<Polygon> Shapes::arc(Point c, double radius, double a0, double a1, double width, double minPx) const {
    const double maxScale = std::max(p_.scaleAlong(c.x, c.y, 1, 0), p_.scaleAlong(c.x, c.y, 0, 1));
    const int n = std::max(8, samplesFor(radius * std::fabs(a1 - a0) * maxScale * 1.5, 1.5));
    Polygon outer, inner;
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        const Point dir{std::cos(a), std::sin(a)};
        const Point on{c.x + dir.x * radius, c.y + dir.y * radius};
        const double h = halfWidth(on, dir, width, minPx);
        outer.push_back(p_.ground(c.x + dir.x * (radius + h), c.y + dir.y * (radius + h)));
        inner.push_back(p_.ground(c.x + dir.x * (radius - h), c.y + dir.y * (radius - h)));
    }
    if (std::fabs(std::fabs(a1 - a0) - 2 * std::numbers::pi) < 1e-9) {
        std::reverse(inner.begin(), inner.end());
        return {outer, inner};
    }
    outer.insert(outer.end(), inner.rbegin(), inner.rend());
    return {outer};
}

Polygon Shapes::disc(Point c, double radius, double minRadiusPx) const {
    // The smaller scale decides, so the disc reaches the minimum radius even along its more
    // squeezed axis: with scales 10 and 4, a 2.5 px minimum needs 2.5 / 4 = 0.625 m.
    const double minScale = std::min(p_.scaleAlong(c.x, c.y, 1, 0), p_.scaleAlong(c.x, c.y, 0, 1));
    const double r = std::max(radius, minRadiusPx / minScale);
    const int n = std::max(24, samplesFor(2 * std::numbers::pi * r * minScale * 4, 1.5));
    Polygon out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        out.push_back(p_.ground(c.x + std::cos(a) * r, c.y + std::sin(a) * r));
    }
    return out;
}

Polygon Shapes::groundRect(double x0, double y0, double x1, double y1) const {
    return {p_.ground(x0, y0), p_.ground(x1, y0), p_.ground(x1, y1), p_.ground(x0, y1)};
}

} // namespace fieldgen
