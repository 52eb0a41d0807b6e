#include "GoalRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace goalgen {

namespace {

constexpr double PI = std::numbers::pi;

// The goal, in metres: mouth towards -y at angle 0, footprint centred on the origin.
constexpr double WIDTH = 5.0, HEIGHT = 2.0, DEPTH = 1.5, ROOF_DEPTH = 0.6;
constexpr double POST_RADIUS = 0.05, BAR_RADIUS = 0.032;
constexpr double MESH = 0.15;

// Camera: raised like the angled pitch views. Its scale is the largest at which the goal stays inside the
// frame at every turn (see fitScale), so the goal is shown as big as the frame allows.
constexpr double ELEVATION_DEGREES = 40, DISTANCE = 30;
constexpr double SHADOW_GROWTH = 0.3, EDGE_MARGIN_PX = 8;

struct Vec {
    double x = 0, y = 0, z = 0;
    Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec operator*(double k) const { return {x * k, y * k, z * k}; }
    double dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
};

struct Screen {
    double x, y, depth;
};

class Camera {
public:
    Camera(double turnDegrees, double pxPerMetre) : pxPerMetre_(pxPerMetre) {
        const double e = ELEVATION_DEGREES * PI / 180;
        eye_ = {0, -DISTANCE * std::cos(e), DISTANCE * std::sin(e)};
        forward_ = {0, std::cos(e), -std::sin(e)};
        up_ = {0, std::sin(e), std::cos(e)};
        const double t = turnDegrees * PI / 180;
        cos_ = std::cos(t), sin_ = std::sin(t);
    }

    // A point of the goal (its own axes) in the world: turned counter-clockwise seen from above.
    Vec world(const Vec& p) const { return {p.x * cos_ - p.y * sin_, p.x * sin_ + p.y * cos_, p.z}; }

    Screen project(const Vec& goalPoint) const {
        const Vec d = world(goalPoint) - eye_;
        const double depth = d.dot(forward_);
        const double f = pxPerMetre_ * DISTANCE;
        return {FRAME_WIDTH / 2.0 + f * d.x / depth, FRAME_HEIGHT / 2.0 - f * d.dot(up_) / depth, depth};
    }

    double pxPerMetreAt(double depth) const { return pxPerMetre_ * DISTANCE / depth; }

private:
    double pxPerMetre_;
    Vec eye_, forward_, up_;
    double cos_ = 1, sin_ = 0;
};

// One thing to paint and how far it is from the camera; far things are painted first.
struct Part {
    double depth;
    std::function<void(cairo_t*)> paint;
};

Vec lerp(const Vec& a, const Vec& b, double t) { return a + (b - a) * t; }

class GoalScene {
public:
    GoalScene(double turnDegrees, double pxPerMetre) : cam_(turnDegrees, pxPerMetre) {}

    std::vector<Part> parts() {
        const double hw = WIDTH / 2, front = -DEPTH / 2, back = DEPTH / 2, roof = front + ROOF_DEPTH;
        const Vec fl0{-hw, front, 0}, fr0{hw, front, 0}, fl1{-hw, front, HEIGHT}, fr1{hw, front, HEIGHT};
        const Vec rl{-hw, roof, HEIGHT}, rr{hw, roof, HEIGHT}, bl{-hw, back, 0}, br{hw, back, 0};
        net(fl0, fl1, rl, bl);
        net(fr0, fr1, rr, br);
        net(fl1, fr1, rr, rl);
        net(rl, rr, br, bl);
        tube(fl0, fl1, POST_RADIUS);
        tube(fr0, fr1, POST_RADIUS);
        tube(fl1, fr1, POST_RADIUS);
        tube(fl1, rl, BAR_RADIUS);
        tube(fr1, rr, BAR_RADIUS);
        tube(rl, rr, BAR_RADIUS);
        tube(rl, bl, BAR_RADIUS);
        tube(rr, br, BAR_RADIUS);
        tube(fl0, bl, BAR_RADIUS);
        tube(fr0, br, BAR_RADIUS);
        tube(bl, br, BAR_RADIUS);
        std::stable_sort(parts_.begin(), parts_.end(), [](const Part& a, const Part& b) { return a.depth > b.depth; });
        return std::move(parts_);
    }

    // A soft shadow on the ground under the goal, painted before everything else.
    void paintShadow(cairo_t* cr) const {
        for (int ring = 0; ring < 6; ++ring) {
            const double grow = SHADOW_GROWTH / 5 * ring;
            const double hw = WIDTH / 2 + grow, hd = DEPTH / 2 + grow;
            moveThrough(cr, {{-hw, -hd, 0}, {hw, -hd, 0}, {hw, hd, 0}, {-hw, hd, 0}});
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.045);
            cairo_fill(cr);
        }
    }

private:
    void moveThrough(cairo_t* cr, const std::vector<Vec>& pts) const {
        for (size_t i = 0; i < pts.size(); ++i) {
            const Screen s = cam_.project(pts[i]);
            i == 0 ? cairo_move_to(cr, s.x, s.y) : cairo_line_to(cr, s.x, s.y);
        }
    }

    double depthOf(const Vec& p) const { return cam_.project(p).depth; }

    // A net panel c0-c1-c2-c3: a faint grey fill and the mesh; lit panels a little lighter.
    void net(Vec c0, Vec c1, Vec c2, Vec c3) {
        const Vec centre = (c0 + c1 + c2 + c3) * 0.25;
        parts_.push_back({depthOf(centre), [=, this](cairo_t* cr) {
            moveThrough(cr, {c0, c1, c2, c3});
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0.6, 0.62, 0.65, 0.14);
            cairo_fill(cr);
            const double len01 = std::sqrt((c1 - c0).dot(c1 - c0)), len03 = std::sqrt((c3 - c0).dot(c3 - c0));
            const int across = std::max(1, static_cast<int>(std::round(len01 / MESH)));
            const int down = std::max(1, static_cast<int>(std::round(len03 / MESH)));
            for (int i = 1; i < across; ++i) moveThrough(cr, {lerp(c0, c1, double(i) / across), lerp(c3, c2, double(i) / across)});
            for (int j = 1; j < down; ++j) moveThrough(cr, {lerp(c0, c3, double(j) / down), lerp(c1, c2, double(j) / down)});
            cairo_set_source_rgba(cr, 0.42, 0.44, 0.47, 0.55);
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
        }});
    }

    // A white bar from a to b, shaded across its width as a round tube lit from the upper left; long bars are
    // cut into pieces so that each sorts at its own depth.
    void tube(Vec a, Vec b, double radius) {
        const int pieces = 6;
        for (int k = 0; k < pieces; ++k) {
            const Vec p = lerp(a, b, double(k) / pieces), q = lerp(a, b, double(k + 1) / pieces);
            parts_.push_back({depthOf((p + q) * 0.5) - radius, [=, this](cairo_t* cr) { paintTube(cr, p, q, radius); }});
        }
    }

    void paintTube(cairo_t* cr, const Vec& p, const Vec& q, double radius) const {
        const Screen s = cam_.project(p), t = cam_.project(q);
        const double w = 2 * radius * cam_.pxPerMetreAt((s.depth + t.depth) / 2);
        double nx = -(t.y - s.y), ny = t.x - s.x;
        const double len = std::hypot(nx, ny);
        if (len < 1e-9) nx = -1, ny = 0;
        else nx /= len, ny /= len;
        if (nx + ny > 0) nx = -nx, ny = -ny; // n points towards the light
        const double cx = (s.x + t.x) / 2, cy = (s.y + t.y) / 2;
        cairo_pattern_t* g = cairo_pattern_create_linear(cx + nx * w / 2, cy + ny * w / 2, cx - nx * w / 2, cy - ny * w / 2);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.86, 0.87, 0.88);
        cairo_pattern_add_color_stop_rgb(g, 0.3, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 0.7, 0.9, 0.91, 0.92);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.64, 0.67);
        cairo_set_source(cr, g);
        cairo_set_line_width(cr, std::max(w, 1.5));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, s.x, s.y);
        cairo_line_to(cr, t.x, t.y);
        cairo_stroke(cr);
        cairo_pattern_destroy(g);
    }

    Camera cam_;
    std::vector<Part> parts_;
};

} // namespace

double frameTurn(int index) { return ((index - 71 + FRAME_COUNT) % FRAME_COUNT) * 2.5; }

GoalRenderer::GoalRenderer() : pxPerMetre_(fitScale()) {}

// Offsets from the frame centre are proportional to the scale, so one pass at scale 1 over every turn and
// every outer point (frame corners, shadow, bar thickness) gives the largest scale that fits.
double GoalRenderer::fitScale() {
    const double hw = WIDTH / 2 + SHADOW_GROWTH, hd = DEPTH / 2 + SHADOW_GROWTH, top = HEIGHT + POST_RADIUS;
    const std::vector<Vec> outer{{-hw, -hd, 0}, {hw, -hd, 0}, {hw, hd, 0}, {-hw, hd, 0},
                                 {-hw, -hd, top}, {hw, -hd, top}, {hw, hd, top}, {-hw, hd, top}};
    double scale = 1e9;
    for (int i = 0; i < FRAME_COUNT; ++i) {
        const Camera cam(frameTurn(i), 1);
        for (const Vec& p : outer) {
            const Screen s = cam.project(p);
            const double dx = std::fabs(s.x - FRAME_WIDTH / 2.0), dy = std::fabs(s.y - FRAME_HEIGHT / 2.0);
            if (dx > 0) scale = std::min(scale, (FRAME_WIDTH / 2.0 - EDGE_MARGIN_PX) / dx);
            if (dy > 0) scale = std::min(scale, (FRAME_HEIGHT / 2.0 - EDGE_MARGIN_PX) / dy);
        }
    }
    return scale;
}

genkit::CairoSurface GoalRenderer::render(double turnDegrees) const {
    genkit::CairoSurface frame = genkit::newSurface(FRAME_WIDTH, FRAME_HEIGHT);
    cairo_t* cr = cairo_create(frame.get());
    GoalScene scene(turnDegrees, pxPerMetre_);
    scene.paintShadow(cr);
    for (const Part& part : scene.parts()) part.paint(cr);
    cairo_destroy(cr);
    return frame;
}

} // namespace goalgen
