/*
 * Checks the built artwork files directly, without the program's loader: ids resolve, manifests
 * and directories agree, SVGs refer to nothing outside themselves, and symbols have the frames,
 * parts and ink the shared tables ask for. Structure is read from the XML through SymbolTree,
 * while questions about visible pixels go through artwork::Symbol and cairo surfaces made from the
 * same text. The later tests compare images with a size table, scan the sources for literal ids
 * and paths, and run the contact-sheet program. The tests read build output, so it must exist
 * before they run.
 */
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

// The extension is given with its dot, as path::extension() returns it. The order of the result is
// unspecified, because directory iteration has none.
std::vector<fs::path> libraryFiles(const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(buildDir() / "lib"))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    return files;
}

// Reads the node's own transform and ignores those of its ancestors: "translate(19, 84)" gives
// {19, 84}. A missing transform, or a translate with a single number, gives {0, 0}.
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
        // A bitmap has no frames or parts to parse, so one covered pixel is enough and the SVG
        // checks are skipped.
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
        // The auto makes a copy, which is needed because the manifest is a temporary that is gone
        // after this statement, while items() below keeps referring to the object it walks.
        auto symbols = manifest(dir.path().filename().string())["symbols"];
        for (const auto& [name, entry] : symbols.items()) {
            // An entry without "file" uses the symbol's own name as the file name. An entry
            // without "kind" counts as vector, so a .png entry has to say "bitmap" explicitly.
            std::string file = entry.value("file", name);
            listed.insert(file);
            EXPECT_TRUE(fs::exists(dir.path() / file)) << dir.path().filename().string() << ":" << name;
            EXPECT_EQ(entry.value("kind", "vector"), file.ends_with(".png") ? "bitmap" : "vector") << name;
        }
        // This is the reverse direction: the loop above finds entries whose file is missing, this
        // one finds image files that no entry names. Other files, library.json among them, are
        // passed over.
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
    // Keeps the test from passing with little or nothing to look at when the directories are
    // nearly empty.
    ASSERT_GT(files.size(), 200u);
    // Matches a url( whose first non-blank character is not '#': "url(#g1)" passes, "url(a.png)"
    // is caught. A quoted reference is caught too, since the quote is that first character.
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
                    // rfind with position 0 can match only at the start, which makes it a prefix
                    // test: references must begin with '#', that is, point into the same file.
                    EXPECT_EQ(value.rfind('#', 0), 0u) << key << "=" << value;
                }
                EXPECT_FALSE(std::regex_search(value, externalUrl)) << key << "=" << value;
                // Attributes beginning with "on" are event handlers such as onload, which would
                // carry script without a script element.
                EXPECT_NE(key.rfind("on", 0), 0u) << key;
            }
        }
        // The loop above sees element names and attributes but not the text inside a style
        // element, so the raw file text is searched for imports.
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
            // Runs over the frames found rather than those expected, so a file with too few frames
            // fails on its count and not again for the parts of each absent frame.
            for (int f = 1; f <= tree.frames(); ++f)
                for (const auto& part : s.parts) EXPECT_TRUE(tree.partId(part, f)) << part << " in frame " << f;
        }
    }
    // If the id patterns stopped matching, the loop would pass without checking anything; more
    // than 84 matches are required.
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
            // When "skin_1" is among the tinted parts, the other "skin_" names found anywhere in
            // the file are added, each once. The table therefore need not list the further skin
            // parts of every symbol.
            bool figure = std::find(parts.begin(), parts.end(), "skin_1") != parts.end();
            for (const auto& name : tree.partNames())
                if (figure && name.rfind("skin_", 0) == 0 && std::find(parts.begin(), parts.end(), name) == parts.end())
                    parts.push_back(name);
            for (int f = 1; f <= tree.frames(); ++f)
                for (const auto& part : parts) {
                    // An added part such as "skin_2" may be absent from a frame, but wherever it
                    // is present it must have ink. "skin_1" and the parts without that prefix are
                    // required in each frame.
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
        // The centre point only marks a position. Ink in it would show up in the program as a
        // stray mark on the figure.
        EXPECT_TRUE(artwork::Symbol(tree.text()).ink("centerPoint").empty()) << "centerPoint is drawn";
        artwork::Symbol symbol(tree.text());
        for (int f = 1; f <= tree.frames(); ++f) {
            artwork::Box box = symbol.ink("frame" + std::to_string(f));
            // y grows downwards, so y + h is the lowest inked edge. With the anchor at cy = 84, a
            // standing frame must end between 82.5 and 85.
            double bottom = box.y + box.h;
            EXPECT_LE(bottom, cy + 1) << "frame " << f << " reaches below the anchor";
            // Airborne frames are let off the upper tolerance only; they too must not reach below
            // the anchor. The sets hold 1-based frame numbers.
            bool airborne = (fig.keeper ? keeperAirborne : outfieldAirborne).count(f) > 0;
            if (!airborne) {
                EXPECT_GE(bottom, cy - 1.5) << "frame " << f << " floats above the anchor";
            }
            EXPECT_TRUE(box.x < cx && cx < box.x + box.w) << "frame " << f << " beside the anchor";
            // Only the first frame's height is collected, so that other poses do not distort the
            // comparison between figures.
            if (f == 1) heights[fig.keeper].push_back(box.h);
        }
    }
    for (auto& [keeper, list] : heights) {
        std::sort(list.begin(), list.end());
        // For an even count this takes the upper of the two middle values: with four heights,
        // index 2. The list cannot be empty, since a group comes into being when its first height
        // is pushed. With a median of 80, the group must lie between 72 and 88.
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
            // The base and the stripes are rendered with the same frame box and scale, so equal
            // coordinates mean the same spot in both images and can be compared pixel by pixel.
            auto base = artwork::renderBox(symbol, box, 1, *tree.partId("shirt/base", f));
            for (const char* stripes : {"shirt/hstripes", "shirt/vstripes"}) {
                auto s = artwork::renderBox(symbol, box, 1, *tree.partId(stripes, f));
                const unsigned char* a = cairo_image_surface_get_data(s.get());
                const unsigned char* b = cairo_image_surface_get_data(base.get());
                int stride = cairo_image_surface_get_stride(s.get()), outside = 0;
                // 4 * x + 3 is the alpha byte of an ARGB32 pixel on a little-endian machine. A
                // pixel counts as outside when the stripe is more than half opaque where the base
                // is fully transparent, so faint edge pixels do not count.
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
        // Cuts a trailing comment; without a '#', find returns npos and the whole line is kept.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string png, source;
        int width = 0, height = 0;
        // Blank lines, and others that do not give two words and two whole numbers, are skipped.
        // "a.png a.svg 20 10 # note" is read as a 20 by 10 image.
        if (!(words >> png >> source >> width >> height)) continue;
        SCOPED_TRACE(png);
        fs::path file = buildDir() / png;
        // Rows with "-" as their source are not measured and do not add to the count below, but
        // they still need both numbers to be read at all.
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
    // The count is exact, so adding or removing a measured row in the table means changing it
    // here. It also catches a table that cannot be opened, which would give 0.
    EXPECT_EQ(checked, 36);
    EXPECT_TRUE(fs::exists(buildDir() / "assets" / "img" / "logo.svg"));  // answers "img/logo.svg"
}

// Every id or image path the code spells out must resolve.
TEST(ArtworkSources, IdAndImageLiteralsUnderSrcResolve) {
    // Group 1 is the id without its quotes. A library missing from this list is not scanned for.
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
            // Both spellings end up relative to the build directory: "img/logo.svg" becomes
            // "assets/img/logo.svg".
            if (path.rfind("assets/", 0) != 0) path = "assets/" + path;
            // Paths with a field or pitch directory in them are left out of this check.
            if (path.find("/field/") != std::string::npos || path.find("/pitch/") != std::string::npos) continue;
            EXPECT_TRUE(fs::exists(buildDir() / path)) << path << " in " << entry.path();
        }
    }
}

// Smoke test of the contact-sheet tool (the "contact-sheets" target runs it into build/contact-sheets/).
TEST(ArtworkContactSheets, ToolWritesASheetPerLibraryAndTheImages) {
    // The process id keeps test processes running at the same time out of each other's output.
    fs::path out = fs::temp_directory_path() / ("vellora-sheets-" + std::to_string(::getpid()));
    std::string command = (buildDir() / "contactsheets").string() + " " + (buildDir() / "lib").string() + " " +
                          buildDir().string() + " " +
                          (fs::path(VELLORA_SOURCE_DIR) / "assets" / "img" / "sizes.txt").string() + " " + out.string();
    // The result is 0 only if the shell could run the tool and the tool itself exited with 0;
    // otherwise there are no sheets worth looking for and the test stops.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* sheet : {"assets", "players", "items", "tools", "field", "filelist", "profile", "notifications",
                              "help", "images", "players_outfield_male", "players_keeper_female_3x"})
        EXPECT_TRUE(fs::exists(out / (std::string(sheet) + ".png"))) << sheet;
    // Reached even when a sheet is missing, because the checks above are EXPECT and do not leave
    // the test.
    fs::remove_all(out);
}
