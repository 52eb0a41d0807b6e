/*
 * Turns a posed 3-D figure and a viewing direction into flat SVG path strings. drawFrame() runs a
 * Painter, which projects each segment to a screen outline, decides pair by pair which lies in
 * front, and cuts the rear one back by a slightly widened copy of the front one. What remains is
 * merged by part, while the uncut outlines together give the underlay. Stripes, hair and eyes come
 * last, because they are clipped to the visible torso and head found before. Shapes and visible
 * areas share one index, and shapes point into the figure, which must outlive the painter.
 */
#include "FrameArt.h"

#include "Poly.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace figuregen {

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    if (s == "-0") s = "0";
    if (s.compare(0, 2, "0.") == 0) s.erase(0, 1);
    if (s.compare(0, 3, "-0.") == 0) s.erase(1, 1);
    return s;
}

namespace {

constexpr double kGround = 0.35;  // how far a step towards the viewer moves a point down the screen
constexpr double kOutline = 1.1;  // outer outline width
constexpr double kCut = 0.8;      // width of the inner outlines
constexpr double kStep = 1.0;     // longest chord when curves are flattened
constexpr double kSink = 0.5;     // how far the outline may reach below the anchor

struct Projector {
    M3 turn;
    P2 anchor;
    // In view space z points at the viewer and screen y grows downwards, so a point 10 units
    // nearer lands 3.5 px lower.
    P2 operator()(const V3& v) const {
        V3 r = turn * v;
        return {anchor.x + r.x, anchor.y - r.y + kGround * r.z};
    }
    double depth(const V3& v) const { return (turn * v).z; }
};

// A segment as it lands on the screen.
struct Shape {
    const Segment* seg = nullptr;
    bool blob = false;
    P2 a, b;  // capsule axis (blob: its centre twice)
    double za = 0, zb = 0;
    Region area;
    P2 lo{1e9, 1e9}, hi{-1e9, -1e9};
};

void bound(Shape& s, const std::vector<P2>& outline) {
    for (P2 p : outline) {
        s.lo = {std::min(s.lo.x, p.x), std::min(s.lo.y, p.y)};
        s.hi = {std::max(s.hi.x, p.x), std::max(s.hi.y, p.y)};
    }
}

// Keeps the arc under each chord at or below kStep: a half circle of radius 3 is about 9.42 px
// long and gets 10 steps.
int arcSteps(double r, double angle) { return std::max(2, int(std::ceil(std::abs(angle) * r / kStep))); }

void arc(std::vector<P2>& out, P2 c, double r, double from, double to) {
    int n = arcSteps(r, to - from);
    for (int i = 0; i <= n; ++i) {
        double a = from + (to - from) * i / n;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

std::vector<P2> circle(P2 c, double r) {
    std::vector<P2> out;
    arc(out, c, r, 0, 2 * kPi);
    out.pop_back();
    return out;
}

std::vector<P2> capsule(P2 c1, double r1, P2 c2, double r2) {
    P2 d = c2 - c1;
    double len = d.length();
    // When one disc all but swallows the other, the larger one is the whole outline. This also
    // keeps len above zero for the division below.
    if (len + std::min(r1, r2) <= std::max(r1, r2) + 0.05) return r1 > r2 ? circle(c1, r1) : circle(c2, r2);
    // beta is the angle from the axis to the tangent points. Equal radii give 90 degrees and two
    // half circles; r1 = 5, r2 = 2 and len = 6 give acos(0.5) = 60 degrees, so the small end spans
    // 120 degrees and the large one 240.
    double axis = std::atan2(d.y, d.x), beta = std::acos(std::clamp((r1 - r2) / len, -1.0, 1.0));
    std::vector<P2> out;
    arc(out, c2, r2, axis - beta, axis + beta);
    arc(out, c1, r1, axis + beta, axis + 2 * kPi - beta);
    return out;
}

// Monotone chain: after sorting, one pass builds one side of the hull and a pass back builds the
// other. Points where the turn is not strictly positive are popped, which also drops collinear and
// repeated ones. The cloud must not be empty; shape() calls this only for segments that have
// points.
std::vector<P2> convexHull(std::vector<P2> p) {
    std::sort(p.begin(), p.end(), [](P2 a, P2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<P2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && (h[k - 1] - h[k - 2]).cross(p[i] - h[k - 2]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && (h[k - 1] - h[k - 2]).cross(p[i] - h[k - 2]) <= 0) --k;
        h[k++] = p[i];
    }
    // The way back ends on the first point again, so the last entry is left out.
    h.resize(k - 1);
    return h;
}

// The hull with its corners rounded: quadratic curves from edge midpoint to edge midpoint.
std::vector<P2> rounded(const std::vector<P2>& h) {
    std::vector<P2> out;
    size_t n = h.size();
    for (size_t i = 0; i < n; ++i) {
        P2 from = (h[i] + h[(i + 1) % n]) * 0.5, corner = h[(i + 1) % n], to = (h[(i + 1) % n] + h[(i + 2) % n]) * 0.5;
        // About one point per 2 px: half edges adding up to 9.6 give 9 / 2 = 4 steps. The loop
        // stops short of t = 1, because the next corner's curve begins there.
        int steps = std::max(1, int((from - corner).length() + (corner - to).length()) / 2);
        for (int k = 0; k < steps; ++k) {
            double t = double(k) / steps;
            out.push_back(from * ((1 - t) * (1 - t)) + corner * (2 * t * (1 - t)) + to * (t * t));
        }
    }
    return out;
}

// The head: an ellipse whose long axis follows the head's up direction on the screen.
struct HeadView {
    P2 centre;
    double rx = 0, ry = 0, angle = 0;  // angle: clockwise turn of the long axis from vertical, radians
    M3 frame;                          // head orientation in view space
    // A point of the unit sphere in view space (x right, y up, z to the viewer) on the screen.
    P2 onScreen(const V3& v) const {
        double c = std::cos(angle), s = std::sin(angle);
        double u = (c * v.x - s * v.y) * rx, w = (s * v.x + c * v.y) * ry;  // along the minor and major axes
        return {centre.x + c * u + s * w, centre.y + s * u - c * w};
    }
};

HeadView headView(const Figure3D& f, P2 centre, const Projector& proj) {
    HeadView h;
    h.centre = centre;
    h.frame = proj.turn * f.head;
    V3 up = h.frame * V3{0, 1, 0};
    // Length of the up axis as seen on the screen: 1 for an upright head, near 0 when the crown
    // points along the line of sight. headRx 5, headRy 7 and a tilt of 0.6 give ry = 6.2.
    double tilt = std::hypot(up.x, up.y);
    h.rx = f.headRx;
    h.ry = f.headRx + (f.headRy - f.headRx) * tilt;
    h.angle = tilt > 1e-6 ? std::atan2(up.x, up.y) : 0.0;
    return h;
}

// The visible part of the cap of the unit sphere within `halfAngle` of `axis`, walked along rays from the centre.
std::vector<V3> visibleCap(const V3& axis, double halfAngle) {
    const int rays = 40;
    // A point of the sphere is in the cap when its dot product with the axis reaches this cosine,
    // so the axis must have unit length. Below, t is the distance from the disc's centre, and the
    // square root puts the point on the viewer's side of the sphere.
    double limit = std::cos(halfAngle);
    auto inside = [&](double theta, double t) {
        V3 n{t * std::cos(theta), t * std::sin(theta), std::sqrt(std::max(0.0, 1 - t * t))};
        return n.dot(axis) >= limit;
    };
    // Bisects between a radius inside the cap and one outside, whichever is larger. Sixteen
    // halvings of a 1/32 gap leave an error below a millionth, and the returned radius is still
    // inside.
    auto edge = [&](double theta, double in, double out) {
        for (int i = 0; i < 16; ++i) {
            double m = (in + out) / 2;
            (inside(theta, m) ? in : out) = m;
        }
        return in;
    };
    struct Span {
        bool any = false;
        double t0 = 0, t1 = 0;
    };
    std::vector<Span> spans(rays);
    for (int r = 0; r < rays; ++r) {
        double theta = 2 * kPi * r / rays;
        const int steps = 32;
        // Coarse scan of 33 radii. The span runs from the first hit to the last, and edge()
        // refines an end unless it lies at the centre or on the rim, where there is no outer
        // neighbour to bisect with.
        int first = -1, last = -1;
        for (int i = 0; i <= steps; ++i)
            if (inside(theta, double(i) / steps)) {
                if (first < 0) first = i;
                last = i;
            }
        if (first < 0) continue;
        spans[r] = {true, first == 0 ? 0 : edge(theta, double(first) / steps, double(first - 1) / steps),
                    last == steps ? 1 : edge(theta, double(last) / steps, double(last + 1) / steps)};
    }
    auto at = [&](int r, double t) {
        double theta = 2 * kPi * r / rays;
        return V3{t * std::cos(theta), t * std::sin(theta), 0};
    };
    std::vector<V3> outline;
    int start = -1;
    for (int r = 0; r < rays; ++r)
        if (!spans[r].any && spans[(r + 1) % rays].any) start = (r + 1) % rays;
    // No gap was found, so either all rays meet the cap and their outer ends alone close the
    // outline, or none does and the outline stays empty.
    if (start < 0) {
        for (int r = 0; spans[0].any && r < rays; ++r) outline.push_back(at(r, spans[r].t1));
        return outline;
    }
    std::vector<int> run;
    for (int r = start; spans[r].any && run.size() < size_t(rays); r = (r + 1) % rays) run.push_back(r);
    for (int r : run) outline.push_back(at(r, spans[r].t1));
    // Outer ends one way and inner ends back close the outline of a cap that does not surround the
    // centre.
    for (auto it = run.rbegin(); it != run.rend(); ++it) outline.push_back(at(*it, spans[*it].t0));
    return outline;
}

// +1: a lies in front of b; -1: behind; 0: they join without a seam.
int compare(const Shape& a, const Shape& b) {
    Kind ka = a.seg->kind, kb = b.seg->kind;
    bool sameSide = a.seg->side == b.seg->side;
    bool samePart = a.seg->part == b.seg->part;
    struct Rule {
        Kind front, back;
        bool sameSide;
    };
    static const Rule fixed[] = {
        {Kind::Torso, Kind::Pelvis, false},   {Kind::Torso, Kind::ShortsLeg, false}, {Kind::Torso, Kind::Neck, false},
        {Kind::Head, Kind::Neck, false},      {Kind::Head, Kind::Torso, false},      {Kind::Head, Kind::Pelvis, false},
        {Kind::Pelvis, Kind::Thigh, false},   {Kind::ShortsLeg, Kind::Thigh, true},  {Kind::Sleeve, Kind::UpperArm, true},
        {Kind::Sock, Kind::Shin, true},       {Kind::Boot, Kind::Sock, true},        {Kind::Glove, Kind::Forearm, true}};
    // Tested before the fixed order, so a sleeve and forearm of the same part and side run
    // together without an inner outline, as neither cuts the other.
    static const Rule joined[] = {{Kind::UpperArm, Kind::Forearm, true}, {Kind::Forearm, Kind::Hand, true},
                                  {Kind::Thigh, Kind::Shin, true},       {Kind::Pelvis, Kind::ShortsLeg, false},
                                  {Kind::Sleeve, Kind::Forearm, true}};
    for (const auto& r : joined)
        if (samePart && (!r.sameSide || sameSide) && ((ka == r.front && kb == r.back) || (ka == r.back && kb == r.front)))
            return 0;
    // These pairs keep their order from any view, whatever their depths. Rules with sameSide set
    // skip opposite limbs: a left boot against a right sock goes on to the later tests.
    for (const auto& r : fixed) {
        if (r.sameSide && !sameSide) continue;
        if (ka == r.front && kb == r.back) return 1;
        if (ka == r.back && kb == r.front) return -1;
    }
    if (a.blob && b.blob) return ka == Kind::Head ? 1 : kb == Kind::Head ? -1 : ka == Kind::Torso ? 1 : -1;
    auto closest = [](P2 p, P2 a, P2 b) {
        P2 d = b - a;
        double l = d.dot(d);
        return l > 0 ? std::clamp((p - a).dot(d) / l, 0.0, 1.0) : 0.0;
    };
    if (a.blob || b.blob) {
        // A limb is in front of a body block unless it lies clearly behind the block's middle.
        const Shape& blob = a.blob ? a : b;
        const Shape& limb = a.blob ? b : a;
        double t = closest(blob.a, limb.a, limb.b);
        double z = limb.za + (limb.zb - limb.za) * t;
        // With a torso at depth 5 the slack of 2 lets a limb at 3.5 still count as in front, since
        // 3.5 > 3.
        double slack = blob.seg->kind == Kind::Head ? 0.5 : 2.0;
        bool limbFront = z > blob.za - slack;
        return (limbFront == (&limb == &a)) ? 1 : -1;
    }
    // Two capsules: compare depths where their axes come closest on the screen.
    double s = 0, t = 0, best = 1e18;
    // Nine samples along a's axis find a starting pair near the closest approach; the three rounds
    // after it project each axis point on to the other axis in turn to sharpen it.
    for (int i = 0; i <= 8; ++i) {
        double si = i / 8.0;
        P2 p = a.a + (a.b - a.a) * si;
        double ti = closest(p, b.a, b.b);
        P2 q = b.a + (b.b - b.a) * ti;
        if ((p - q).dot(p - q) < best) best = (p - q).dot(p - q), s = si, t = ti;
    }
    for (int i = 0; i < 3; ++i) {
        s = closest(b.a + (b.b - b.a) * t, a.a, a.b);
        t = closest(a.a + (a.b - a.a) * s, b.a, b.b);
    }
    return a.za + (a.zb - a.za) * s >= b.za + (b.zb - b.za) * t ? 1 : -1;
}

bool overlaps(const Shape& a, const Shape& b) {
    // Slightly more than the cut width, since a front shape that merely comes close still reaches
    // its neighbour once it is grown by kCut.
    const double m = kCut + 0.5;
    return a.lo.x - m < b.hi.x && b.lo.x - m < a.hi.x && a.lo.y - m < b.hi.y && b.lo.y - m < a.hi.y;
}

// The front-facing part of a chest ring between two of its samples (indexes taken round the ring).
std::vector<P2> visibleRun(const Ring& ring, const Projector& proj, size_t from, size_t to) {
    std::vector<P2> run;
    size_t n = ring.points.size();
    auto facing = [&](size_t i) { return (proj.turn * ring.normals[i % n]).z; };
    for (size_t i = from; i <= to; ++i) {
        // Where facing changes between two samples, the silhouette point is interpolated and added
        // before the sample itself: facing values 0.2 and -0.3 give t = 0.4, two fifths of the way
        // along.
        bool here = facing(i) > 0;
        if (i > from && here != (facing(i - 1) > 0)) {
            double fa = facing(i - 1), fb = facing(i), t = fa / (fa - fb);
            run.push_back(proj(ring.points[(i - 1) % n] + (ring.points[i % n] - ring.points[(i - 1) % n]) * t));
        }
        if (here) run.push_back(proj(ring.points[i % n]));
    }
    return run;
}

// The whole front-facing arc of a ring, from one silhouette edge to the other.
std::vector<P2> frontArc(const Ring& ring, const Projector& proj) {
    size_t n = ring.points.size();
    auto facing = [&](size_t i) { return (proj.turn * ring.normals[i % n]).z > 0; };
    // Starts at a hidden sample followed by a visible one and goes once round, so the arc stays in
    // one piece even across index 0. A ring without such a change yields an empty arc.
    for (size_t i = 0; i < n; ++i)
        if (!facing(i) && facing(i + 1)) return visibleRun(ring, proj, i, i + n);
    return {};
}

Ring ringAt(const std::vector<Ring>& rings, double u) {
    // The clamp lets u equal the last index: with 5 rings, u = 4 gives i = 3 and t = 1, the last
    // ring itself. Needs at least two rings with equal sample counts.
    size_t i = std::min(size_t(u), rings.size() - 2);
    double t = u - i;
    Ring r;
    for (size_t k = 0; k < rings[i].points.size(); ++k) {
        r.points.push_back(rings[i].points[k] + (rings[i + 1].points[k] - rings[i].points[k]) * t);
        r.normals.push_back((rings[i].normals[k] + (rings[i + 1].normals[k] - rings[i].normals[k]) * t).unit());
    }
    return r;
}

class Painter {
public:
    Painter(const Figure3D& f, const View& v) : fig_(f) {
        proj_.turn = M3::ry(45.0 * v.direction);
        proj_.anchor = v.anchor;
    }

    FrameArt paint() {
        placeShapes();
        // A foot stepping towards the viewer lands below the ground line: lift the frame so that the figure stands
        // on its anchor instead of sinking into the pitch.
        double bottom = -1e9;
        for (const auto& s : shapes_) bottom = std::max(bottom, s.hi.y + kOutline);
        // With the anchor at y = 84 and the lowest outline at 90, the frame rises by 5.5 and ends
        // at 84.5. Shapes hold screen coordinates, so they have to be placed again.
        if (bottom > proj_.anchor.y + kSink) {
            proj_.anchor.y -= bottom - (proj_.anchor.y + kSink);
            placeShapes();
        }
        Region all, shade;
        std::map<Part, Region> parts;
        for (size_t i = 0; i < shapes_.size(); ++i) {
            // Stored before the shade of the same shape is taken, because shadeFor() reads it.
            visible_.push_back(subtract(shapes_[i].area, cutFor(i)));
            parts[shapes_[i].seg->part] = unite(parts[shapes_[i].seg->part], visible_[i]);
            // Takes the full area, not the cut one, so that the underlay also fills the gaps
            // cutFor() opens.
            all = unite(all, shapes_[i].area);
            shade = unite(shade, shadeFor(i));
        }
        art_.underlay = pathData(grow(all, kOutline));
        for (const auto& [part, area] : parts) art_.fills[part] = pathData(area);
        art_.shading = pathData(shade, 0.2);
        shirtStripes();
        hairAndEyes();
        return art_;
    }

private:
    void placeShapes() {
        shapes_.clear();
        for (const auto& s : fig_.segments) shapes_.push_back(shape(s));
    }

    // Placing the head also sets head_, which hairAndEyes() reads later; the second placement
    // after a lift refreshes it.
    Shape shape(const Segment& s) {
        Shape sh;
        sh.seg = &s;
        std::vector<P2> outline;
        if (s.kind == Kind::Head) {
            sh.blob = true;
            sh.a = sh.b = proj_(s.a);
            sh.za = sh.zb = proj_.depth(s.a);
            head_ = headView(fig_, sh.a, proj_);
            for (int i = 0; i < 48; ++i)
                outline.push_back(head_.onScreen({std::sin(i * kPi / 24), std::cos(i * kPi / 24), 0}));
        } else if (!s.points.empty()) {
            sh.blob = true;
            sh.a = sh.b = proj_(s.a);
            sh.za = sh.zb = proj_.depth(s.a);
            std::vector<P2> cloud;
            for (size_t i = 0; i < s.points.size(); ++i) {
                P2 c = proj_(s.points[i]);
                // A positive radius adds 16 points round the projected centre and looks equally
                // large from any view; other points join the hull bare.
                if (s.radii[i] <= 0) cloud.push_back(c);
                for (int k = 0; s.radii[i] > 0 && k < 16; ++k)
                    cloud.push_back({c.x + s.radii[i] * std::cos(k * kPi / 8), c.y + s.radii[i] * std::sin(k * kPi / 8)});
            }
            outline = rounded(convexHull(cloud));
        } else {
            sh.a = proj_(s.a);
            sh.b = proj_(s.b);
            sh.za = proj_.depth(s.a);
            sh.zb = proj_.depth(s.b);
            outline = capsule(sh.a, s.ra, sh.b, s.rb);
        }
        bound(sh, outline);
        sh.area = region(outline);
        return sh;
    }

    // Everything in front of segment i, widened by the inner outline.
    Region cutFor(size_t i) const {
        Region front;
        for (size_t j = 0; j < shapes_.size(); ++j)
            if (j != i && overlaps(shapes_[i], shapes_[j]) && compare(shapes_[j], shapes_[i]) > 0)
                front = unite(front, shapes_[j].area);
        return front.empty() ? front : grow(front, kCut);
    }

    // The shape minus itself moved towards the light: a crescent on the side away from it.
    Region shadeFor(size_t i) const {
        const Shape& s = shapes_[i];
        if (s.seg->kind == Kind::Boot || s.seg->kind == Kind::Glove) return {};
        // Two radii of 3 give 0.45 * 3 + 0.35 = 1.7, so the copy moves 1.7 left and 1.36 up,
        // leaving the crescent at the lower right.
        double size = s.blob ? (s.seg->kind == Kind::Head ? 1.6 : 2.4) : 0.45 * (s.seg->ra + s.seg->rb) / 2 + 0.35;
        return intersect(visible_[i], subtract(s.area, moved(s.area, {-size, -size * 0.8})));
    }

    // Answers 0 when the kind is absent, so the callers count on the figure having a torso and a
    // head.
    size_t indexOf(Kind k) const {
        for (size_t i = 0; i < shapes_.size(); ++i)
            if (shapes_[i].seg->kind == k) return i;
        return 0;
    }

    void shirtStripes() {
        const Region& chest = visible_[indexOf(Kind::Torso)];
        const auto& rings = fig_.chest;
        // Vertical stripes: every other sector of the chest, from hem to shoulders.
        const size_t sectors = 16, per = kRingSamples / sectors;
        Region vertical, hoops;
        for (size_t k = 0; k < sectors; k += 2) {
            std::vector<P2> left, right;
            for (const auto& r : rings) {
                auto run = visibleRun(r, proj_, k * per, (k + 1) * per);
                if (run.size() < 2) continue;
                left.push_back(run.front());
                right.push_back(run.back());
            }
            if (left.size() < 2) continue;
            left.insert(left.end(), right.rbegin(), right.rend());
            vertical = unite(vertical, region(left));
        }
        // Hoops: bands between interpolated rings.
        double top = double(rings.size() - 1);
        // With 5 rings top is 4: bands start at 0.4, 1.4, 2.4 and 3.4, each 0.5 high. The min
        // below keeps an upper edge from passing the last ring.
        for (double u = 0.1 * top; u < top - 0.1; u += 0.25 * top) {
            auto lower = frontArc(ringAt(rings, u), proj_);
            auto upper = frontArc(ringAt(rings, std::min(u + 0.125 * top, top)), proj_);
            if (lower.size() < 2 || upper.size() < 2) continue;
            lower.insert(lower.end(), upper.rbegin(), upper.rend());
            hoops = unite(hoops, region(lower));
        }
        art_.stripes = pathData(intersect(vertical, chest));
        art_.hoops = pathData(intersect(hoops, chest));
    }

    void hairAndEyes() {
        const Region& head = visible_[indexOf(Kind::Head)];
        V3 axis = head_.frame * (fig_.female ? V3{0, 0.55, -0.83} : V3{0, 0.72, -0.69}).unit();
        std::vector<P2> outline;
        for (const V3& v : visibleCap(axis, rad(fig_.female ? 88 : 80))) outline.push_back(head_.onScreen(v));
        if (outline.size() > 2) art_.hairCap = pathData(intersect(region(outline), head));
        Region eyes;
        for (double side : {-1.0, 1.0}) {
            // Eyes are drawn only while they face the viewer enough. With an upright head seen in
            // exact profile, the near eye has z = 0.36 and just passes the limit of 0.35, while
            // the far one has -0.36 and is dropped.
            V3 eye = head_.frame * V3{0.36 * side, 0.08, 0.93};
            if (eye.z > 0.35) eyes = unite(eyes, region(circle(head_.onScreen(eye), 0.55)));
        }
        art_.eyes = pathData(intersect(eyes, head));
    }

    const Figure3D& fig_;
    Projector proj_;
    HeadView head_;
    std::vector<Shape> shapes_;
    std::vector<Region> visible_;
    FrameArt art_;
};

}  // namespace

FrameArt drawFrame(const Figure3D& figure, const View& view) { return Painter(figure, view).paint(); }

}  // namespace figuregen
