/*
 * Gives the artwork tests their view of the built symbol libraries and the expectations to hold
 * them to. A symbol id leads through its library's manifest to a file, which is parsed into a tree
 * whose named groups can be looked up by path. Beside that stand the tables: the ids to check, the
 * figure symbols composed from rows, and the frame counts and parts expected for each pattern of
 * ids. The naming rule in partName() underlies every lookup in the tree.
 */
#include "ArtworkFiles.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;

namespace artwork_test {

fs::path buildDir() { return VELLORA_BUILD_DIR; }

// Read and parsed anew on each call. Malformed JSON raises the parser's exception.
nlohmann::json manifest(const std::string& library) {
    return nlohmann::json::parse(artwork::readFile((buildDir() / "lib" / library / "library.json").string()));
}

// Splits "library:symbol" at the first colon, so "items:ball" is looked up as "ball" in the
// manifest of "items". An unknown library or symbol gives nullopt, but the returned path itself is
// not checked for existence.
std::optional<fs::path> symbolFile(const std::string& id) {
    auto colon = id.find(':');
    std::string library = id.substr(0, colon), symbol = id.substr(colon + 1);
    if (!fs::exists(buildDir() / "lib" / library / "library.json")) return std::nullopt;
    auto symbols = manifest(library)["symbols"];
    if (!symbols.contains(symbol)) return std::nullopt;
    // An entry without "file" is stored under the symbol's own name.
    return buildDir() / "lib" / library / symbols[symbol].value("file", symbol);
}

// Only groups have names. The "data-name" attribute wins over "id", and whatever follows a double
// underscore is cut off, so "shirt__2" and "shirt" are the same part. An empty result means
// unnamed.
std::string partName(const pugi::xml_node& node) {
    if (std::string(node.name()) != "g") return "";
    std::string name = node.attribute("data-name").as_string();
    if (name.empty()) name = node.attribute("id").as_string();
    return name.substr(0, name.find("__"));
}

SymbolTree::SymbolTree(const fs::path& file) : text_(artwork::readFile(file.string())) {
    // Counts as parsed only if the XML loads and a root is found. The text is kept as well,
    // because frames() counts from it and not from the tree.
    parsed_ = doc_.load_string(text_.c_str()) && root();
}

int SymbolTree::frames() const { return artwork::frameCount(text_); }

namespace {

bool isFrame(const pugi::xml_node& n) {
    std::string name = partName(n);
    // "frame12" is a frame; "frame" and "frame1a" are not. The length test is needed because an
    // empty remainder contains no non-digit either.
    return name.rfind("frame", 0) == 0 && name.size() > 5 && name.find_first_not_of("0123456789", 5) == std::string::npos;
}

// Named children of a node, looking through unnamed groups as the loader does.
void namedChildren(const pugi::xml_node& node, std::vector<pugi::xml_node>& out) {
    // Descent stops at a named group, so its inner parts are not mixed in with its siblings. That
    // keeps each path step to one named level.
    for (auto child : node.children("g")) {
        if (!partName(child).empty()) out.push_back(child);
        else namedChildren(child, out);
    }
}

// Resolves one step and recurses with the rest: "shirt/base" finds "shirt" here, then "base"
// inside it. The first child with the right name decides; if the rest of the path is missing
// there, later children of the same name are not tried. Frame groups are skipped, which leaves
// them to partId().
std::optional<pugi::xml_node> findPath(const pugi::xml_node& scope, const std::string& path) {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    std::vector<pugi::xml_node> children;
    namedChildren(scope, children);
    for (auto c : children)
        if (!isFrame(c) && partName(c) == head)
            return slash == std::string::npos ? std::optional(c) : findPath(c, path.substr(slash + 1));
    return std::nullopt;
}

// Lists parents before their children, at every depth. Unlike findPath() it includes frame groups,
// and repeated names stay repeated.
void collect(const pugi::xml_node& node, std::vector<std::string>& names) {
    for (auto c : node.children()) {
        std::string n = partName(c);
        if (!n.empty()) names.push_back(n);
        collect(c, names);
    }
}

}  // namespace

// A part outside the frames takes precedence, as it is shared by them; only if there is none is
// the path looked up inside the group of the requested frame, such as "frame3". Frame groups are
// expected directly below the root.
std::optional<std::string> SymbolTree::partId(const std::string& path, int frame) const {
    std::optional<pugi::xml_node> found = findPath(root(), path);
    if (!found)
        for (auto c : root().children("g"))
            if (isFrame(c) && partName(c) == "frame" + std::to_string(frame)) found = findPath(c, path);
    // A part can be found by "data-name" and still lack an "id"; there is then nothing to return.
    if (!found || !found->attribute("id")) return std::nullopt;
    return std::string(found->attribute("id").as_string());
}

std::vector<std::string> SymbolTree::partNames() const {
    std::vector<std::string> names;
    collect(root(), names);
    return names;
}

int inkPixels(const artwork::Symbol& symbol, const std::string& id, int threshold) {
    artwork::Box box = symbol.ink(id);
    if (box.empty()) return 0;
    // Widens the box to whole units with at least one spare on each side. With x = 10.4 and w =
    // 20.2 the ink ends at 30.6, while the new box starts at 9, is 24 wide and ends at 33. The
    // extra 3 makes up for the origin having moved left by up to two.
    box = {std::floor(box.x) - 1, std::floor(box.y) - 1, std::ceil(box.w) + 3, std::ceil(box.h) + 3};
    auto surface = artwork::renderBox(symbol, box, 1.0, id);
    return artwork::coveredPixels(surface.get(), threshold);
}

// Every symbol id the program asks for, by library. Left out on purpose: "objects:southFront" (its library is never
// registered), and the text assets "xml/messages.json" and "xml/static.xml" (not art).
namespace {

// The same name in two libraries, such as "goal" in "assets" and "items", makes two separate ids.
// Names ending in ".svg" are symbol names as they stand.
const std::map<std::string, std::vector<std::string>> kIds = {
    {"assets",
     {"qnlogo", "vllogo_text", "vllogo_bitmap", "icon_close", "icon_new", "icon_open", "icon_save", "icon_saveas",
      "icon_pitch", "icon_notes", "icon_sessionplanner", "icon_export", "icon_settings", "icon_help", "icon_multigroup",
      "icon_bringforward", "icon_sendbackward", "icon_copy", "icon_paste", "icon_undo", "icon_delete", "icon_lock",
      "icon_unlock", "icon_pitchsettings", "icon_pitchnext", "icon_pitchprev", "icon_pitchzoom", "icon_scaleup",
      "icon_scaledown", "icon_actionnext", "icon_actionprev", "icon_switch", "icon_goal", "icon_pitchlines",
      "icon_accept", "icon_reject", "icon_accept2", "icon_reject2", "icon_nextaction", "icon_prevaction",
      "icon_sizeplus", "icon_sizeminus", "icon_switcher", "icon_locked", "icon_unlocked", "icon_info", "StopSign",
      "GreenTick", "iconmonstr_check_mark_5", "btnExportPdf.svg", "btnExportImg.svg", "tooltip_stud_tl",
      "tooltip_stud_tr", "tooltip_stud_bl", "tooltip_stud_br", "intro_pitch", "gradient_1", "spinner",
      "loading_animation", "field_selection", "player_dummy", "football_color", "cone", "disc", "ring", "hurdle", "pole",
      "ladder", "wallman", "goal"}},
    {"items",
     {"ball", "disc", "cone", "hurdle", "ladder", "pole", "ring", "wallman", "goal", "goal3d", "btnGenderMale",
      "btnGenderFemale2", "player", "goalkeeper"}},
    {"tools",
     {"PenStraight", "PenStraightDotted", "PenArc", "PenArcDotted", "PenWiggle", "PenWiggleDotted", "Polygon", "Circle",
      "Text", "SpeechBubble", "Bold", "Italic", "Underline", "LeftAlign", "CenterAlign", "RightAlign", "Pen",
      "PenWiggleAmountIcon", "PenWiggleAmplitudeIcon"}},
    {"field", {"field"}},
    {"players",
     {"overHead2", "gOverHead", "rotator", "playerShadow", "player", "femalePlayer", "goalkeeper", "femaleGoalkeeper"}},
    {"filelist",
     {"filedialog_cloud_downloaded.svg", "filedialog_cloud_downloading.svg", "filedialog_cloud_uploaded.svg",
      "filedialog_cloud_uploading.svg", "filedialog_cloud_not_uploaded.svg", "filedialog_cloud_not_downloaded.svg",
      "notification_icon.svg", "notification_icon_small.svg", "filedialog_export.svg", "filedialog_move_icon.svg",
      "filedialog_rename_icon.svg", "filedialog_delete_icon.svg", "filedialog_search_icon.svg",
      "filedialog_treeview_icon.svg", "filedialog_gridview_icon.svg", "filedialog_sort_asc_icon.svg",
      "filedialog_sort_desc_icon.svg", "filedialog_close_icon.svg"}},
    {"profile", {"eye.svg", "profile_icon.svg", "brand_logo.svg", "check.svg"}},
    {"notifications", {"notice_check.svg"}},
    {"help", {"help_search.svg", "help_info.svg", "help_upload.svg", "help_arrow_left.svg", "help_caret_down.svg"}},
};

}  // namespace

// The direction symbols of the figure trees, with the offset each is placed at when it has no centre point.
std::vector<Figure> figures() {
    // Outfield players and keepers name the same direction differently, so a row pairs both names,
    // each with its own offset: ox and oy for the outfield symbol, kx and ky for the keeper's.
    struct Row {
        const char *outfield, *keeper;
        double ox, oy, kx, ky;
    };
    static const Row rows[] = {{"southFront", "1_south", -19, -84, -20.65, -87.5},
                               {"southEast", "2_south_east", -18.55, -82.65, -52.25, -153.15},
                               {"east", "3_east", -28, -77.65, -55.25, -107.5},
                               {"northEast", "4_north_east", -18, -83.75, -55.95, -154.8},
                               {"northBack", "5_north", -16.65, -85.4, -56, -154.85},
                               {"northWest", "6_north_west", -25.95, -82.6, -49.3, -154.55},
                               {"west", "7_west", -18.8, -76.95, -41.15, -154.95},
                               {"southWest", "8_south_west", -32.8, -80.95, 3.15, -155.7}};
    // Eight directions, two sexes, two switch states and two roles give 64 figures.
    std::vector<Figure> list;
    for (const auto& r : rows)
        for (const char* female : {"", "f"})
            for (bool switched : {false, true}) {
                // The first row with "f" and switched gives "players:fsouthFrontSwitch" here and
                // "players:gkf_angle_1_south_switch" below. The last field marks the keeper.
                list.push_back({std::string("players:") + female + r.outfield + (switched ? "Switch" : ""), r.ox, r.oy, false});
                list.push_back({std::string("players:gk") + female + "_angle_" + r.keeper + (switched ? "_switch" : ""),
                                r.kx, r.ky, true});
            }
    return list;
}

std::vector<std::string> allIds() {
    std::vector<std::string> ids;
    for (const auto& [library, names] : kIds)
        for (const auto& n : names) ids.push_back(library + ":" + n);
    for (const char* toast : {"info_background", "alert_background", "success_background"})
        ids.push_back(std::string("notifications:") + toast + ".svg");  // composed by the toasts
    // The figures are taken from figures(), so a new direction row extends this list as well.
    for (const auto& f : figures()) ids.push_back(f.id);
    return ids;
}

// What the code looks for in a symbol: frame count and named parts (paths), and which parts it tints.
namespace {

const std::vector<std::string> kKit = {"shirt/base", "shirt/hstripes", "shirt/vstripes", "shorts", "socks", "skin_1"};

// Builds paths for the two figures of a preview symbol: twelve with stripes, or eight when the two
// stripe parts are left out, as for the goalkeeper.
std::vector<std::string> preview(bool stripes) {
    std::vector<std::string> parts;
    for (const char* figure : {"player0/", "player1/"})
        for (const char* part : {"shirt", "shorts", "socks", "skin_1", "vstripes", "hstripes"})
            if (stripes || std::string(part).find("stripes") == std::string::npos) parts.push_back(figure + std::string(part));
    return parts;
}

}  // namespace

const std::vector<Structure>& structures() {
    // Built once, on the first call, because compiling the patterns is costly; callers share it by
    // reference. In each row the pattern is followed by the frame count, the parts that must exist
    // and those that are tinted. "centerPoint" is required but not tinted, so the two lists can
    // differ.
    static const std::vector<Structure> table = {
        {std::regex("players:f?(south|north|east|west)[A-Za-z]*"), 8, kKit, kKit},
        {std::regex("players:gkf?_angle_.*"), 10, kKit, kKit},
        {std::regex("players:(overHead2|gOverHead)"), 1, {"base", "centerPoint"}, {"base"}},
        {std::regex("players:rotator"), 1, {"inner"}, {}},
        {std::regex("assets:football_color"), 1, {"holder/ballColor"}, {"holder/ballColor"}},
        {std::regex("assets:(cone|disc|ring)"), 1, {"holder/color"}, {"holder/color"}},
        {std::regex("assets:(hurdle|pole|ladder)"), 8, {"holder"}, {"holder"}},
        {std::regex("assets:wallman"), 8, {"shape", "bg"}, {"shape", "bg"}},
        {std::regex("assets:goal"), 8, {}, {}},
        {std::regex("assets:(spinner|loading_animation)"), 12, {}, {}},
        {std::regex("items:player"), 1, preview(true), preview(true)},
        {std::regex("items:goalkeeper"), 1, preview(false), preview(false)},
        {std::regex("tools:(Bold|Italic|Underline|LeftAlign|CenterAlign|RightAlign)"), 2, {}, {}},
    };
    return table;
}

}  // namespace artwork_test
