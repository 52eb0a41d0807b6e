#pragma once

namespace platform {

struct Point {
    double x = 0;
    double y = 0;

    Point add(const Point& o) const { return {x + o.x, y + o.y}; }
    Point subtract(const Point& o) const { return {x - o.x, y - o.y}; }
    double length() const;
    // Scales the point so that its distance from the origin is len (a zero point stays zero).
    void normalize(double len);
    void offset(double dx, double dy) { x += dx; y += dy; }
    bool equals(const Point& o) const { return x == o.x && y == o.y; }
    bool operator==(const Point& o) const = default;

    static double distance(const Point& a, const Point& b);
    // f = 1 gives a, f = 0 gives b.
    static Point interpolate(const Point& a, const Point& b, double f);
    static Point polar(double len, double radians);
};

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point bottomRight() const { return {right(), bottom()}; }
    Point size() const { return {width, height}; }

    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    // Left and top edges are inside, right and bottom edges outside.
    bool contains(double px, double py) const;
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    // True only for an overlap of positive area.
    bool intersects(const Rectangle& r) const;
    // (0, 0, 0, 0) when the two do not overlap.
    Rectangle intersection(const Rectangle& r) const;
    // An empty operand is ignored; both empty gives (0, 0, 0, 0).
    Rectangle unionWith(const Rectangle& r) const;
    void inflate(double dx, double dy);
    void offset(double dx, double dy) { x += dx; y += dy; }
    bool equals(const Rectangle& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator==(const Rectangle& r) const = default;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty). translate, scale, rotate and concat append: after
// m.scale(2, 2); m.translate(10, 0) a point is scaled first, then moved.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    void identity() { *this = Matrix{}; }
    Matrix clone() const { return *this; }
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    // "this, then m".
    void concat(const Matrix& m);
    // A singular matrix becomes the identity.
    void invert();
    Matrix inverted() const { Matrix m = *this; m.invert(); return m; }
    // Scale, then rotate, then translate.
    void createBox(double sx, double sy, double rotation = 0, double dx = 0, double dy = 0);
    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The axis-aligned box of the four transformed corners.
    Rectangle transformRect(const Rectangle& r) const;
    bool equals(const Matrix& m) const { return *this == m; }
    bool operator==(const Matrix& m) const = default;

    // "first, then second".
    static Matrix multiply(const Matrix& first, const Matrix& second) { Matrix m = first; m.concat(second); return m; }
};

} // namespace platform
