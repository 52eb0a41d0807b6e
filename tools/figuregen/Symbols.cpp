/*
 * Assembles the finished SVG documents: direction symbols with one group per pose, front previews,
 * an overhead marker and a plain dummy. figureSymbols() lists the variants with their names and
 * offsets, and figureSvg() takes one of them and runs poseFigure() and drawFrame() for each pose.
 * Small string helpers wrap the paths in coloured groups. Groups are written in paint order, later
 * ones on top, so the underlay comes first.
 */
#include "Symbols.h"

#include "Body.h"
#include "FrameArt.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace figuregen {
namespace {

// Neutral greys for the tinted parts; fixed colours for the rest.
const char* const kInk = "#1d1d1d";
const char* const kShirtGrey = "#8c8c8c";
const char* const kStripeGrey = "#d8d8d8";
const char* const kShortsGrey = "#707070";
const char* const kSocksGrey = "#b6b6b6";
const char* const kSkinGrey = "#a8a8a8";
const char* const kBoots = "#2b2b2b";
const char* const kGloves = "#f2f2ee";
const char* const kHairMale = "#3b2a20";
const char* const kHairFemale = "#6b4328";
const char* const kEyes = "#2a1f19";
const char* const kShade = "#000";

struct Direction {
    const char* outfield;
    const char* keeper;
    double outfieldX, outfieldY, keeperX, keeperY;
};

// Indexed by the same number as View::direction, so the entries must stay in steps of 45 degrees
// starting from the front.
const std::array<Direction, 8> kDirections = {{
    {"southFront", "1_south", -19, -84, -20.65, -87.5},
    {"southEast", "2_south_east", -18.55, -82.65, -52.25, -153.15},
    {"east", "3_east", -28, -77.65, -55.25, -107.5},
    {"northEast", "4_north_east", -18, -83.75, -55.95, -154.8},
    {"northBack", "5_north", -16.65, -85.4, -56, -154.85},
    {"northWest", "6_north_west", -25.95, -82.6, -49.3, -154.55},
    {"west", "7_west", -18.8, -76.95, -41.15, -154.95},
    {"southWest", "8_south_west", -32.8, -80.95, 3.15, -155.7},
}};

// An empty id leaves the attribute out. The texts go in unescaped, so they must already be valid
// in XML.
std::string group(const std::string& id, const std::string& fill, const std::string& body) {
    return "<g" + (id.empty() ? std::string() : " id=\"" + id + "\"") + " fill=\"" + fill + "\">" + body + "</g>";
}

// Empty data gives no element at all, so a part hidden in some view leaves just its empty group.
std::string path(const std::string& d) { return d.empty() ? d : "<path d=\"" + d + "\"/>"; }

std::string underlay(const FrameArt& art) { return group("", kInk, path(art.underlay)); }

std::string partOf(const FrameArt& art, Part p) {
    auto it = art.fills.find(p);
    return it == art.fills.end() ? std::string() : path(it->second);
}

// All skin in one part: every named part costs the loader a layer per frame.
std::string allSkin(const FrameArt& art) {
    return partOf(art, Part::Face) + partOf(art, Part::Arms) + partOf(art, Part::Legs);
}

// The order matters: the hair cap is cut from the head's area and has to be painted over it, the
// shade falls on hair and tinted parts alike, and the eyes come after the shade so that it does
// not dim them.
std::string untinted(const FrameArt& art, bool female) {
    return group("", kBoots, partOf(art, Part::Boots)) + group("", kGloves, partOf(art, Part::Gloves)) +
           group("", female ? kHairFemale : kHairMale, partOf(art, Part::Hair) + path(art.hairCap)) +
           "<g fill=\"" + kShade + "\" fill-opacity=\".17\">" + path(art.shading) + "</g>" + group("", kEyes, path(art.eyes));
}

// One frame of a direction symbol: parts named "<part>__f<n>" so ids stay unique across frames.
std::string directionFrame(const FrameArt& art, int frame, bool female) {
    std::string f = "__f" + std::to_string(frame);
    std::string skin = group("skin_1" + f, kSkinGrey, allSkin(art));
    // Stripe groups follow the base so that they paint over it, and they are written even when
    // their paths are empty, so each frame offers the same set of ids.
    return "<g id=\"frame" + std::to_string(frame) + "\">" + underlay(art) +
           "<g id=\"shirt" + f + "\">" + group("base" + f, kShirtGrey, partOf(art, Part::Shirt)) +
           group("hstripes" + f, kStripeGrey, path(art.hoops)) + group("vstripes" + f, kStripeGrey, path(art.stripes)) + "</g>" +
           group("shorts" + f, kShortsGrey, partOf(art, Part::Shorts)) +
           group("socks" + f, kSocksGrey, partOf(art, Part::Socks)) + skin + untinted(art, female) + "</g>";
}

std::string svg(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\">" + body + "</svg>\n";
}

// Exact to the hundredth, as the placement offsets are.
std::string centerPoint(double x, double y) {
    char buf[96];
    // %g drops trailing zeros and keeps six significant digits, so 154.85 is written in full and
    // 84 without a fraction.
    std::snprintf(buf, sizeof buf, "<g id=\"centerPoint\" transform=\"translate(%g %g)\"/>", std::round(x * 100) / 100,
                  std::round(y * 100) / 100);
    return buf;
}

// The index is not checked; the previews and the dummy take entry 0, so the chosen list needs at
// least one pose.
const Pose& pick(const PoseTable& poses, bool keeper, size_t i) { return (keeper ? poses.keeper : poses.outfield)[i]; }

}  // namespace

std::vector<FigureSymbol> figureSymbols() {
    std::vector<FigureSymbol> list;
    // Two roles, two sexes, two leading sides and eight directions make 64 entries, with the
    // direction changing fastest.
    for (bool keeper : {false, true})
        for (bool female : {false, true})
            for (bool switched : {false, true})
                for (int d = 0; d < 8; ++d) {
                    const auto& dir = kDirections[d];
                    FigureSymbol s;
                    s.direction = d;
                    s.female = female;
                    s.keeper = keeper;
                    s.switched = switched;
                    if (keeper) {
                        // A switched female keeper in direction 2 becomes gkf_angle_3_east_switch;
                        // her outfield counterpart is feastSwitch.
                        s.name = std::string(female ? "gkf_angle_" : "gk_angle_") + dir.keeper + (switched ? "_switch" : "");
                        s.offsetX = dir.keeperX;
                        s.offsetY = dir.keeperY;
                    } else {
                        s.name = std::string(female ? "f" : "") + dir.outfield + (switched ? "Switch" : "");
                        s.offsetX = dir.outfieldX;
                        s.offsetY = dir.outfieldY;
                    }
                    list.push_back(s);
                }
    return list;
}

std::string figureSvg(const FigureSymbol& s, const PoseTable& poses) {
    const auto& actions = s.keeper ? poses.keeper : poses.outfield;
    // The marker and the anchor passed to drawFrame() use the same negated offset: southFront with
    // (-19, -84) puts both at (19, 84), so the ground point and the marker agree.
    std::string body = centerPoint(-s.offsetX, -s.offsetY);
    for (size_t i = 0; i < actions.size(); ++i) {
        // Mirroring acts on the pose before the figure is built, so the view direction and the
        // side of the light stay as they are.
        Pose pose = s.switched ? actions[i].mirrored() : actions[i];
        Figure3D fig = poseFigure({s.female, s.keeper}, pose);
        View view{s.direction, {-s.offsetX, -s.offsetY}};
        // Frames are numbered from 1, as in the pose table.
        body += directionFrame(drawFrame(fig, view), int(i) + 1, s.female);
    }
    return svg(body);
}

std::string previewSvg(bool keeper, const PoseTable& poses) {
    std::string body;
    for (int g = 0; g < 2; ++g) {
        bool female = g == 1;
        FrameArt art = drawFrame(poseFigure({female, keeper}, pick(poses, keeper, 0)), {0, {20, 84}});
        std::string f = female ? "__w" : "__m";
        // Keepers get no stripe groups here, unlike in the direction symbols, where the groups are
        // written for them too.
        std::string stripes = keeper ? std::string()
                                     : group("vstripes" + f, kStripeGrey, path(art.stripes)) +
                                           group("hstripes" + f, kStripeGrey, path(art.hoops));
        body += "<g id=\"player" + std::to_string(g) + "\">" + underlay(art) +
                group("shirt" + f, kShirtGrey, partOf(art, Part::Shirt)) + stripes +
                group("shorts" + f, kShortsGrey, partOf(art, Part::Shorts)) +
                group("socks" + f, kSocksGrey, partOf(art, Part::Socks)) +
                group("skin_1" + f, kSkinGrey, allSkin(art)) +
                untinted(art, female) + "</g>";
    }
    return svg(body);
}

std::string overheadSvg(bool keeper, double cx, double cy) {
    auto at = [&](double x, double y) { return num(cx + x) + " " + num(cy + y); };
    // Draws the ellipse as two arcs, from the left end to the right and back. With both centre
    // coordinates 20, ellipse(0, 0, 4.9, 5.3) gives M15.1 20a4.9 5.3 0 1 0 9.8 0a4.9 5.3 0 1 0
    // -9.8 0z.
    auto ellipse = [&](double x, double y, double rx, double ry) {
        return "M" + at(x - rx, y) + "a" + num(rx) + " " + num(ry) + " 0 1 0 " + num(2 * rx) + " 0a" + num(rx) + " " +
               num(ry) + " 0 1 0 " + num(-2 * rx) + " 0z";
    };
    // Seen from above, facing down the screen: shoulders and arms, the head, and a pointer ahead of the chest.
    std::string body = ellipse(0, 0.5, 10.8, 5.2) + ellipse(-10.2, 1.6, 2.9, 3.9) + ellipse(10.2, 1.6, 2.9, 3.9);
    std::string gloves = keeper ? ellipse(-10.6, 5.2, 2.3, 2.3) + ellipse(10.6, 5.2, 2.3, 2.3) : std::string();
    std::string head = ellipse(0, 0, 4.9, 5.3);
    std::string pointer = "M" + at(-3.2, 8.2) + "L" + at(0, 12.4) + "L" + at(3.2, 8.2) + "z";
    // The stroke is centred on the edge, so half of its width, 1.1, shows outside the fills
    // painted on top.
    std::string outline = std::string("<g fill=\"") + kInk + "\" stroke=\"" + kInk +
                          "\" stroke-width=\"2.2\" stroke-linejoin=\"round\"><path d=\"" + body + gloves + pointer +
                          "\"/></g>";
    std::string shade = "<path fill=\"#000\" fill-opacity=\".17\" d=\"" + ellipse(1.2, 2.4, 9.6, 3.6) + "\"/>";
    // Painted from the bottom up: the dark ellipse of 5.6 by 6 goes under the head of 4.9 by 5.3
    // and leaves a rim of 0.7.
    return svg(centerPoint(cx, cy) + outline + group("base", kShirtGrey, "<path d=\"" + body + "\"/>") + shade +
               group("", kGloves, "<path d=\"" + gloves + "\"/>") +
               group("", kInk, "<path d=\"" + ellipse(0, 0, 5.6, 6) + "\"/>") +
               group("", kHairMale, "<path d=\"" + head + "\"/>") +
               "<path fill=\"#fff\" fill-opacity=\".25\" d=\"" + ellipse(-1.4, -1.6, 2.2, 2) + "\"/>" +
               group("", "#fff", "<path d=\"" + pointer + "\"/>"));
}

std::string dummySvg(const PoseTable& poses) {
    // Anchored at the origin, so the body rises into negative y.
    FrameArt art = drawFrame(poseFigure({false, false}, pick(poses, false, 0)), {0, {0, 0}});
    std::string fills;
    // All parts but the boots share one grey group; stripes, hair cap and eyes are not used.
    for (const auto& [part, content] : art.fills)
        if (part != Part::Boots) fills += path(content);
    return svg(underlay(art) + group("", "#b4b4b4", fills) + group("", "#8a8a8a", partOf(art, Part::Boots)) +
               "<g fill=\"#000\" fill-opacity=\".15\">" + path(art.shading) + "</g>");
}

}  // namespace figuregen
