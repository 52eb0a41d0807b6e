/*
 * Reads the plan of pitch views from JSON and works out where the pitch must lie on the canvas for
 * a view to show its part. ViewPlan::load checks ids and ranges and gives each view its tab, face
 * and camera. frameView lays the pitch out at unit size as that camera sees it, measures the
 * framed part and the grass through ViewProjection, and turns the two boxes into one scale and two
 * offsets that place the pitch's four corners.
 */
#include "ViewPlan.h"

#include "ViewProjection.h"
#include "editor/pitch/PitchViewTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace fieldgen {

namespace {

constexpr double CANVAS_WIDTH = 789, CANVAS_HEIGHT = 592;

Camera cameraFrom(const nlohmann::json& c) {
    return {c.at("distance").get<double>(), c.at("elevation").get<double>(), c.at("goalHeight").get<double>(),
            c.at("fitWidthRow").get<double>()};
}

double round3(double v) { return std::round(v * 1000) / 1000; }

// What must show in the view: the framed part's corners and, where it reaches a goal line, that goal.
std::vector<Point> framedPoints(const PlannedView& v, const ViewProjection& p) {
    // The four ground corners must stay first: frameView takes the first four points as the
    // corners when only one row has to fit.
    std::vector<Point> pts{p.ground(v.x0, v.y0), p.ground(v.x1, v.y0), p.ground(v.x1, v.y1), p.ground(v.x0, v.y1)};
    for (double goalLine : {0.0, PITCH_LENGTH}) {
        if (goalLine < v.y0 - 0.5 || goalLine > v.y1 + 0.5) continue;
        if (v.x1 < CENTRE_X - GOAL_HALF_WIDTH || v.x0 > CENTRE_X + GOAL_HALF_WIDTH) continue;
        const double out = goalLine == 0 ? -1 : 1;
        for (double x : {CENTRE_X - GOAL_HALF_WIDTH, CENTRE_X + GOAL_HALF_WIDTH}) {
            pts.push_back(p.at({x, goalLine, GOAL_HEIGHT}));
            pts.push_back(p.at({x, goalLine + out * GOAL_ROOF_DEPTH, GOAL_HEIGHT}));
            pts.push_back(p.ground(x, goalLine + out * GOAL_DEPTH));
        }
    }
    return pts;
}

struct Box {
    double left, right, top, bottom;
};

Box boxOf(const std::vector<Point>& pts) {
    Box b{pts[0].x, pts[0].x, pts[0].y, pts[0].y};
    for (const Point& q : pts) {
        b.left = std::min(b.left, q.x), b.right = std::max(b.right, q.x);
        b.top = std::min(b.top, q.y), b.bottom = std::max(b.bottom, q.y);
    }
    return b;
}

// The offset along one canvas axis that keeps the framed part inside the margins and, among those, shows the
// least backdrop beside the grass. Ties centre the grass when it fits, else the framed part.
double shift(double lo, double hi, double grassLo, double grassHi, double scale, double size, double margin) {
    // t may run from minT, where the low edge touches its margin, to maxT, where the high edge
    // does. With lo -0.5, hi 0.5, scale 600, size 789 and margin 0.05 that is 339.45 to 449.55.
    const double minT = size * margin - lo * scale, maxT = size * (1 - margin) - hi * scale;
    const bool grassFits = (grassHi - grassLo) * scale <= size;
    const double centred = size / 2 - (grassFits ? grassLo + grassHi : lo + hi) / 2 * scale;
    auto backdrop = [&](double t) {
        return std::max(0.0, grassLo * scale + t) + std::max(0.0, size - (grassHi * scale + t));
    };
    double best = std::clamp(centred, minT, maxT);
    // The backdrop shown is piecewise linear in t, so its least value lies at a limit or where a
    // grass edge meets a canvas edge; these four offsets are enough. The 1e-6 term only breaks
    // ties, towards the centred offset.
    for (double t : {minT, maxT, size - grassHi * scale, -grassLo * scale}) {
        t = std::clamp(t, minT, maxT);
        const double cost = backdrop(t) + 1e-6 * std::fabs(t - centred);
        if (cost < backdrop(best) + 1e-6 * std::fabs(best - centred)) best = t;
    }
    return best;
}

} // namespace

ViewPlan ViewPlan::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the view plan " + path);
    const nlohmann::json root = nlohmann::json::parse(in);
    ViewPlan plan;
    plan.margin = root.at("margin").get<double>();
    const auto& cameras = root.at("cameras");
    for (const auto& v : root.at("views")) {
        PlannedView pv;
        pv.id = v.at("id").get<int>();
        // Ids must run 1, 2, 3 and so on in file order, so a gap, a repeat or a swap stops here,
        // before the id is used to look up the face.
        if (pv.id != static_cast<int>(plan.views.size()) + 1)
            throw std::runtime_error("view plan: expected view " + std::to_string(plan.views.size() + 1) + ", found " +
                                     std::to_string(pv.id));
        pv.frames = v.at("frames").get<std::string>();
        pv.x0 = v.at("x").at(0).get<double>();
        pv.x1 = v.at("x").at(1).get<double>();
        pv.y0 = v.at("y").at(0).get<double>();
        pv.y1 = v.at("y").at(1).get<double>();
        if (!(pv.x0 < pv.x1 && pv.y0 < pv.y1)) throw std::runtime_error("view plan: empty part in view " + std::to_string(pv.id));
        pv.tab = tabOf(pv.id);
        pv.face = editor::pitch::pitchViewEntry(pv.id).face;
        pv.camera = cameraFrom(cameras.at(pv.tab));
        plan.views.push_back(pv);
    }
    if (plan.views.size() != 49) throw std::runtime_error("view plan: 49 views expected");
    return plan;
}

// The names double as keys of the plan's cameras object, where load looks them up, so they must
// match the plan letter for letter.
std::string tabOf(int pitchId) {
    if (pitchId <= 22) return "3D";
    if (pitchId <= 36) return "3D Eye Level";
    return "2D";
}

editor::pitch::PitchMarkers frameView(const PlannedView& view, double margin) {
    const bool sideways = view.face == "horizLeft" || view.face == "horizRight";
    const double across = sideways ? PITCH_LENGTH : PITCH_WIDTH, depth = sideways ? PITCH_WIDTH : PITCH_LENGTH;
    const Camera& cam = view.camera;
    // The whole pitch as the camera sees it, bottom edge 1 wide; the view is a zoom and pan of this shape.
    const double taper = cam.topDown() ? 1 : cam.distance / (cam.distance + depth);
    // The trapezoid's mean width times depth over width, squashed by the elevation. A camera
    // distance equal to the depth gives taper 0.5, so a far edge half as wide and a mean width of
    // 0.75.
    const double height = depth * (1 + taper) / 2 / across * cam.elevation;
    const editor::pitch::PitchMarkers unit{{-taper / 2, 0}, {taper / 2, 0}, {0.5, height}, {-0.5, height}};
    const ViewProjection p(unit, view.face, 1, 1, cam.goalHeight);

    const std::vector<Point> pts = framedPoints(view, p);
    Box framed = boxOf(pts);
    if (cam.fitWidthRow < 1) {
        // Only one row of the framed part has to fit: a low camera lets the near corners leave the picture.
        std::vector<Point> corners(pts.begin(), pts.begin() + 4);
        std::sort(corners.begin(), corners.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
        auto byX = [](const Point& a, const Point& b) { return a.x < b.x; };
        // std::minmax returns references into corners, so the vector must not be reordered or
        // resized while these names are in use.
        const auto [tl, tr] = std::minmax(corners[0], corners[1], byX);
        const auto [bl, br] = std::minmax(corners[2], corners[3], byX);
        // 0 is the far row and 1 the near one. With tl.x -0.2, bl.x -0.4 and f 0.5 the left limit
        // is -0.3. Top and bottom keep the full box, goals included.
        const double f = cam.fitWidthRow;
        framed.left = tl.x + f * (bl.x - tl.x);
        framed.right = tr.x + f * (br.x - tr.x);
    }
    const PlannedView whole{0, "", -RUN_OFF, PITCH_WIDTH + RUN_OFF, -RUN_OFF, PITCH_LENGTH + RUN_OFF, "", view.face, cam};
    const Box grass = boxOf(framedPoints(whole, p));
    // The smaller scale wins, so both directions fit and the shape is not stretched. With margin
    // 0.05 the room is 710.1 by 532.8; a framed box 0.8 wide and 0.5 high allows 887.6 and 1065.6,
    // so 887.6 is used.
    const double scale = std::min(CANVAS_WIDTH * (1 - 2 * margin) / (framed.right - framed.left),
                                  CANVAS_HEIGHT * (1 - 2 * margin) / (framed.bottom - framed.top));
    const double dx = shift(framed.left, framed.right, grass.left, grass.right, scale, CANVAS_WIDTH, margin);
    const double dy = shift(framed.top, framed.bottom, grass.top, grass.bottom, scale, CANVAS_HEIGHT, margin);
    auto place = [&](const Point& q) { return Point{round3(q.x * scale + dx), round3(q.y * scale + dy)}; };
    return {place(unit.p1), place(unit.p2), place(unit.p3), place(unit.p4)};
}

} // namespace fieldgen
