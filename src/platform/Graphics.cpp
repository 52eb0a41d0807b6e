/*
 * Records drawing commands as a list of items and replays them into cairo. An item is a path with
 * a fill, a line style or neither, and the list order is the paint order. The drawing calls share
 * a pen and a subpath number; a segment is appended to the open fill and to the current stroke, so
 * one command can feed two items. Changes go through changed(), which drops the cached
 * measurements and notifies onChange_; bounds, hitReach and hitTest measure again on the next
 * request.
 */
#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>

namespace platform {

using gfx::Item;
using gfx::LineStyle;
using gfx::Paint;
using gfx::Segment;

namespace {

// Control-point distance of a cubic quarter ellipse.
constexpr double Kappa = 0.5522847498307936;

bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Splits 0xRRGGBB into channels from 0 to 1: 0xFF8000 gives 1, about 0.502 and 0.
gfx::Stop stop(double offset, uint32_t rgb, double alpha) {
    return {offset, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
            std::clamp(alpha, 0.0, 1.0)};
}

Segment move(double x, double y) { return {Segment::Move, {x, y}}; }
Segment line(double x, double y) { return {Segment::Line, {x, y}}; }
Segment cubic(double x1, double y1, double x2, double y2, double x, double y) {
    return {Segment::Cubic, {x1, y1, x2, y2, x, y}};
}
Segment close() { return {Segment::Close, {}}; }

// Gives no useful point for Close, which carries no coordinates; the callers here skip that kind
// or never pass it.
Point endPoint(const Segment& s) {
    switch (s.kind) {
    case Segment::Quad: return {s.p[2], s.p[3]};
    case Segment::Cubic: return {s.p[4], s.p[5]};
    default: return {s.p[0], s.p[1]};
    }
}

// A rectangle with elliptical corners, clockwise from the top edge. r = {tlx, tly, trx, try, brx, bry, blx, bly}.
std::vector<Segment> roundRect(double x, double y, double w, double h, const double (&r)[8]) {
    // k measures control points from the corner instead of from the arc's end: for a radius of 10
    // they lie about 4.48 from the corner.
    const double right = x + w, bottom = y + h, k = 1 - Kappa;
    std::vector<Segment> s{move(x + r[0], y), line(right - r[2], y)};
    if (r[2] > 0 && r[3] > 0)
        s.push_back(cubic(right - r[2] * k, y, right, y + r[3] * k, right, y + r[3]));
    s.push_back(line(right, bottom - r[5]));
    if (r[4] > 0 && r[5] > 0)
        s.push_back(cubic(right, bottom - r[5] * k, right - r[4] * k, bottom, right - r[4], bottom));
    s.push_back(line(x + r[6], bottom));
    if (r[6] > 0 && r[7] > 0)
        s.push_back(cubic(x + r[6] * k, bottom, x, bottom - r[7] * k, x, bottom - r[7]));
    s.push_back(line(x, y + r[1]));
    if (r[0] > 0 && r[1] > 0)
        s.push_back(cubic(x, y + r[1] * k, x + r[0] * k, y, x + r[0], y));
    s.push_back(close());
    return s;
}

// Turns a negative size into a positive one over the same range: x = 10, w = -4 becomes x = 6, w =
// 4. The shape code relies on this, as its clamps need a non-negative size.
void normalise(double& x, double& w) {
    if (w < 0) {
        x += w;
        w = -w;
    }
}

// Emits a path into cr, optionally mapping every point first (used for pixel-snapped device paths).
template <typename Map>
void emit(cairo_t* cr, const std::vector<Segment>& path, Map map) {
    // start is remembered because a Close takes the pen back to it.
    Point cur{}, start{};
    for (const Segment& s : path) {
        switch (s.kind) {
        case Segment::Move: {
            start = cur = map(Point{s.p[0], s.p[1]});
            cairo_move_to(cr, cur.x, cur.y);
            break;
        }
        case Segment::Line:
            cur = map(Point{s.p[0], s.p[1]});
            cairo_line_to(cr, cur.x, cur.y);
            break;
        case Segment::Quad: {
            // cairo has only cubic curves, so the quadratic is raised to one whose control points
            // lie two thirds of the way from each end to c. The declaration order also matters:
            // emitHinted counts on map being called in the order the points are stored.
            const Point c = map(Point{s.p[0], s.p[1]}), e = map(Point{s.p[2], s.p[3]});
            cairo_curve_to(cr, cur.x + 2.0 / 3 * (c.x - cur.x), cur.y + 2.0 / 3 * (c.y - cur.y),
                           e.x + 2.0 / 3 * (c.x - e.x), e.y + 2.0 / 3 * (c.y - e.y), e.x, e.y);
            cur = e;
            break;
        }
        case Segment::Cubic: {
            const Point c1 = map(Point{s.p[0], s.p[1]}), c2 = map(Point{s.p[2], s.p[3]}),
                        e = map(Point{s.p[4], s.p[5]});
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
            cur = e;
            break;
        }
        case Segment::Close:
            cairo_close_path(cr);
            cur = start;
            break;
        }
    }
}

void emit(cairo_t* cr, const std::vector<Segment>& path) {
    emit(cr, path, [](Point p) { return p; });
}

// The path in device space with horizontal and vertical lines moved onto the pixel grid: pixel centres for odd
// device widths, pixel edges for even ones, so the line covers whole pixels.
void emitHinted(cairo_t* cr, const std::vector<Segment>& path, double deviceWidth) {
    // Widths below one pixel count as 1 and so as odd. With a width of 1 the value 10.3 snaps to
    // 10.5, with a width of 2 to 10.
    const bool odd = static_cast<long>(std::lround(std::max(deviceWidth, 1.0))) % 2 == 1;
    auto snap = [odd](double v) { return odd ? std::floor(v) + 0.5 : std::round(v); };
    std::vector<Point> pts;
    for (const Segment& s : path) {
        // The number of points each kind stores; Close has none. The walk below and the final emit
        // must count the same way, or points would go to the wrong segments.
        const int n = s.kind == Segment::Cubic ? 3 : s.kind == Segment::Quad ? 2 : s.kind == Segment::Close ? 0 : 1;
        for (int i = 0; i < n; ++i) {
            Point p{s.p[2 * i], s.p[2 * i + 1]};
            cairo_user_to_device(cr, &p.x, &p.y);
            pts.push_back(p);
        }
    }
    // Snap each straight segment whose device direction is axis-aligned; shared end points move with it.
    size_t i = 0, subpathFirst = 0;
    // i is the index of the next unread point, so i - 1 is where the pen stands, and the path has
    // to begin with a Move. For a Close the edge runs from the last point to the subpath's first.
    for (const Segment& s : path) {
        if (s.kind == Segment::Move) {
            subpathFirst = i++;
        } else if (s.kind == Segment::Line || s.kind == Segment::Close) {
            const size_t a = i - 1, b = s.kind == Segment::Line ? i : subpathFirst;
            // Both ends get the same value, which keeps the line exactly straight. A point shared
            // by two lines in the same direction can be snapped twice without moving again, as
            // 10.5 stays 10.5 and 10 stays 10.
            if (std::abs(pts[a].y - pts[b].y) < 1e-6)
                pts[a].y = pts[b].y = snap(pts[b].y);
            else if (std::abs(pts[a].x - pts[b].x) < 1e-6)
                pts[a].x = pts[b].x = snap(pts[b].x);
            if (s.kind == Segment::Line)
                ++i;
        } else {
            i += s.kind == Segment::Cubic ? 3 : 2;
        }
    }
    // The points are already in device space, so the matrix must not be applied to them again. The
    // caller's cairo_restore brings it back.
    cairo_identity_matrix(cr);
    size_t k = 0;
    // The map ignores its argument and hands out the snapped points in stored order, so it works
    // only while emit calls it exactly once per point.
    emit(cr, path, [&](Point) { return pts[k++]; });
}

void setSource(cairo_t* cr, const Paint& paint) {
    if (paint.kind == Paint::Solid) {
        const gfx::Stop& s = paint.stops.front();
        cairo_set_source_rgba(cr, s.r, s.g, s.b, s.a);
        return;
    }
    // Gradients are defined on the unit square: the linear one runs from x = 0 to 1, the radial
    // one from the centre (0.5, 0.5) out to radius 0.5. The paint's matrix places that square in
    // the drawing.
    cairo_pattern_t* p = paint.kind == Paint::Linear ? cairo_pattern_create_linear(0, 0, 1, 0)
                                                     : cairo_pattern_create_radial(0.5, 0.5, 0, 0.5, 0.5, 0.5);
    for (const gfx::Stop& s : paint.stops)
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.r, s.g, s.b, s.a);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    // cairo's pattern matrix maps from the drawing to the pattern, the opposite direction of the
    // paint's matrix, hence the inverse.
    const Matrix m = paint.matrix.inverted();
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_pattern_set_matrix(p, &cm);
    cairo_set_source(cr, p);
    // The context keeps its own reference, so only the one from the create call is released here.
    cairo_pattern_destroy(p);
}

// A fill whose stops all have alpha 0 is not painted, though it still counts for bounds and
// hitTest.
bool paintsSomething(const Paint& paint) {
    return std::any_of(paint.stops.begin(), paint.stops.end(), [](const gfx::Stop& s) { return s.a > 0; });
}

void strokePath(cairo_t* cr, const Item& item) {
    const LineStyle& l = item.line;
    cairo_save(cr);
    // Zero thickness means a line one device pixel wide at any scale. With scaled off, the
    // thickness is likewise taken in device pixels.
    const bool deviceWidth = l.thickness == 0 || !l.scaled;
    double width = l.thickness == 0 ? 1.0 : l.thickness;
    if (l.pixelHinting) {
        if (!deviceWidth) {
            // emitHinted leaves the identity matrix behind, so the width has to be converted
            // before it runs. A horizontal vector is measured: thickness 3 under a scale of 2
            // gives 6.
            double dx = width, dy = 0;
            cairo_user_to_device_distance(cr, &dx, &dy);
            width = std::hypot(dx, dy);
        }
        emitHinted(cr, item.path, width);
    } else {
        // cairo transforms path points as they are added but the pen only when stroking. Resetting
        // the matrix in between therefore keeps the path in place and stops the width from being
        // scaled.
        emit(cr, item.path);
        if (deviceWidth)
            cairo_identity_matrix(cr);
    }
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, l.cap);
    cairo_set_line_join(cr, l.join);
    cairo_set_miter_limit(cr, l.miterLimit);
    cairo_set_source_rgba(cr, l.r, l.g, l.b, l.a);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Extremes of one coordinate of a quadratic or cubic Bézier, the end points included.
void curveRange(const double* v, int n, double& lo, double& hi) {
    // n is the number of points, end points included: 3 for a quadratic, 4 for a cubic.
    auto at = [&](double t) {
        const double u = 1 - t;
        return n == 3 ? u * u * v[0] + 2 * u * t * v[1] + t * t * v[2]
                      : u * u * u * v[0] + 3 * u * u * t * v[1] + 3 * u * t * t * v[2] + t * t * t * v[3];
    };
    auto consider = [&](double t) {
        if (t > 0 && t < 1) {
            const double x = at(t);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    };
    // Only the last point is added here; the caller must already have put v[0] into the range, as
    // pathExtent does with the pen.
    lo = std::min(lo, v[n - 1]);
    hi = std::max(hi, v[n - 1]);
    if (n == 3) {
        // The derivative of a quadratic is zero at one place at most. For 0, 10, 0 den is -20 and
        // t is 0.5, where the curve reaches 5, so the control value 10 does not count.
        const double den = v[0] - 2 * v[1] + v[2];
        if (den != 0)
            consider((v[0] - v[1]) / den);
        return;
    }
    // Roots of the derivative a t² + b t + c.
    const double a = -v[0] + 3 * v[1] - 3 * v[2] + v[3], b = 2 * (v[0] - 2 * v[1] + v[2]), c = v[1] - v[0];
    // The derivative is then linear and the division by 2a below would fail. The values 0, 10, 10,
    // 0 give a = 0, b = -20, c = 10, so t = 0.5 and the extreme is 7.5.
    if (std::abs(a) < 1e-12) {
        if (b != 0)
            consider(-c / b);
        return;
    }
    const double disc = b * b - 4 * a * c;
    // Without real roots the coordinate runs in one direction, and the end points are its
    // extremes.
    if (disc < 0)
        return;
    const double sq = std::sqrt(disc);
    consider((-b + sq) / (2 * a));
    consider((-b - sq) / (2 * a));
}

// Starts inside out, so the first point added sets all four sides. Checking x is enough for
// empty() because add always updates both axes.
struct Extent {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    bool empty() const { return x0 > x1; }
    void add(double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    void add(const Extent& e) {
        // Adding an empty extent as two points would make the sides infinite.
        if (!e.empty()) {
            add(e.x0, e.y0);
            add(e.x1, e.y1);
        }
    }
};

// Drawn extent only: a move that starts nothing adds no point.
Extent pathExtent(const std::vector<Segment>& path) {
    Extent e;
    Point cur{};
    for (const Segment& s : path) {
        if (s.kind == Segment::Move) {
            cur = {s.p[0], s.p[1]};
            continue;
        }
        // The closing edge joins points that the drawn segments have already added.
        if (s.kind == Segment::Close)
            continue;
        e.add(cur.x, cur.y);
        if (s.kind == Segment::Line) {
            e.add(s.p[0], s.p[1]);
        } else {
            const int n = s.kind == Segment::Quad ? 3 : 4;
            double xs[4] = {cur.x}, ys[4] = {cur.y};
            // Slot 0 holds the pen; point i of the curve is stored at p[2i - 2] and p[2i - 1].
            for (int i = 1; i < n; ++i) {
                xs[i] = s.p[2 * i - 2];
                ys[i] = s.p[2 * i - 1];
            }
            curveRange(xs, n, e.x0, e.x1);
            curveRange(ys, n, e.y0, e.y1);
        }
        cur = endPoint(s);
    }
    return e;
}

} // namespace

void Graphics::clear() {
    items_.clear();
    line_ = LineStyle{};
    fillItem_ = strokeItem_ = bareItem_ = -1;
    pen_ = subpathStart_ = {};
    ++subpath_;
    subpathDrawn_ = penLost_ = false;
    changed();
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool pixelHinting,
                         std::string_view scaleMode, std::string_view caps, std::string_view joints,
                         double miterLimit) {
    LineStyle l;
    // With a NaN thickness the other arguments are ignored and the default LineStyle is stored.
    if (!std::isnan(thickness)) {
        const gfx::Stop c = stop(0, color, alpha);
        l.thickness = std::clamp(thickness, 0.0, 255.0);
        l.r = c.r, l.g = c.g, l.b = c.b, l.a = c.a;
        l.pixelHinting = pixelHinting;
        l.scaled = scaleMode != "none";
        // Unknown names for caps and joints fall back to round.
        l.cap = caps == "none" ? CAIRO_LINE_CAP_BUTT : caps == "square" ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND;
        l.join = joints == "miter" ? CAIRO_LINE_JOIN_MITER
                 : joints == "bevel" ? CAIRO_LINE_JOIN_BEVEL
                                     : CAIRO_LINE_JOIN_ROUND;
        l.miterLimit = std::isfinite(miterLimit) ? std::max(miterLimit, 1.0) : 3.0;
    }
    line_ = l;
    // The next segment opens a new stroke item, so what is already drawn keeps its style. The fill
    // stays open, which lets the outline of one fill change style midway.
    strokeItem_ = bareItem_ = -1;
    changed();
}

void Graphics::beginFill(uint32_t color, double alpha) {
    Paint p{Paint::Solid, {stop(0, color, alpha)}, {}};
    // Must come before the new item: it may still stroke the closing edge of the previous fill,
    // and it resets the stroke index so that later strokes land after the new fill.
    closeFill();
    fillItem_ = -1;
    // The item is created while still empty to take its place in the list ahead of the strokes
    // drawn during the fill, which are then painted over it.
    item(fillItem_, std::move(p), LineStyle{});
    changed();
}

void Graphics::beginGradientFill(std::string_view type, const std::vector<uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const Matrix& matrix) {
    Paint p{type == "radial" ? Paint::Radial : Paint::Linear, {}, matrix};
    // The shortest of the three lists decides the number of stops; surplus entries in the others
    // are ignored.
    const size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    for (size_t i = 0; i < n; ++i)
        p.stops.push_back(stop(std::clamp(ratios[i], 0.0, 255.0) / 255.0, colors[i], alphas[i]));
    // A gradient without stops gets a transparent black one: it paints nothing but can still be
    // hit.
    if (p.stops.empty())
        p.stops.push_back(stop(0, 0, 0));
    closeFill();
    fillItem_ = -1;
    item(fillItem_, std::move(p), LineStyle{});
    changed();
}

void Graphics::endFill() {
    closeFill();
    fillItem_ = -1;
    changed();
}

void Graphics::moveTo(double x, double y) {
    // The pen position is unknown after this, so the next finite line or curve only sets the pen
    // and draws nothing.
    if (!finite({x, y}))
        penLost_ = true;
    else
        newSubpath({x, y});
    changed();
}

void Graphics::lineTo(double x, double y) {
    lineOrCurve(line(x, y));
    changed();
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    lineOrCurve({Segment::Quad, {cx, cy, x, y}});
    changed();
}

void Graphics::drawPath(const std::vector<int>& commands, const std::vector<double>& data) {
    // One change for the whole path: a wave line is tens of thousands of commands.
    auto notify = std::move(onChange_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly to keep the
    // calls below silent.
    onChange_ = nullptr;
    size_t i = 0;
    bool drew = false;
    for (int c : commands) {
        const size_t need = c == 3 ? 4 : 2;
        // An unknown command or too few remaining values ends the path here; the commands before
        // it stay drawn.
        if (c < 1 || c > 3 || i + need > data.size())
            break;
        if (c == 1)
            moveTo(data[i], data[i + 1]);
        else if (c == 2)
            lineTo(data[i], data[i + 1]);
        else
            curveTo(data[i], data[i + 1], data[i + 2], data[i + 3]);
        i += need;
        drew = true;
    }
    // Has to be restored before changed(), or the single notification would be lost.
    onChange_ = std::move(notify);
    if (drew)
        changed();
}

void Graphics::drawRect(double x, double y, double w, double h) {
    if (finite({x, y, w, h})) {
        normalise(x, w);
        normalise(y, h);
        addShape({move(x, y), line(x + w, y), line(x + w, y + h), line(x, y + h), close()});
    }
    changed();
}

void Graphics::drawCircle(double cx, double cy, double radius) {
    const double r = std::abs(radius);
    drawEllipse(cx - r, cy - r, 2 * r, 2 * r);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    if (finite({x, y, w, h})) {
        normalise(x, w);
        normalise(y, h);
        // The control points lie Kappa times the radius from each arc end, about 5.52 for a radius
        // of 10. The path starts and ends at the rightmost point, which is where the pen is left.
        const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry, kx = rx * Kappa, ky = ry * Kappa;
        addShape({move(x + w, cy), cubic(x + w, cy + ky, cx + kx, y + h, cx, y + h),
                  cubic(cx - kx, y + h, x, cy + ky, x, cy), cubic(x, cy - ky, cx - kx, y, cx, y),
                  cubic(cx + kx, y, x + w, cy - ky, x + w, cy), close()});
    }
    changed();
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH) {
    // NaN stands for "same as ellipseW".
    if (std::isnan(ellipseH))
        ellipseH = ellipseW;
    if (finite({x, y, w, h})) {
        normalise(x, w);
        normalise(y, h);
        // The arguments are full corner diameters, so they are limited to the side and then
        // halved: with w = 100, 20 gives a radius of 10 and 300 gives 50.
        const double rx = std::clamp(std::isfinite(ellipseW) ? ellipseW : 0.0, 0.0, w) / 2;
        const double ry = std::clamp(std::isfinite(ellipseH) ? ellipseH : 0.0, 0.0, h) / 2;
        addShape(roundRect(x, y, w, h, {rx, ry, rx, ry, rx, ry, rx, ry}));
    }
    changed();
}

void Graphics::drawRoundRectComplex(double x, double y, double w, double h, double topLeft, double topRight,
                                    double bottomLeft, double bottomRight) {
    if (finite({x, y, w, h})) {
        normalise(x, w);
        normalise(y, h);
        // Half the shorter side is the limit, so two corners on one side can meet but not overlap.
        const double most = std::min(w, h) / 2;
        auto r = [most](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, most) : 0.0; };
        // The parameters name bottom left before bottom right, while roundRect takes the corners
        // clockwise, so the last two change places.
        const double tl = r(topLeft), tr = r(topRight), br = r(bottomRight), bl = r(bottomLeft);
        addShape(roundRect(x, y, w, h, {tl, tl, tr, tr, br, br, bl, bl}));
    }
    changed();
}

void Graphics::render(cairo_t* cr) const {
    cairo_save(cr);
    // A context with antialiasing switched off keeps that setting.
    if (cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE)
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    // Where shapes within one fill overlap, an even number of layers leaves a hole. hitTest sets
    // the same rule so that such holes are not hit.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const Item& it : items_) {
        if (it.path.empty())
            continue;
        if (it.fill.kind != Paint::None && paintsSomething(it.fill)) {
            cairo_new_path(cr);
            emit(cr, it.path);
            setSource(cr, it.fill);
            cairo_fill(cr);
        } else if (it.line.present() && it.line.a > 0) {
            cairo_new_path(cr);
            strokePath(cr, it);
        }
    }
    cairo_restore(cr);
}

Rectangle Graphics::bounds(bool withStrokes) const {
    measure();
    return withStrokes ? strokeBounds_ : plainBounds_;
}

// Bounds and hit reach are asked for far more often than the commands change: kept until the next change.
void Graphics::measure() const {
    if (measured_)
        return;
    Extent plain, strokes, reach;
    for (const Item& it : items_) {
        const Extent e = pathExtent(it.path);
        plain.add(e);
        Extent s = e;
        if (it.line.present() && !e.empty()) {
            // Grows by half the thickness but by at least 1: thickness 10 adds 5 on each side,
            // thickness 0 adds 1. Miter tips can reach beyond this, which is why the hit reach is
            // computed separately.
            const double grow = std::max(it.line.thickness / 2, 1.0);
            s.add(e.x0 - grow, e.y0 - grow);
            s.add(e.x1 + grow, e.y1 + grow);
        }
        strokes.add(s);
        if (it.path.empty() || e.empty() || (it.fill.kind == Paint::None && !it.line.present()))
            continue;
        // What hitTest can find: inside the fill, or within a stroke's reach (miter tips and square caps go
        // beyond half the width); one pixel spare either way.
        double r = 1;
        // Thickness 4 with a miter limit of 3 gives 1 + 2 * 3 = 7. The floor of 1.5 covers square
        // caps, whose corners lie about 1.42 half widths from the line's end.
        if (it.fill.kind == Paint::None)
            r += (it.line.thickness == 0 ? 1.0 : it.line.thickness) / 2 * std::max(it.line.miterLimit, 1.5);
        reach.add(e.x0 - r, e.y0 - r);
        reach.add(e.x1 + r, e.y1 + r);
    }
    auto rect = [](const Extent& e) {
        return e.empty() ? Rectangle{} : Rectangle{e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0};
    };
    plainBounds_ = rect(plain);
    strokeBounds_ = rect(strokes);
    // With nothing to hit these stay infinite and inverted, and the range check in hitTest then
    // fails for every point.
    hitReach_[0] = reach.x0;
    hitReach_[1] = reach.y0;
    hitReach_[2] = reach.x1;
    hitReach_[3] = reach.y1;
    measured_ = true;
}

Rectangle Graphics::hitReach() const {
    measure();
    if (!(hitReach_[0] <= hitReach_[2] && hitReach_[1] <= hitReach_[3])) return {};
    return {hitReach_[0], hitReach_[1], hitReach_[2] - hitReach_[0], hitReach_[3] - hitReach_[1]};
}

bool Graphics::hitTest(double x, double y) const {
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    measure();
    // The cached reach turns away distant points before a cairo context is created for the exact
    // test.
    if (!(x >= hitReach_[0] && x <= hitReach_[2] && y >= hitReach_[1] && y <= hitReach_[3]))
        return false;
    // The surface only carries the context. cairo's in-fill and in-stroke tests ignore surface
    // size, so one pixel is enough.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    bool hit = false;
    for (const Item& it : items_) {
        if (it.path.empty() || (it.fill.kind == Paint::None && !it.line.present()))
            continue;
        cairo_new_path(cr);
        emit(cr, it.path);
        if (it.fill.kind != Paint::None) {
            hit = cairo_in_fill(cr, x, y);
        } else {
            // The context has the identity matrix, so widths are in the drawing's own units and a
            // zero thickness is tested as 1 unit.
            cairo_set_line_width(cr, it.line.thickness == 0 ? 1.0 : it.line.thickness);
            cairo_set_line_cap(cr, it.line.cap);
            cairo_set_line_join(cr, it.line.join);
            cairo_set_miter_limit(cr, it.line.miterLimit);
            hit = cairo_in_stroke(cr, x, y);
        }
        if (hit)
            break;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return hit;
}

// Succeeds only when the whole drawing is one solid fill with four axis-aligned edges. The checks
// run on the recorded path, so rectangles made with drawRect and with lineTo are both recognised.
std::optional<Rectangle> Graphics::filledRectangle() const {
    if (items_.size() != 1)
        return std::nullopt;
    const Item& it = items_[0];
    if (it.fill.kind != Paint::Solid || it.fill.stops.empty() || !(it.fill.stops[0].a >= 0.01) || it.line.present())
        return std::nullopt;
    // A move, three or four lines (the fourth back to the start) and at most a close.
    std::vector<Point> corners;
    for (size_t i = 0; i < it.path.size(); ++i) {
        const Segment& s = it.path[i];
        if (s.kind == Segment::Close && i + 1 == it.path.size())
            break;
        // The first segment must be a Move and the others Lines, so a second subpath or a curve
        // rules the path out.
        if ((i == 0) != (s.kind == Segment::Move) || (i > 0 && s.kind != Segment::Line))
            return std::nullopt;
        corners.push_back({s.p[0], s.p[1]});
    }
    // A rectangle drawn with three lineTo calls gets a fourth line back to its start from
    // closeFill, which repeats the first corner.
    if (corners.size() == 5 && corners[4] == corners[0])
        corners.pop_back();
    if (corners.size() != 4)
        return std::nullopt;
    // Edges alternate between horizontal and vertical, either way round.
    for (int first = 0; first < 2; ++first) {
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            const Point& a = corners[i];
            const Point& b = corners[(i + 1) % 4];
            // first = 0 expects edges 0 and 2 to be horizontal, first = 1 edges 1 and 3. Edges of
            // zero length fail in both cases.
            ok = (i % 2 == first) ? (a.y == b.y && a.x != b.x) : (a.x == b.x && a.y != b.y);
        }
        if (ok) {
            // Corners 0 and 2 are diagonal opposites, so they alone give the extent, whatever the
            // drawing direction.
            const double x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
            const double y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
            return Rectangle{x0, y0, x1 - x0, y1 - y0};
        }
    }
    return std::nullopt;
}

// Paths that only give bounds count as content too.
bool Graphics::isEmpty() const {
    return std::all_of(items_.begin(), items_.end(), [](const Item& it) { return it.path.empty(); });
}

void Graphics::lineOrCurve(Segment s) {
    const bool ok = s.kind == Segment::Line ? finite({s.p[0], s.p[1]}) : finite({s.p[0], s.p[1], s.p[2], s.p[3]});
    if (!ok) {
        penLost_ = true;
        return;
    }
    const Point end = endPoint(s);
    // After a lost pen the first finite end point only becomes the new pen: lineTo(NaN, 0),
    // lineTo(5, 5), lineTo(9, 9) draws just the line from (5, 5) to (9, 9).
    if (penLost_) {
        newSubpath(end);
        return;
    }
    addToTargets(s);
    subpathDrawn_ = true;
    pen_ = end;
}

// A segment goes into the open fill, the stroke of the current line style, or — with neither — a path that only
// gives bounds. Each follows the pen with a move when it jumped since the path's last segment.
void Graphics::addToTargets(const Segment& s) {
    auto add = [&](Item& it) {
        // A different number means the pen has jumped, or the item was opened midway, since this
        // path's last segment. A shape's own Move needs no other in front of it.
        if (it.subpath != subpath_ && s.kind != Segment::Move)
            it.path.push_back(move(pen_.x, pen_.y));
        it.subpath = subpath_;
        it.path.push_back(s);
    };
    if (fillItem_ >= 0)
        add(items_[fillItem_]);
    // item() may grow items_ and invalidate references to its elements, so the fill's segment is
    // added first and no reference is kept. The open items are held as indices for the same
    // reason.
    if (line_.present())
        add(item(strokeItem_, Paint{}, line_));
    if (fillItem_ < 0 && !line_.present())
        add(item(bareItem_, Paint{}, line_));
}

Item& Graphics::item(int& index, Paint fill, const LineStyle& line) {
    if (index < 0) {
        index = static_cast<int>(items_.size());
        items_.push_back({std::move(fill), line, {}, 0});
    }
    return items_[index];
}

void Graphics::addShape(const std::vector<Segment>& shape) {
    penLost_ = false;
    // The shape has to begin with a Move. Its point also replaces a lost pen, so shapes are drawn
    // after a bad coordinate.
    pen_ = subpathStart_ = endPoint(shape.front());
    ++subpath_;
    for (const Segment& s : shape)
        addToTargets(s);
    // The shape is closed; what follows starts a new subpath at its first point.
    newSubpath(pen_);
}

// Ends the open fill. Its subpath is closed back to its start, and the closing edge is stroked too.
void Graphics::closeFill() {
    // Runs while the stroke index is still set, so the closing edge joins the current stroke.
    // Nothing is added when the pen is already back at the start or the subpath has no segment.
    if (fillItem_ >= 0 && subpathDrawn_ && !(pen_ == subpathStart_))
        lineOrCurve(line(subpathStart_.x, subpathStart_.y));
    // Erasing shifts the items behind it, so the stored indices are valid again only after the
    // reset below.
    if (fillItem_ >= 0 && items_[fillItem_].path.empty())
        items_.erase(items_.begin() + fillItem_);
    fillItem_ = strokeItem_ = bareItem_ = -1;
    newSubpath(pen_);
}

// Only notes the position; addToTargets writes the Move once a segment follows, so repeated moves
// leave nothing in the paths. The point is taken by value because callers pass pen_ itself.
void Graphics::newSubpath(Point at) {
    pen_ = subpathStart_ = at;
    ++subpath_;
    subpathDrawn_ = penLost_ = false;
}

void Graphics::changed() {
    // Cleared before the callback, so a listener that asks for the bounds gets fresh ones.
    measured_ = false;
    if (onChange_)
        onChange_();
}

} // namespace platform
