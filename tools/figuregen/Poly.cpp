/*
 * Wraps the Clipper library: pixel outlines become integer paths on a fixed grid, set operations
 * run on those integers, and pathData() writes the result as compact SVG text. Areas follow the
 * non-zero fill rule, so overlapping paths of the same orientation count as one.
 */
#include "Poly.h"

#include "FrameArt.h"

#include <cctype>
#include <cmath>

namespace figuregen {
namespace {

constexpr double kGrid = 100.0;

Region clip(const Region& a, const Region& b, ClipperLib::ClipType type) {
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    Region out;
    c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

}  // namespace

Region region(const std::vector<P2>& outline) {
    ClipperLib::Path p;
    for (P2 v : outline) p.push_back({ClipperLib::cInt(std::lround(v.x * kGrid)), ClipperLib::cInt(std::lround(v.y * kGrid))});
    // Gives the outline Clipper's outer orientation, whichever way the caller walked round it.
    if (!ClipperLib::Orientation(p)) ClipperLib::ReversePath(p);
    return {p};
}

Region unite(const Region& a, const Region& b) { return clip(a, b, ClipperLib::ctUnion); }
Region subtract(const Region& a, const Region& b) { return b.empty() ? a : clip(a, b, ClipperLib::ctDifference); }
Region intersect(const Region& a, const Region& b) { return clip(a, b, ClipperLib::ctIntersection); }

Region grow(const Region& a, double by) {
    // The second argument is the arc tolerance in grid units, so round joins may stray by 0.02 px.
    ClipperLib::ClipperOffset o(2.0, 2.0);
    o.AddPaths(a, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    Region out;
    o.Execute(out, by * kGrid);
    return out;
}

Region moved(const Region& a, P2 by) {
    Region out = a;
    auto dx = ClipperLib::cInt(std::lround(by.x * kGrid)), dy = ClipperLib::cInt(std::lround(by.y * kGrid));
    for (auto& path : out)
        for (auto& p : path) p.X += dx, p.Y += dy;
    return out;
}

std::string pathData(const Region& r, double tolerance) {
    Region clean = r;
    ClipperLib::CleanPolygons(clean, tolerance * kGrid);
    std::string d;
    bool lastHasDot = false;
    // Separators only where the path grammar needs them: "1.5.5" reads as 1.5 and .5, "1-2" as 1 and -2.
    auto append = [&](double v) {
        std::string n = num(v);
        bool digitBefore = !d.empty() && std::isdigit(static_cast<unsigned char>(d.back()));
        if (digitBefore && n[0] != '-' && !(n[0] == '.' && lastHasDot)) d += ' ';
        d += n;
        lastHasDot = n.find('.') != std::string::npos;
    };
    for (const auto& path : clean) {
        if (path.size() < 3) continue;
        long px = 0, py = 0;
        for (size_t i = 0; i < path.size(); ++i) {
            // Steps are taken between rounded positions, so rounding errors do not add up along
            // the path.
            long x = std::lround(path[i].X / 10.0), y = std::lround(path[i].Y / 10.0);  // tenths of a pixel
            // One l serves the second and all later points, since further pairs repeat the
            // command.
            if (i < 2) d += i == 0 ? "M" : "l";
            append(i == 0 ? x / 10.0 : (x - px) / 10.0);
            append(i == 0 ? y / 10.0 : (y - py) / 10.0);
            px = x, py = y;
        }
        d += "z";
    }
    return d;
}

}  // namespace figuregen
