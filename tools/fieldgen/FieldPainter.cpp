/*
 * Turns pitch measurements in metres into lists of coloured fills and strokes in image pixels, one
 * LayerDrawing per layer. Ground markings go through Shapes, which projects their outlines and
 * keeps thin lines visible; goals have height, so path3 projects their points itself. The view
 * decides whether goals() draws the upright or the flat form, and both are built from netPanel and
 * frameBar. The painter's state stays fixed after construction, so layers can be asked for in any
 * order.
 */
#include "FieldPainter.h"

#include "PitchModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fieldgen {

namespace {

constexpr Rgba WHITE{1, 1, 1, 1};
constexpr Rgba GRASS{0x31 / 255.0, 0xB6 / 255.0, 0, 1};
constexpr Rgba BAND{1, 1, 1, 0.11};
constexpr Rgba NET_FILL{0.86, 0.87, 0.88, 0.22};
constexpr Rgba NET_MESH{0.93, 0.93, 0.94, 0.6};
constexpr Rgba NET_EDGE{0.8, 0.81, 0.83, 0.9};
constexpr Rgba FRAME_EDGE{0.55, 0.57, 0.6, 1};
constexpr double NET_MESH_SPACING = 0.3;
constexpr double PI = std::numbers::pi;

Vec3 lerp(const Vec3& a, const Vec3& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

double distance(const Vec3& a, const Vec3& b) { return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z); }

} // namespace

// The projection is held by reference here and again inside shapes_, so it must outlive the
// painter.
FieldPainter::FieldPainter(const ViewProjection& projection, bool sideways)
    : p_(projection), shapes_(projection), sideways_(sideways) {}

LayerDrawing FieldPainter::pitch() const {
    LayerDrawing d;
    d.fill({shapes_.groundRect(-RUN_OFF, -RUN_OFF, PITCH_WIDTH + RUN_OFF, PITCH_LENGTH + RUN_OFF)}, GRASS);
    return d;
}

LayerDrawing FieldPainter::grass(bool constantU) const {
    // u runs across the screen: along x for front faces, along y for sideways ones.
    const bool bandsAlongX = constantU != sideways_;
    const double length = bandsAlongX ? PITCH_WIDTH : PITCH_LENGTH;
    const double other = bandsAlongX ? PITCH_LENGTH : PITCH_WIDTH;
    const double band = length / (bandsAlongX ? BANDS_ACROSS_WIDTH : BANDS_ALONG_LENGTH);
    std::vector<Polygon> light;
    // k starts below zero so that the pattern covers the run-off too. Across the width a band is
    // 68 / 13 ≈ 5.23 m, so k runs from -1 to 13 and the odd ones are lightened: -1 is clipped to
    // -3.5..0 and 13 to 68..71.5. Testing for even matters, because -1 % 2 is -1 in C++, not 1.
    for (int k = static_cast<int>(std::floor(-RUN_OFF / band)); k * band < length + RUN_OFF; ++k) {
        if (k % 2 == 0) continue;
        const double a = std::max(k * band, -RUN_OFF), b = std::min((k + 1) * band, length + RUN_OFF);
        light.push_back(bandsAlongX ? shapes_.groundRect(a, -RUN_OFF, b, other + RUN_OFF)
                                    : shapes_.groundRect(-RUN_OFF, a, other + RUN_OFF, b));
    }
    LayerDrawing d;
    d.fill(std::move(light), BAND);
    return d;
}

LayerDrawing FieldPainter::boundary() const {
    const Point c[4] = {{0, 0}, {PITCH_WIDTH, 0}, {PITCH_WIDTH, PITCH_LENGTH}, {0, PITCH_LENGTH}};
    std::vector<Polygon> lines;
    // Each line overruns its end points by half its width, so neighbours overlap and the corners
    // come out square; % 4 joins the last corner to the first.
    for (int i = 0; i < 4; ++i) lines.push_back(shapes_.line(c[i], c[(i + 1) % 4], LINE_WIDTH, MIN_LINE_PX));
    LayerDrawing d;
    d.fill(std::move(lines), WHITE);
    return d;
}

LayerDrawing FieldPainter::markings() const {
    LayerDrawing d;
    const double half = PITCH_LENGTH / 2;
    d.fill({shapes_.line({0, half}, {PITCH_WIDTH, half}, LINE_WIDTH, MIN_LINE_PX)}, WHITE);
    d.fill(shapes_.arc({CENTRE_X, half}, CENTRE_CIRCLE_RADIUS, 0, 2 * PI, LINE_WIDTH, MIN_LINE_PX), WHITE);
    d.fill({shapes_.disc({CENTRE_X, half}, SPOT_RADIUS, MIN_SPOT_PX)}, WHITE);
    markEnd(d, 0, 1);
    markEnd(d, PITCH_LENGTH, -1);
    const Point corners[4] = {{0, 0}, {PITCH_WIDTH, 0}, {PITCH_WIDTH, PITCH_LENGTH}, {0, PITCH_LENGTH}};
    // Corner i owns the quarter turn from i * 90° to (i + 1) * 90°, which points into the pitch:
    // at {PITCH_WIDTH, 0} that is 90° to 180°, towards -x and +y. Reordering the corners would
    // turn arcs outwards.
    for (int i = 0; i < 4; ++i)
        d.fill(shapes_.arc(corners[i], CORNER_ARC_RADIUS, i * PI / 2, (i + 1) * PI / 2, LINE_WIDTH, MIN_LINE_PX), WHITE);
    return d;
}

// The markings of one end; in points into the pitch from the goal line.
void FieldPainter::markEnd(LayerDrawing& d, double goalLine, double in) const {
    std::vector<Polygon> lines;
    for (auto [halfWidth, depth] : {std::pair{PENALTY_AREA_HALF_WIDTH, PENALTY_AREA_DEPTH},
                                    std::pair{GOAL_AREA_HALF_WIDTH, GOAL_AREA_DEPTH}}) {
        const double l = CENTRE_X - halfWidth, r = CENTRE_X + halfWidth, edge = goalLine + in * depth;
        lines.push_back(shapes_.line({l, goalLine}, {l, edge}, LINE_WIDTH, MIN_LINE_PX));
        lines.push_back(shapes_.line({r, goalLine}, {r, edge}, LINE_WIDTH, MIN_LINE_PX));
        lines.push_back(shapes_.line({l, edge}, {r, edge}, LINE_WIDTH, MIN_LINE_PX));
    }
    d.fill(std::move(lines), WHITE);
    const Point spot{CENTRE_X, goalLine + in * PENALTY_SPOT_DISTANCE};
    d.fill({shapes_.disc(spot, SPOT_RADIUS, MIN_SPOT_PX)}, WHITE);
    // The arc outside the penalty area: where the circle about the spot lies beyond the area's edge.
    const double reach = std::asin((PENALTY_AREA_DEPTH - PENALTY_SPOT_DISTANCE) / CENTRE_CIRCLE_RADIUS);
    // reach is the angle at which the circle crosses the area's edge: asin(5.5 / 9.15) ≈ 37°. Half
    // the visible arc is then 90° - 37° = 53°, so the end at y = 0 draws 37° to 143° and the
    // other, centred on 270°, 217° to 323°.
    const double mid = in > 0 ? PI / 2 : 3 * PI / 2, span = PI / 2 - reach;
    d.fill(shapes_.arc(spot, CENTRE_CIRCLE_RADIUS, mid - span, mid + span, LINE_WIDTH, MIN_LINE_PX), WHITE);
}

LayerDrawing FieldPainter::goals() const {
    LayerDrawing d;
    for (auto [goalLine, out] : {std::pair{0.0, -1.0}, std::pair{PITCH_LENGTH, 1.0}})
        d.append(p_.upright() ? uprightGoal(goalLine, out) : flatGoal(goalLine, out));
    return d;
}

// Gives samples + 1 points with both ends included; samples must be at least 1, as it is the
// divisor.
Polygon FieldPainter::path3(const Vec3& a, const Vec3& b, int samples) const {
    Polygon out;
    for (int i = 0; i <= samples; ++i) out.push_back(p_.at(lerp(a, b, double(i) / samples)));
    return out;
}

void FieldPainter::frameBar(LayerDrawing& d, const Vec3& a, const Vec3& b, double widthPx) const {
    // The grey stroke goes first and is 1.5 px wider, which leaves a rim of 0.75 px on each side
    // of the white one.
    d.stroke(path3(a, b, 8), widthPx + 1.5, FRAME_EDGE);
    d.stroke(path3(a, b, 8), widthPx, WHITE);
}

// The corners must go round the panel in order: mesh lines join edge c0-c1 to c3-c2 and edge c0-c3
// to c1-c2, so swapping two neighbours would make them cross.
LayerDrawing FieldPainter::netPanel(const Vec3& c0, const Vec3& c1, const Vec3& c2, const Vec3& c3) const {
    LayerDrawing d;
    Polygon outline;
    for (auto [a, b] : {std::pair{c0, c1}, std::pair{c1, c2}, std::pair{c2, c3}, std::pair{c3, c0}}) {
        Polygon edge = path3(a, b, 8);
        // The last point is dropped because the next edge starts on it.
        outline.insert(outline.end(), edge.begin(), edge.end() - 1);
    }
    d.fill({outline}, NET_FILL);
    const Vec3 mid = lerp(lerp(c0, c1, 0.5), lerp(c3, c2, 0.5), 0.5);
    const double scale = p_.acrossScale(mid.x, mid.y);
    const double meshPx = std::max(0.6, 0.025 * scale);
    // Cells are counted on the two edges that meet at c0, and their size is adjusted to fit: 7.32
    // m of crossbar / 0.3 rounds to 24 cells, so 23 inner lines. The opposite edge is cut into the
    // same number, so cells narrow where it is shorter.
    const int across = std::max(1, static_cast<int>(std::round(distance(c0, c1) / NET_MESH_SPACING)));
    const int down = std::max(1, static_cast<int>(std::round(distance(c0, c3) / NET_MESH_SPACING)));
    for (int i = 1; i < across; ++i) {
        const double s = double(i) / across;
        d.stroke(path3(lerp(c0, c1, s), lerp(c3, c2, s), 6), meshPx, NET_MESH);
    }
    for (int j = 1; j < down; ++j) {
        const double t = double(j) / down;
        d.stroke(path3(lerp(c0, c3, t), lerp(c1, c2, t), 6), meshPx, NET_MESH);
    }
    // LayerDrawing::paint leaves strokes open, so the first point is repeated to close the border.
    outline.push_back(outline.front());
    d.stroke(std::move(outline), std::max(0.8, 0.04 * scale), NET_EDGE);
    return d;
}

LayerDrawing FieldPainter::uprightGoal(double goalLine, double out) const {
    const double xl = CENTRE_X - GOAL_HALF_WIDTH, xr = CENTRE_X + GOAL_HALF_WIDTH, h = GOAL_HEIGHT;
    const double roof = goalLine + out * GOAL_ROOF_DEPTH, back = goalLine + out * GOAL_DEPTH;
    const double postPx = std::max(POST_WIDTH * p_.acrossScale(CENTRE_X, goalLine), MIN_LINE_PX);

    // Net panels far to near (further up the screen is further away); the white frame on top, so that it
    // reads even where the net lies between it and the camera.
    struct Panel {
        double depth;
        LayerDrawing drawing;
    };
    auto groundY = [this](double x, double y) { return p_.ground(x, y).y; };
    std::vector<Panel> panels;
    for (double x : {xl, xr})
        panels.push_back({groundY(x, (goalLine + back) / 2), netPanel({x, goalLine, 0}, {x, goalLine, h}, {x, roof, h}, {x, back, 0})});
    panels.push_back({groundY(CENTRE_X, (goalLine + roof) / 2), netPanel({xl, goalLine, h}, {xr, goalLine, h}, {xr, roof, h}, {xl, roof, h})});
    panels.push_back({groundY(CENTRE_X, (roof + back) / 2), netPanel({xl, roof, h}, {xr, roof, h}, {xr, back, 0}, {xl, back, 0})});
    // Panels at equal depth keep the order they were added in: sides, roof, back.
    std::stable_sort(panels.begin(), panels.end(), [](const Panel& a, const Panel& b) { return a.depth < b.depth; });
    LayerDrawing d;
    for (const Panel& panel : panels) d.append(panel.drawing);
    frameBar(d, {xl, goalLine, 0}, {xl, goalLine, h}, postPx);
    frameBar(d, {xr, goalLine, 0}, {xr, goalLine, h}, postPx);
    frameBar(d, {xl, goalLine, h}, {xr, goalLine, h}, postPx);
    return d;
}

// The net is laid out at height 0 over the full GOAL_DEPTH; the roof's smaller depth plays no
// part.
LayerDrawing FieldPainter::flatGoal(double goalLine, double out) const {
    const double xl = CENTRE_X - GOAL_HALF_WIDTH, xr = CENTRE_X + GOAL_HALF_WIDTH;
    const double back = goalLine + out * GOAL_DEPTH;
    LayerDrawing d = netPanel({xl, goalLine, 0}, {xr, goalLine, 0}, {xr, back, 0}, {xl, back, 0});
    const double postPx = std::max(POST_WIDTH * p_.acrossScale(CENTRE_X, goalLine), MIN_LINE_PX);
    // From above the goal is its frame: the bars round the net, then the crossbar over the goal line.
    const double barPx = std::max(postPx * 0.6, MIN_LINE_PX * 0.75);
    // The crossbar comes last and at full post width, so it covers the ends of the thinner side
    // bars.
    frameBar(d, {xl, goalLine, 0}, {xl, back, 0}, barPx);
    frameBar(d, {xl, back, 0}, {xr, back, 0}, barPx);
    frameBar(d, {xr, back, 0}, {xr, goalLine, 0}, barPx);
    frameBar(d, {xl, goalLine, 0}, {xr, goalLine, 0}, postPx);
    return d;
}

} // namespace fieldgen
