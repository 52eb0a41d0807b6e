/*
 * Holds the larger calculations of Point, Rectangle and Matrix. Matrix changes are appended to
 * what is already there, so createBox gets its result by calling scale, rotate and translate in
 * that order, and rotate itself goes through concat. The rectangle operations rely on isEmpty,
 * which also counts a negative or NaN size as empty.
 */
#include "platform/Geometry.h"

#include <algorithm>
#include <cmath>

namespace platform {

double Point::length() const { return std::hypot(x, y); }

void Point::normalize(double len) {
    const double l = length();
    // Dividing by a zero or non-finite length would put NaN or zeros into the coordinates, so the
    // point is left as it was.
    if (l == 0 || !std::isfinite(l)) return;
    x = x / l * len;
    y = y / l * len;
}

double Point::distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

Point Point::interpolate(const Point& a, const Point& b, double f) {
    return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
}

Point Point::polar(double len, double radians) { return {len * std::cos(radians), len * std::sin(radians)}; }

bool Rectangle::contains(double px, double py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
}

bool Rectangle::containsRect(const Rectangle& r) const {
    if (r.isEmpty()) return false;
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }

Rectangle Rectangle::intersection(const Rectangle& r) const {
    const double l = std::max(x, r.x), t = std::max(y, r.y);
    const double rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
    // The negated comparisons also turn a NaN among these four values into the empty result.
    // Touching edges, such as a right of 10 against a left of 10, are no overlap.
    if (!(rr > l) || !(b > t)) return {};
    return {l, t, rr - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
    if (isEmpty()) return r.isEmpty() ? Rectangle{} : r;
    if (r.isEmpty()) return *this;
    const double l = std::min(x, r.x), t = std::min(y, r.y);
    return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
}

void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    y -= dy;
    width += 2 * dx;
    height += 2 * dy;
}

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

void Matrix::scale(double sx, double sy) {
    // The translation is scaled too, since the scale comes after it: tx = 10 followed by scale(2,
    // 2) gives tx = 20.
    a *= sx; c *= sx; tx *= sx;
    b *= sy; d *= sy; ty *= sy;
}

void Matrix::rotate(double radians) {
    // Every unrotated object's matrix comes through here: sin(±0) is ±0 and cos(±0) is 1, without the calls.
    const double s = radians == 0 ? radians : std::sin(radians);
    const double c = radians == 0 ? 1.0 : std::cos(radians);
    Matrix r{c, s, -s, c, 0, 0};
    concat(r);
}

void Matrix::concat(const Matrix& m) {
    // The old values are copied because later lines still need members that earlier ones
    // overwrite.
    const Matrix t = *this;
    a = t.a * m.a + t.b * m.c;
    b = t.a * m.b + t.b * m.d;
    c = t.c * m.a + t.d * m.c;
    d = t.c * m.b + t.d * m.d;
    tx = t.tx * m.a + t.ty * m.c + m.tx;
    ty = t.tx * m.b + t.ty * m.d + m.ty;
}

void Matrix::invert() {
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        identity();
        return;
    }
    const Matrix t = *this;
    a = t.d / det;
    b = -t.b / det;
    c = -t.c / det;
    d = t.a / det;
    // The new offset is the old one sent back through the inverted linear part: scale 2 with tx =
    // 10 has det 4 and gives (0 - 2 * 10) / 4 = -5.
    tx = (t.c * t.ty - t.d * t.tx) / det;
    ty = (t.b * t.tx - t.a * t.ty) / det;
}

void Matrix::createBox(double sx, double sy, double rotation, double dx, double dy) {
    identity();
    scale(sx, sy);
    rotate(rotation);
    translate(dx, dy);
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    // After a rotation or skew any corner can be the outermost, so two opposite ones are not
    // enough.
    const Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                        transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, b = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x); rr = std::max(rr, q.x);
        t = std::min(t, q.y); b = std::max(b, q.y);
    }
    return {l, t, rr - l, b - t};
}

} // namespace platform
