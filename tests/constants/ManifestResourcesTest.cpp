/*
 * Checks where assets and fonts are looked up, and which font face a text format ends up using.
 * ManifestResources::init fills static state from an optional root path, and the tests read that
 * state and then ask Assets for libraries and fonts. Face selection is judged by rendering text
 * headlessly and comparing pixels, so it covers the whole path from format to glyph. Because the
 * state is static, a test that points it elsewhere sets it back at the end.
 */
#include "constants/ManifestResources.h"

#include "StyleSetup.h"
#include "constants/FontFiles.h"
#include "constants/Typography.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Image.h"
#include "platform/TextField.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <algorithm>

#include <gtest/gtest.h>

using constants::ManifestResources;

namespace {

// The text drawn black on white in a format naming `font`, as pixels.
platform::Image draw(platform::Application& app, const std::string& text, const std::string& font, bool bold,
                     bool italic) {
    // The field is as large as the 300 by 60 stage made by headless(), and it is removed after
    // rendering because successive calls share one stage: text left behind would show up in the
    // next image.
    auto field = platform::TextField::create();
    field->setWidth(300);
    field->setHeight(60);
    field->setDefaultTextFormat(platform::TextFormat(font, 28, 0x000000, bold, italic));
    field->setText(text);
    app.stage().addChild(field);
    auto image = app.renderFrame();
    app.stage().removeChild(field);
    return image;
}

std::shared_ptr<platform::Application> headless() {
    return platform::Application::create({.width = 300, .height = 60, .backend = platform::BackendKind::Headless});
}

} // namespace

TEST(ManifestResources, RootPathAndLibraryLocations) {
    useBuildFonts();
    const auto assets = testsupport::scopedAssets(); // nothing loaded yet, as at start-up
    const std::string build = VELLORA_BUILD_DIR;
    // With or without a trailing slash, the root must come out with exactly one. The second pass
    // also shows that init rebuilds its lists rather than appending, since the names must again be
    // the same ten.
    for (const std::string& root : {build, build + "/"}) {
        ManifestResources::init({{"rootPath", root}});
        EXPECT_EQ(ManifestResources::rootPath, build + "/");
        EXPECT_EQ(ManifestResources::preloadLibraryNames,
                  (std::vector<std::string>{"assets", "field", "players", "items", "tools", "filelist", "profile",
                                            "notifications", "help", "default"}));
        EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
    }
    // A library already loaded where init points it is handed over as it is.
    EXPECT_NE(platform::Assets::getMovieClip("players:rotator"), nullptr);
    // The clip request above loaded "players", so this init moves that name from the names still
    // to load into the loaded libraries, leaving nine of the ten.
    ManifestResources::init({{"rootPath", build}});
    EXPECT_EQ(ManifestResources::preloadLibraries, std::vector<std::string>{"players"});
    EXPECT_EQ(ManifestResources::preloadLibraryNames.size(), 9u);
    // The default library answers for the fonts by relative path with their registered names.
    EXPECT_EQ(platform::Assets::getFont("fonts/Myriad Pro Bold.ttf")->name, "Myriad Pro Bold");
    EXPECT_EQ(platform::Assets::getFont("fonts/arialuni.ttf")->path, build + "/fonts/arialuni.ttf");
}

TEST(ManifestResources, NoConfigMeansTheProgramFolderAndMissingFontsAreLogged) {
    useBuildFonts();
    std::vector<std::string> traces;
    {
        // The sink writes into traces by reference and lives until the closing brace, so it
        // captures the output of this init alone.
        const auto sink = testsupport::scopedTraceSink([&](const std::string& line) { traces.push_back(line); });
        ManifestResources::init(); // the test program's folder holds no fonts
    }
    const std::string root = platform::Assets::programFolder() + "/";
    EXPECT_EQ(ManifestResources::rootPath, root);
    // One line is expected per known font, so a missing font does not stop init from going on to
    // the next.
    EXPECT_EQ(traces.size(), constants::FontFiles::all().size());
    EXPECT_NE(std::find_if(traces.begin(), traces.end(),
                           [&](const std::string& l) { return l.find(root + "fonts/Myriad Pro Bold.ttf") != l.npos; }),
              traces.end());
    // Points the static root back at the build folder, so tests that run later in this process do
    // not inherit a folder without fonts.
    ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
}

TEST(FontFiles, FlatNamesFindDescriptions) {
    // Flattening lower-cases the path and turns slashes, spaces, hyphens and dots into
    // underscores. Existing underscores are not told apart from replaced characters, so the flat
    // name cannot be turned back into a path.
    EXPECT_EQ(constants::FontFiles::flatName("fonts/Myriad Pro Bold.ttf"), "fonts_myriad_pro_bold_ttf");
    EXPECT_EQ(constants::FontFiles::flatName("fonts/MyriadPro-Regular.otf"), "fonts_myriadpro_regular_otf");
    // Both prefixes must lead to the same description, and the root is put in front of the
    // relative font path. A name matching no known font gives an empty result, as the last check
    // shows.
    const auto text = constants::FontFiles::forClassName("__ASSET__TARVIK__fonts_notosanssc_bold_otf", "/r/");
    const auto asset = constants::FontFiles::forClassName("__ASSET__fonts_notosanssc_bold_otf", "/r/");
    ASSERT_TRUE(text && asset);
    EXPECT_EQ(text->name, "Noto Sans SC Bold");
    EXPECT_EQ(text->fontPath, "/r/fonts/NotoSansSC-Bold.otf");
    EXPECT_EQ(asset->name, text->name);
    EXPECT_EQ(asset->fontPath, text->fontPath);
    EXPECT_FALSE(constants::FontFiles::forClassName("__ASSET__fonts_none_ttf", "/r/"));
}

// Which face a format reaches, judged by the pixels it draws against those of a plainly named face.
TEST(ManifestResources, FormatsReachRegisteredFacesOnly) {
    useBuildFonts();
    const auto app = headless();
    struct Case {
        const char* font;
        bool bold, italic;
        const char* drawsAs; // registered name drawn plain
    };
    // Bold and italic are expected to select another registered face by name, not to alter the
    // drawn shape. For example, "Myriad Pro" with both flags must match "Myriad Pro Bold Italic"
    // drawn plain, and "Arial Regular" with bold must match "Arial Bold", so the word Regular is
    // not kept in the name looked up.
    const Case cases[] = {
        {"Myriad Pro", true, false, "Myriad Pro Bold"},
        {"Myriad Pro", false, true, "Myriad Pro Italic"},
        {"Myriad Pro", true, true, "Myriad Pro Bold Italic"},
        {"Arial", true, true, "Arial Bold Italic"},
        {"Arial", false, true, "Arial Italic"},
        {"Arial Regular", true, false, "Arial Bold"},
        {"Helvetica", false, true, "Helvetica"}, // no face named "Helvetica Italic": upright, never slanted
        {"Arial Unicode MS", true, false, "Arial Unicode MS Bold"},
        {"arialbd.ttf", false, false, "Arial Bold"}, // by file name
        {"No Such Font", false, false, "Arial"}, // the default font (same stand-in as Arial)
    };
    for (const Case& c : cases) {
        const auto got = draw(*app, "Quick fox 42", c.font, c.bold, c.italic);
        // The reference image is drawn with both flags off, so it depends on the registered name
        // alone.
        const auto want = draw(*app, "Quick fox 42", c.drawsAs, false, false);
        EXPECT_EQ(got.pixels, want.pixels) << c.font << " bold " << c.bold << " italic " << c.italic;
    }
    // These inequalities give the table its meaning: if every name drew the same face, all the
    // rows above would still pass.
    EXPECT_NE(draw(*app, "Quick fox 42", "Myriad Pro", false, false).pixels,
              draw(*app, "Quick fox 42", "Arial", false, false).pixels);
    EXPECT_NE(draw(*app, "Quick fox 42", "Arial", false, false).pixels,
              draw(*app, "Quick fox 42", "Arial Italic", false, false).pixels);
}

TEST(ManifestResources, ChineseAndJapaneseDrawGlyphs) {
    useBuildFonts();
    const auto app = headless();
    // A character no font has draws a box; real glyphs differ from that and from each other.
    const auto missing = draw(*app, "\xEE\x80\x80\xEE\x80\x81", "Noto Sans SC", false, false);
    const auto chinese = draw(*app, "中文", "Noto Sans SC", false, false);
    const auto japanese = draw(*app, "ひら", "Noto Sans SC", false, false);
    const uint32_t black = 0xFF000000;
    // Requires a fair amount of black, since a blank image would also differ from the
    // missing-glyph boxes compared below.
    EXPECT_GT(platform::countPixels(chinese, black, 80), 20);
    EXPECT_GT(platform::countPixels(japanese, black, 80), 20);
    EXPECT_NE(chinese.pixels, missing.pixels);
    EXPECT_NE(japanese.pixels, missing.pixels);
    EXPECT_NE(chinese.pixels, japanese.pixels);
}
