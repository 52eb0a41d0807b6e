#pragma once

#include "platform/Geometry.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// Recorded geometry, shared by playback, bounds and hit testing.
namespace gfx {

struct Segment {
    enum Kind : uint8_t { Move, Line, Quad, Cubic, Close } kind;
    double p[6];
};

struct Stop {
    double offset, r, g, b, a;
};

struct Paint {
    enum Kind : uint8_t { None, Solid, Linear, Radial } kind = None;
    std::vector<Stop> stops; // one stop for a solid colour
    Matrix matrix;
};

struct LineStyle {
    double thickness = std::numeric_limits<double>::quiet_NaN(); // NaN: no line
    double r = 0, g = 0, b = 0, a = 1;
    bool pixelHinting = false;
    bool scaled = true;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
    cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
    double miterLimit = 3;
    bool present() const { return thickness == thickness; }
};

// One painted (or only measured) path: a fill, a stroke, or a path with neither.
struct Item {
    Paint fill;
    LineStyle line;
    std::vector<Segment> path;
    uint64_t subpath = 0; // the pen's subpath serial this path last followed
};

} // namespace gfx

// Vector drawing commands of one Sprite, Shape or MovieClip, recorded and played back through Cairo.
// Every fill uses the even-odd rule; a fill with alpha 0 paints nothing but still hits.
class Graphics {
public:
    static constexpr double NoLine = std::numeric_limits<double>::quiet_NaN();

    void clear();
    // thickness NaN: no line; 0: a hairline of one device pixel. scaleMode "none" keeps the thickness in device
    // pixels; caps "none"|"round"|"square", joints "miter"|"round"|"bevel".
    void lineStyle(double thickness = NoLine, uint32_t color = 0, double alpha = 1, bool pixelHinting = false,
                   std::string_view scaleMode = "normal", std::string_view caps = "round",
                   std::string_view joints = "round", double miterLimit = 3);
    void beginFill(uint32_t color, double alpha = 1);
    // type "linear" | "radial"; ratios 0–255. The gradient spans the unit square (0, 0)–(1, 1) (linear: left to
    // right; radial: centred, radius 0.5) mapped by matrix, e.g. Matrix::createBox(w, h, rotation, x, y).
    void beginGradientFill(std::string_view type, const std::vector<uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const Matrix& matrix = {});
    void endFill();

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);
    // Codes 1 = moveTo (2 numbers), 2 = lineTo (2), 3 = curveTo (4).
    void drawPath(const std::vector<int>& commands, const std::vector<double>& data);

    // Negative width or height extend left or up.
    void drawRect(double x, double y, double w, double h);
    void drawCircle(double cx, double cy, double radius);
    // The ellipse inscribed in the box; w and h are diameters.
    void drawEllipse(double x, double y, double w, double h);
    // ellipseW/ellipseH are the corner ellipse's diameters, clamped to w and h; ellipseH NaN = ellipseW.
    void drawRoundRect(double x, double y, double w, double h, double ellipseW,
                       double ellipseH = std::numeric_limits<double>::quiet_NaN());
    // Per-corner radii, each clamped to min(w, h) / 2.
    void drawRoundRectComplex(double x, double y, double w, double h, double topLeft, double topRight,
                              double bottomLeft, double bottomRight);

    // cr's current matrix maps local coordinates to device pixels.
    void render(cairo_t* cr) const;
    // Tight bounds of every path, style-less ones included; strokes widen by max(thickness / 2, 1).
    Rectangle bounds(bool withStrokes) const;
    // Inside a fill (even-odd) or within half the stroke width of a stroked segment; local coordinates.
    bool hitTest(double x, double y) const;
    // Where hitTest can be true (empty when nowhere).
    Rectangle hitReach() const;
    // The one axis-aligned rectangle the commands fill, when that is all they draw (one solid fill of alpha ≥ 0.01, no line).
    std::optional<Rectangle> filledRectangle() const;
    bool isEmpty() const;
    // Called after every change of the commands.
    void setChangeListener(std::function<void()> fn) { onChange_ = std::move(fn); }

private:
    void lineOrCurve(gfx::Segment s);
    void addToTargets(const gfx::Segment& s);
    gfx::Item& item(int& index, gfx::Paint fill, const gfx::LineStyle& line);
    void addShape(const std::vector<gfx::Segment>& shape);
    void closeFill();
    void newSubpath(Point at);
    void changed();
    void measure() const;

    std::vector<gfx::Item> items_;
    gfx::LineStyle line_;
    int fillItem_ = -1;   // the open fill
    int strokeItem_ = -1; // the stroke path being extended
    int bareItem_ = -1;   // the style-less path being extended
    Point pen_;
    Point subpathStart_;
    uint64_t subpath_ = 1;     // bumped whenever the pen jumps; paths follow it with a move
    bool subpathDrawn_ = false; // the current subpath has a segment
    bool penLost_ = false;      // a skipped non-finite point: the next point starts a new subpath
    std::function<void()> onChange_;
    // Measured from items_ on demand, dropped by changed().
    mutable bool measured_ = false;
    mutable Rectangle plainBounds_, strokeBounds_;
    mutable double hitReach_[4] = {}; // left, top, right, bottom; empty (left > right) when nothing can be hit
};

} // namespace platform
