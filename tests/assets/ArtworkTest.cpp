#include "ArtworkFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace artwork_test;

namespace {

// Every symbol id the program asks for, by library. Left out on purpose: "objects:southFront" (its library is never
// registered), and the text assets "xml/messages.json" and "xml/static.xml" (not art).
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

// The direction symbols of the figure trees, with the offset each is placed at when it has no centre point.
struct Figure {
    std::string id;
    double offsetX, offsetY;
    bool keeper;
};

std::vector<Figure> figures() {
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
    std::vector<Figure> list;
    for (const auto& r : rows)
        for (const char* female : {"", "f"})
            for (bool switched : {false, true}) {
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
    for (const auto& f : figures()) ids.push_back(f.id);
    return ids;
}

// What the code looks for in a symbol: frame count and named parts (paths), and which parts it tints.
struct Structure {
    std::regex id;
    int frames;
    std::vector<std::string> parts, tinted;
};

const std::vector<std::string> kKit = {"shirt/base", "shirt/hstripes", "shirt/vstripes", "shorts", "socks", "skin_1"};

std::vector<std::string> preview(bool stripes) {
    std::vector<std::string> parts;
    for (const char* figure : {"player0/", "player1/"})
        for (const char* part : {"shirt", "shorts", "socks", "skin_1", "vstripes", "hstripes"})
            if (stripes || std::string(part).find("stripes") == std::string::npos) parts.push_back(figure + std::string(part));
    return parts;
}

const std::vector<Structure>& structures() {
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

std::vector<fs::path> libraryFiles(const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(buildDir() / "lib"))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    return files;
}

std::pair<double, double> translation(const pugi::xml_node& node) {
    static const std::regex translate(R"(translate\(\s*([-0-9.]+)[ ,]+([-0-9.]+)\s*\))");
    std::smatch m;
    std::string t = node.attribute("transform").as_string();
    if (!std::regex_search(t, m, translate)) return {0, 0};
    return {std::stod(m[1]), std::stod(m[2])};
}

}  // namespace

TEST(ArtworkLibraries, EveryIdResolvesToAParsedSymbolWithInk) {
    for (const auto& id : allIds()) {
        SCOPED_TRACE(id);
        auto file = symbolFile(id);
        ASSERT_TRUE(file) << "not listed in its library.json";
        ASSERT_TRUE(fs::exists(*file)) << file->string();
        if (file->extension() == ".png") {
            artwork::Surface png(cairo_image_surface_create_from_png(file->c_str()), &cairo_surface_destroy);
            EXPECT_GT(artwork::coveredPixels(png.get()), 0);
            continue;
        }
        SymbolTree tree(*file);
        ASSERT_TRUE(tree.parsed());
        artwork::Symbol symbol(tree.text());
        EXPECT_FALSE(symbol.ink().empty()) << "empty bounds";
    }
}

TEST(ArtworkLibraries, ManifestsListEveryFileAndOnlyFilesThatExist) {
    for (const auto& dir : fs::directory_iterator(buildDir() / "lib")) {
        if (!fs::exists(dir.path() / "library.json")) continue;
        std::set<std::string> listed;
        auto symbols = manifest(dir.path().filename().string())["symbols"];
        for (const auto& [name, entry] : symbols.items()) {
            std::string file = entry.value("file", name);
            listed.insert(file);
            EXPECT_TRUE(fs::exists(dir.path() / file)) << dir.path().filename().string() << ":" << name;
            EXPECT_EQ(entry.value("kind", "vector"), file.ends_with(".png") ? "bitmap" : "vector") << name;
        }
        for (const auto& f : fs::directory_iterator(dir.path())) {
            std::string name = f.path().filename().string();
            if (name.ends_with(".svg") || name.ends_with(".png")) {
                EXPECT_TRUE(listed.count(name)) << "unlisted " << f.path();
            }
        }
    }
}

TEST(ArtworkLibraries, SvgFilesAreSelfContained) {
    std::vector<fs::path> files = libraryFiles(".svg");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VELLORA_SOURCE_DIR) / "assets" / "img"))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    ASSERT_GT(files.size(), 200u);
    static const std::regex externalUrl(R"(url\(\s*[^#\s])");
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        SymbolTree tree(file);
        ASSERT_TRUE(tree.parsed());
        for (auto node : tree.root().select_nodes("//*")) {
            std::string name = node.node().name();
            EXPECT_TRUE(name != "script" && name != "text" && name != "image" && name != "foreignObject" && name != "a")
                << "<" << name << ">";
            for (auto attr : node.node().attributes()) {
                std::string key = attr.name(), value = attr.value();
                if (key == "href" || key == "xlink:href") {
                    EXPECT_EQ(value.rfind('#', 0), 0u) << key << "=" << value;
                }
                EXPECT_FALSE(std::regex_search(value, externalUrl)) << key << "=" << value;
                EXPECT_NE(key.rfind("on", 0), 0u) << key;
            }
        }
        EXPECT_EQ(tree.text().find("@import"), std::string::npos);
    }
}

TEST(ArtworkSymbols, HavePartsAndFramesTheCodeLooksFor) {
    int checked = 0;
    for (const auto& id : allIds()) {
        for (const auto& s : structures()) {
            if (!std::regex_match(id, s.id)) continue;
            SCOPED_TRACE(id);
            ++checked;
            SymbolTree tree(*symbolFile(id));
            EXPECT_EQ(tree.frames(), s.frames);
            for (int f = 1; f <= tree.frames(); ++f)
                for (const auto& part : s.parts) EXPECT_TRUE(tree.partId(part, f)) << part << " in frame " << f;
        }
    }
    EXPECT_GT(checked, 64 + 20);
    EXPECT_TRUE(manifest("assets")["symbols"]["spinner"].value("play", false));
    EXPECT_TRUE(manifest("assets")["symbols"]["loading_animation"].value("play", false));
}

// Tinting is flat, so a tinted part must have pixels of its own in every frame, or the kit colour goes missing.
TEST(ArtworkSymbols, TintedPartsHaveInkInEveryFrame) {
    for (const auto& id : allIds()) {
        for (const auto& s : structures()) {
            if (!std::regex_match(id, s.id) || s.tinted.empty()) continue;
            SCOPED_TRACE(id);
            SymbolTree tree(*symbolFile(id));
            artwork::Symbol symbol(tree.text());
            std::vector<std::string> parts = s.tinted;
            bool figure = std::find(parts.begin(), parts.end(), "skin_1") != parts.end();
            for (const auto& name : tree.partNames())
                if (figure && name.rfind("skin_", 0) == 0 && std::find(parts.begin(), parts.end(), name) == parts.end())
                    parts.push_back(name);
            for (int f = 1; f <= tree.frames(); ++f)
                for (const auto& part : parts) {
                    auto partId = tree.partId(part, f);
                    if (!partId && part.rfind("skin_", 0) == 0 && part != "skin_1") continue;  // optional
                    ASSERT_TRUE(partId) << part << " in frame " << f;
                    EXPECT_GT(inkPixels(symbol, *partId), 0) << part << " in frame " << f;
                }
        }
    }
}

TEST(ArtworkFigures, StandOnTheirAnchorAtTheTableOffsets) {
    // Poses off the ground: the header, and the keeper's high catch, dives and punch.
    const std::set<int> outfieldAirborne = {7}, keeperAirborne = {4, 5, 6, 7};
    std::map<bool, std::vector<double>> heights;
    for (const auto& fig : figures()) {
        SCOPED_TRACE(fig.id);
        SymbolTree tree(*symbolFile(fig.id));
        auto cp = tree.root().find_child_by_attribute("g", "id", "centerPoint");
        ASSERT_TRUE(cp) << "no centerPoint";
        auto [cx, cy] = translation(cp);
        EXPECT_NEAR(cx, -fig.offsetX, 0.05);
        EXPECT_NEAR(cy, -fig.offsetY, 0.05);
        EXPECT_TRUE(artwork::Symbol(tree.text()).ink("centerPoint").empty()) << "centerPoint is drawn";
        artwork::Symbol symbol(tree.text());
        for (int f = 1; f <= tree.frames(); ++f) {
            artwork::Box box = symbol.ink("frame" + std::to_string(f));
            double bottom = box.y + box.h;
            EXPECT_LE(bottom, cy + 8) << "frame " << f << " reaches below the anchor";
            bool airborne = (fig.keeper ? keeperAirborne : outfieldAirborne).count(f) > 0;
            if (!airborne) {
                EXPECT_GE(bottom, cy - 1.5) << "frame " << f << " floats above the anchor";
            }
            EXPECT_TRUE(box.x < cx && cx < box.x + box.w) << "frame " << f << " beside the anchor";
            if (f == 1) heights[fig.keeper].push_back(box.h);
        }
    }
    for (auto& [keeper, list] : heights) {
        std::sort(list.begin(), list.end());
        double median = list[list.size() / 2];
        EXPECT_GT(median, 75);
        EXPECT_LT(median, 90);
        EXPECT_LE(list.back(), median * 1.1) << (keeper ? "keepers" : "outfield");
        EXPECT_GE(list.front(), median * 0.9) << (keeper ? "keepers" : "outfield");
    }
}

TEST(ArtworkFigures, StripesLieInsideTheShirt) {
    for (const auto& fig : figures()) {
        SCOPED_TRACE(fig.id);
        SymbolTree tree(*symbolFile(fig.id));
        artwork::Symbol symbol(tree.text());
        for (int f = 1; f <= tree.frames(); ++f) {
            artwork::Box box = symbol.ink("frame" + std::to_string(f));
            auto base = artwork::renderBox(symbol, box, 1, *tree.partId("shirt/base", f));
            for (const char* stripes : {"shirt/hstripes", "shirt/vstripes"}) {
                auto s = artwork::renderBox(symbol, box, 1, *tree.partId(stripes, f));
                const unsigned char* a = cairo_image_surface_get_data(s.get());
                const unsigned char* b = cairo_image_surface_get_data(base.get());
                int stride = cairo_image_surface_get_stride(s.get()), outside = 0;
                for (int y = 0; y < cairo_image_surface_get_height(s.get()); ++y)
                    for (int x = 0; x < cairo_image_surface_get_width(s.get()); ++x)
                        outside += a[y * stride + 4 * x + 3] > 128 && b[y * stride + 4 * x + 3] == 0;
                EXPECT_LE(outside, 1) << stripes << " outside the shirt in frame " << f;
            }
        }
    }
}

TEST(ArtworkImages, EveryPngExistsAtItsPlannedSize) {
    std::ifstream table(fs::path(VELLORA_SOURCE_DIR) / "assets" / "img" / "sizes.txt");
    int checked = 0;
    // The pitch-option swatches come from the pitch-field tool; checked once that tool's images are built.
    bool fieldTool = fs::exists(buildDir() / "assets" / "img" / "field");
    for (std::string line; std::getline(table, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string png, source;
        int width = 0, height = 0;
        if (!(words >> png >> source >> width >> height)) continue;
        SCOPED_TRACE(png);
        fs::path file = buildDir() / png;
        if (source == "-") {
            if (fieldTool) {
                EXPECT_TRUE(fs::exists(file));
            }
            continue;
        }
        ASSERT_TRUE(fs::exists(file));
        artwork::Surface image(cairo_image_surface_create_from_png(file.c_str()), &cairo_surface_destroy);
        EXPECT_EQ(cairo_image_surface_get_width(image.get()), width);
        EXPECT_EQ(cairo_image_surface_get_height(image.get()), height);
        EXPECT_GT(artwork::coveredPixels(image.get()), 0);
        ++checked;
    }
    EXPECT_EQ(checked, 36);
    EXPECT_TRUE(fs::exists(buildDir() / "assets" / "img" / "logo.svg"));  // answers "img/logo.svg"
}

// Every id or image path the code spells out must resolve.
TEST(ArtworkSources, IdAndImageLiteralsUnderSrcResolve) {
    static const std::regex idLiteral(R"re("((assets|players|items|tools|field|filelist|profile|notifications|help):[A-Za-z0-9_.]+)")re");
    static const std::regex imageLiteral(R"re("((assets/)?img/[A-Za-z0-9_./-]+\.(png|svg))")re");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VELLORA_SOURCE_DIR) / "src")) {
        auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string text = artwork::readFile(entry.path().string());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), idLiteral); it != std::sregex_iterator(); ++it) {
            std::string id = (*it)[1];
            if (id.back() == '_' || id.back() == ':') continue;  // prefixes the code completes
            auto file = symbolFile(id);
            EXPECT_TRUE(file && fs::exists(*file)) << id << " in " << entry.path();
        }
        for (auto it = std::sregex_iterator(text.begin(), text.end(), imageLiteral); it != std::sregex_iterator(); ++it) {
            std::string path = (*it)[1];
            if (path.rfind("assets/", 0) != 0) path = "assets/" + path;
            if (path.find("/field/") != std::string::npos || path.find("/pitch/") != std::string::npos) continue;
            EXPECT_TRUE(fs::exists(buildDir() / path)) << path << " in " << entry.path();
        }
    }
}

// Smoke test of the contact-sheet tool (the "contact-sheets" target runs it into build/contact-sheets/).
TEST(ArtworkContactSheets, ToolWritesASheetPerLibraryAndTheImages) {
    fs::path out = fs::temp_directory_path() / ("vellora-sheets-" + std::to_string(::getpid()));
    std::string command = (buildDir() / "contactsheets").string() + " " + (buildDir() / "lib").string() + " " +
                          (buildDir() / "assets" / "img").string() + " " +
                          (fs::path(VELLORA_SOURCE_DIR) / "assets" / "img" / "sizes.txt").string() + " " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* sheet : {"assets", "players", "items", "tools", "field", "filelist", "profile", "notifications",
                              "help", "images", "players_outfield_male", "players_keeper_female_3x"})
        EXPECT_TRUE(fs::exists(out / (std::string(sheet) + ".png"))) << sheet;
    fs::remove_all(out);
}
