/*
 * Walks a folder of symbol libraries and draws their contents as contact sheets, one PNG per
 * library plus sets for the player figures and the built interface images. Each SVG is read as
 * text, its frames are counted, and one box covering all frames is measured before drawing starts,
 * so a figure keeps its place from frame to frame. Each drawn frame is then a freshly parsed
 * Symbol with its own tints and hidden parts, turned into a cell for the Sheet. Errors are thrown
 * up to main, which ends the run.
 */
#include "Render.h"
#include "Sheet.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>

// Writes contact sheets of every symbol library and of the interface images: each symbol and frame at 1x and 3x on
// the ground it is shown on, labelled with its id. Figures appear in the default kits, striped and dark-skinned.
namespace fs = std::filesystem;
using namespace artwork;

namespace {

// Background colours as 0xRRGGBB, chosen by groundFor() and painted behind the cells.
constexpr uint32_t kPitch = 0x4A8F3C, kPanel = 0x424345, kHeader = 0x545354, kBar = 0x303030, kDrop = 0x3A3A3A;

// One set of colours for a figure. tints() turns the colours into part tints and hiddenStripes()
// turns stripeLayer into the layers to hide.
struct Kit {
    const char* name;
    uint32_t shirt, shorts, socks, stripes, skin;
    std::string stripeLayer;  // shown stripe layer, "" for plain
};

const Kit kOutfield{"default", 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFF9966, ""};
const Kit kKeeper{"default", 0xFFFF02, 0x000000, 0xFFFF02, 0xFFFFFF, 0xFF9966, ""};
const Kit kStriped{"striped", 0xD01020, 0x202020, 0xD01020, 0xFFFFFF, 0xE2C29C, "vstripes"};
const Kit kHooped{"hooped", 0x1B7F3A, 0xFFFFFF, 0x1B7F3A, 0xFFFFFF, 0xFADEBE, "hstripes"};
// Differs from kOutfield only in the skin colour, so a difference between their cells comes from
// the skin parts.
const Kit kDark{"dark skin", 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x5C463C, ""};

// Both stripe layers get the stripe colour here; hiddenStripes() decides which one is seen. Skin
// is spread over the parts skin_1 to skin_5. A part that a drawing lacks does no harm, as its rule
// matches nothing.
std::vector<Tint> tints(const Kit& k) {
    std::vector<Tint> t{{"base", k.shirt}, {"hstripes", k.stripes}, {"vstripes", k.stripes}, {"shorts", k.shorts},
                        {"socks", k.socks}};
    for (int i = 1; i <= 5; ++i) t.push_back({"skin_" + std::to_string(i), k.skin});
    return t;
}

// Hides each stripe layer except the kit's own: "vstripes" hides only hstripes, and "" hides both.
std::vector<std::string> hiddenStripes(const Kit& k) {
    std::vector<std::string> h;
    for (const char* s : {"hstripes", "vstripes"})
        if (k.stripeLayer != s) h.push_back(s);
    return h;
}

// Smallest box around both. An empty box is skipped instead of merged, since its default corner
// (0, 0) would stretch the result to the origin. {0, 0, 10, 10} with {5, -5, 10, 10} gives {0, -5,
// 15, 15}.
Box unite(Box a, const Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    double x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Grows the box by p on each side and rounds to whole units, so at 1x the symbol is not shifted by
// a fraction of a pixel. {1.5, 2, 10.2, 8} padded by 2 becomes {-1, 0, 15, 12}.
Box pad(Box b, double p) { return {std::floor(b.x - p), std::floor(b.y - p), std::ceil(b.w + 2 * p), std::ceil(b.h + 2 * p)}; }

// Reads the translation of the element whose id is centerPoint. The pattern needs the transform
// attribute straight after the id. Without a match the symbol's origin (0, 0) is used.
std::pair<double, double> centerPoint(const std::string& svg) {
    static const std::regex cp(R"re(id="centerPoint"\s+transform="translate\(([-0-9.]+)[ ,]+([-0-9.]+)\))re");
    std::smatch m;
    if (!std::regex_search(svg, m, cp)) return {0, 0};
    return {std::stod(m[1]), std::stod(m[2])};
}

// A frame drawn into its box, with a small cross on the registration point.
Cell frameCell(const std::string& svg, const std::vector<Tint>& t, const std::vector<std::string>& hidden, int frame,
               const Box& box, double scale, uint32_t ground, const std::string& label, bool mark) {
    // The frame is fixed when the Symbol is parsed, so each cell parses the SVG again.
    Symbol symbol(svg, t, hidden, frame);
    Cell c{label, renderBox(symbol, box, scale), ground};
    if (mark) {
        auto [x, y] = centerPoint(svg);
        cairo_t* cr = cairo_create(c.image.get());
        cairo_set_source_rgba(cr, 1, 0.2, 0.2, 0.9);
        cairo_set_line_width(cr, 1);
        // Maps the point from symbol units to pixels just as renderBox() does: with box.x = -12, x
        // = 0 and scale 3 it lands at pixel 36. The arms are 3 pixels long at each scale, because
        // they are drawn in pixels.
        double px = (x - box.x) * scale, py = (y - box.y) * scale;
        cairo_move_to(cr, px - 3, py), cairo_line_to(cr, px + 3, py);
        cairo_move_to(cr, px, py - 3), cairo_line_to(cr, px, py + 3);
        cairo_stroke(cr);
        cairo_destroy(cr);
    }
    return c;
}

// Unites the ink of all frames, so that cells of one symbol have equal size and movement between
// frames stays visible. A symbol without frame groups is passed as one frame; asking for frame 1
// then hides nothing. The margin of 2 units keeps edges off the border.
Box framesBox(const std::string& svg, int frames) {
    Box box;
    for (int f = 1; f <= frames; ++f) box = unite(box, Symbol(svg, {}, {}, f).ink());
    return pad(box, 2);
}

// Both tables list the eight directions in the same order, so one index d from 0 to 7 means the
// same direction for outfield players and keepers.
const char* const kDirections[] = {"southFront", "southEast", "east", "northEast", "northBack", "northWest", "west", "southWest"};
const char* const kKeeperDirections[] = {"1_south", "2_south_east", "3_east", "4_north_east", "5_north", "6_north_west", "7_west", "8_south_west"};

// Builds the file name without its extension. An outfield female, switched, with d = 2 gives
// "feastSwitch"; a female keeper, not switched, with d = 0 gives "gkf_angle_1_south".
std::string figureName(bool keeper, bool female, bool switched, int d) {
    if (keeper) return std::string(female ? "gkf_angle_" : "gk_angle_") + kKeeperDirections[d] + (switched ? "_switch" : "");
    return std::string(female ? "f" : "") + kDirections[d] + (switched ? "Switch" : "");
}

// Writes three sheets for each of the four sets: one at 1x with all figures and two at 3x, split
// by the switched flag. Each of the figure files must exist, since readFile() throws on the first
// one missing.
void playerSheets(const fs::path& lib, const fs::path& out) {
    for (bool keeper : {false, true})
        for (bool female : {false, true}) {
            std::string set = std::string(keeper ? "keeper" : "outfield") + (female ? "_female" : "_male");
            const Kit& plain = keeper ? kKeeper : kOutfield;
            Sheet small("players: " + set + " at 1x (default kit | striped | dark skin)");
            for (bool switched : {false, true})
                for (int d = 0; d < 8; ++d) {
                    std::string name = figureName(keeper, female, switched, d);
                    std::string svg = readFile(lib / (name + ".svg"));
                    int frames = frameCount(svg);
                    // Measured without tints or hidden layers, so one box serves all kits of the
                    // figure.
                    Box box = framesBox(svg, frames);
                    small.newRow(name);
                    // Three kits per figure. The middle one alternates with the direction,
                    // vertical stripes for even d and hoops for odd d, so both layers are shown
                    // without a fourth kit.
                    for (const Kit* kit : {&plain, d % 2 ? &kHooped : &kStriped, &kDark})
                        for (int f = 1; f <= frames; ++f)
                            small.add(frameCell(svg, tints(*kit), hiddenStripes(*kit), f, box, 1, kPitch,
                                                std::to_string(f), true));
                }
            small.write((out / ("players_" + set + ".png")).string());
            for (bool switched : {false, true}) {
                Sheet large("players: " + set + (switched ? " switched" : "") + " at 3x");
                for (int d = 0; d < 8; ++d) {
                    std::string name = figureName(keeper, female, switched, d);
                    std::string svg = readFile(lib / (name + ".svg"));
                    int frames = frameCount(svg);
                    Box box = framesBox(svg, frames);
                    large.newRow(name);
                    // Rotates the kits through the directions to keep one kit per row: d = 0, 3, 6
                    // plain, d = 1, 4, 7 striped, d = 2, 5 hooped.
                    const Kit& kit = d % 3 == 1 ? kStriped : d % 3 == 2 ? kHooped : plain;
                    for (int f = 1; f <= frames; ++f)
                        large.add(frameCell(svg, tints(kit), hiddenStripes(kit), f, box, 3, kPitch,
                                            name + " " + std::to_string(f), false));
                }
                large.write((out / ("players_" + set + (switched ? "_switch" : "") + "_3x.png")).string());
            }
        }
}

// Ground each symbol is shown on.
uint32_t groundFor(const std::string& library, const std::string& name) {
    // Order matters, because the first match wins: the Pen entries must stand before "tools:.*",
    // or they would get the panel colour. The expressions are compiled once, on the first call.
    static const std::vector<std::pair<std::regex, uint32_t>> table = {
        {std::regex("assets:icon_(new|open|save|saveas|pitch|notes|sessionplanner|export|settings|help)"), kHeader},
        {std::regex("assets:icon_(multigroup|bringforward|sendbackward|copy|paste|undo|delete|lock|unlock|pitchsettings|"
                    "pitchnext|pitchprev|pitchzoom|scaleup|scaledown|actionnext|actionprev|switch|goal|pitchlines|"
                    "accept|reject)"), kBar},
        {std::regex("assets:(icon_accept2|icon_reject2|btnExport.*)"), kDrop},
        {std::regex("assets:(icon_nextaction|icon_prevaction|icon_sizeplus|icon_sizeminus|icon_switcher|icon_locked|"
                    "icon_unlocked|football_color|cone|disc|ring|hurdle|pole|ladder|wallman|goal|field_selection)"), kPitch},
        {std::regex("assets:qnlogo"), kPanel},
        {std::regex("players:.*"), kPitch},
        {std::regex("field:.*"), kPitch},
        {std::regex("items:.*"), kPanel},
        {std::regex("tools:(Pen|PenWiggleAmountIcon|PenWiggleAmplitudeIcon)"), kPitch},
        {std::regex("tools:.*"), kPanel},
    };
    std::string id = library + ":" + name;
    // regex_match needs the whole id to match, so "assets:icon_switch" does not also catch
    // "assets:icon_switcher", which has another ground. Ids that match no entry get white.
    for (const auto& [re, ground] : table)
        if (std::regex_match(id, re)) return ground;
    return 0xFFFFFF;
}

// Default colours the code gives the tinted equipment, so the sheet shows them as on the pitch.
std::vector<Tint> equipmentTints(const std::string& id) {
    static const std::map<std::string, std::vector<Tint>> table = {
        {"assets:football_color", {{"ballColor", 0x202020}}}, {"assets:cone", {{"color", 0xFF0000}}},
        {"assets:disc", {{"color", 0xFF6600}}},               {"assets:ring", {{"color", 0xFFFF00}}},
        {"assets:hurdle", {{"holder", 0xFF0000}}},            {"assets:pole", {{"holder", 0xFF0000}}},
        {"assets:ladder", {{"holder", 0xFFFF00}}},            {"assets:wallman", {{"shape", 0xFFFF00}, {"bg", 0xFFFF00}}},
        {"players:overHead2", {{"base", 0x0000FF}}},          {"players:gOverHead", {{"base", 0xFFFF02}}},
    };
    auto it = table.find(id);
    // A symbol not in the table gets no tints and keeps the colours of its file.
    return it == table.end() ? std::vector<Tint>{} : it->second;
}

// Large art (backgrounds, the intro pitch) is shown whole at a width that fits, and a 3x detail of its middle.
constexpr double kLargest = 560;

// Adds two cells per frame: 1x and 3x for small symbols, a fitted view and an enlarged detail for
// large ones.
void symbolCells(Sheet& sheet, const std::string& id, const std::string& svg, uint32_t ground) {
    int frames = frameCount(svg);
    Box box = framesBox(svg, frames);
    auto t = equipmentTints(id);
    for (int f = 1; f <= frames; ++f) {
        // Frame 0 turns frame hiding off for a symbol with a single frame, and the label then
        // carries no frame number.
        int frame = frames > 1 ? f : 0;
        std::string name = id.substr(id.find(':') + 1) + (frames > 1 ? " f" + std::to_string(f) : "");
        // The limit is 896 pixels for the 3x drawing, so a box 200 units wide (600) passes and one
        // 300 wide (900) does not.
        if (box.w * 3 <= kLargest * 1.6) {
            sheet.add(frameCell(svg, t, {}, frame, box, 1, ground, name, false));
            sheet.add(frameCell(svg, t, {}, frame, box, 3, ground, "3x", false));
            continue;
        }
        // Scales the whole box to 560 pixels wide: a width of 1120 is drawn at 0.5.
        sheet.add(frameCell(svg, t, {}, frame, box, kLargest / box.w, ground, name + " (fitted)", false));
        // A 120 x 80 window around the centre of the box, which at 3x gives 360 x 240 pixels
        // however large the art is.
        Box detail{box.x + box.w / 2 - 60, box.y + box.h / 2 - 40, 120, 80};
        sheet.add(frameCell(svg, t, {}, frame, detail, 3, ground, "3x detail", false));
    }
}

// The look-editor previews: the code shows one of "player0" (male) and "player1" (female) and tints "shirt" whole.
void previewCells(Sheet& sheet, const std::string& id, const std::string& svg, uint32_t ground) {
    // Measured with both players visible, so the cells for either have the same size and position.
    Box box = framesBox(svg, 1);
    bool keeper = id == "items:goalkeeper";
    for (int shown : {0, 1})
        for (const Kit* kit : {keeper ? &kKeeper : &kOutfield, &kStriped}) {
            auto t = tints(*kit);
            // The "shirt" part is tinted in addition to the usual kit parts, and only for these
            // previews.
            t.push_back({"shirt", kit->shirt});
            auto hidden = hiddenStripes(*kit);
            // Hides the player that is not being shown. With two players, two kits and two scales
            // the symbol gets eight cells.
            hidden.push_back(shown ? "player0" : "player1");
            for (double scale : {1.0, 3.0})
                sheet.add(frameCell(svg, t, hidden, 0, box, scale, ground,
                                    "player" + std::to_string(shown) + " " + kit->name + (scale > 1 ? " 3x" : ""), false));
        }
}

// The folder name doubles as the library name: it prefixes the ids looked up in the ground and
// tint tables and names the output PNG.
void librarySheet(const fs::path& dir, const fs::path& out) {
    std::string library = dir.filename().string();
    auto manifest = nlohmann::json::parse(readFile(dir / "library.json"));
    Sheet sheet("library " + library + ": every symbol and frame at 1x and 3x on its ground");
    // The JSON library's default object type keeps its keys sorted, so cells appear in name order,
    // not in the order of the manifest.
    for (const auto& [name, entry] : manifest["symbols"].items()) {
        // An entry may leave out "file", in which case the symbol's name is used as the file name.
        std::string file = entry.value("file", name);
        static const std::regex figureFile("(f?(south|north|east|west).*|gkf?_angle_.*)\\.svg");
        if (library == "players" && std::regex_match(file, figureFile)) continue;  // on the figure sheets
        uint32_t ground = groundFor(library, name);
        // Entries count as vector unless marked otherwise. A bitmap is loaded by cairo directly
        // and shown once, at its own pixel size.
        if (entry.value("kind", "vector") == "bitmap") {
            Surface png(cairo_image_surface_create_from_png((dir / file).c_str()), &cairo_surface_destroy);
            sheet.add({name + " (bitmap)", std::move(png), ground});
            continue;
        }
        std::string id = library + ":" + name;
        if (id == "items:player" || id == "items:goalkeeper") previewCells(sheet, id, readFile(dir / file), ground);
        else symbolCells(sheet, id, readFile(dir / file), ground);
    }
    sheet.write((out / (library + ".png")).string());
}

// The size table: "<png path> <source svg> <width> <height>" per line.
void imageSheet(const fs::path& buildDir, const fs::path& table, const fs::path& out) {
    Sheet sheet("interface images (PNG as built, on white and on dark)");
    std::ifstream in(table);
    for (std::string line; std::getline(in, line);) {
        // Cuts off everything from '#'; without one, find() returns npos and the whole line is
        // kept. Only the first two words are read, so the size columns play no part here.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string png, source;
        if (!(words >> png >> source)) continue;
        fs::path file = buildDir / png;
        // Images that have not been built are left off the sheet instead of stopping the run.
        if (!fs::exists(file)) continue;
        for (uint32_t ground : {0xFFFFFFu, 0x303030u}) {
            // Loaded once per ground, because each Cell owns its surface. Only the white cell is
            // labelled; the dark one follows it.
            Surface s(cairo_image_surface_create_from_png(file.c_str()), &cairo_surface_destroy);
            sheet.add({ground == 0xFFFFFFu ? fs::path(png).filename().string() : "", std::move(s), ground});
        }
    }
    sheet.write((out / "images.png").string());
}

}  // namespace

// Exit status 2 means wrong arguments, 1 a failure part-way and 0 success. Sheets written before a
// failure stay on disk.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: contactsheets <lib dir> <build dir> <image size table> <out dir>\n";
        return 2;
    }
    try {
        fs::path lib = argv[1], out = argv[4];
        fs::create_directories(out);
        // Folders come in no fixed order, which does not matter because each library writes its
        // own PNG. Those without a library.json are passed over.
        for (const auto& dir : fs::directory_iterator(lib))
            if (fs::exists(dir.path() / "library.json")) librarySheet(dir.path(), out);
        // One known figure file decides whether the figure sheets are made, so a collection
        // without the figures still gets its other sheets.
        if (fs::exists(lib / "players" / "southFront.svg")) playerSheets(lib / "players", out);
        imageSheet(argv[2], argv[3], out);
    } catch (const std::exception& e) {
        std::cerr << "contactsheets: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
