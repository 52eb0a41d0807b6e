/*
 * Registers font files under chosen names, resolves names with bold and italic flags to faces, and
 * compares what comes back with known files, indices, weights and metrics. Where glyphs matter,
 * filesUsed() lays text out in the registry's Pango context and reads from the finished runs which
 * files supplied them. The registry is reached through static calls and shared by the tests, so
 * they register under names that differ from test to test. The expected paths point at installed
 * system fonts. The last test goes below Pango and compares the registry's Fontconfig patterns
 * with fresh scans.
 */
#include "platform/FontRegistry.h"
#include "support/BuildFonts.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>
#include <set>

using platform::FontRegistry;

namespace {

const std::string Noto = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const std::string PtSans = "/usr/share/fonts/truetype/paratype/PTS55F.ttf";
const std::string PtSansBold = "/usr/share/fonts/truetype/paratype/PTS75F.ttf";
const std::string Liberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// "file#index" of every font Pango used to lay out text in that face.
std::set<std::string> filesUsed(const FontRegistry::Face& face, const char* text) {
    // Pango picks fonts run by run, so one face can yield several entries once a fallback steps
    // in. The set drops repeats.
    PangoLayout* layout = pango_layout_new(FontRegistry::context());
    PangoFontDescription* d = FontRegistry::describe(face, 20);
    pango_layout_set_font_description(layout, d);
    pango_layout_set_text(layout, text, -1);
    std::set<std::string> files;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    // A fresh iterator already stands on the first run, so the body comes before the step. Pango
    // gives a null run at the end of a line, hence the check.
    do {
        if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it)) {
            FcPattern* p = pango_fc_font_get_pattern(PANGO_FC_FONT(run->item->analysis.font));
            FcChar8* file = nullptr;
            int index = 0;
            // The string belongs to the font's pattern, so it is copied into the set while the
            // layout still holds the font.
            FcPatternGetString(p, FC_FILE, 0, &file);
            FcPatternGetInteger(p, FC_INDEX, 0, &index);
            files.insert(std::filesystem::path(reinterpret_cast<char*>(file)).filename().string() + "#" +
                         std::to_string(index));
        }
    } while (pango_layout_iter_next_run(it));
    // Without this check, text drawn as missing-glyph boxes could pass for text the listed files
    // cover.
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0) << text;
    pango_layout_iter_free(it);
    // The layout took its own copy of the description, so this one is freed here.
    pango_font_description_free(d);
    g_object_unref(layout);
    return files;
}

} // namespace

TEST(FontRegistry, RegisteredNameWinsAndFaceIndexSelectsTheFace) {
    // A collection file holds several faces and the index picks one. Left out, as for PtSans
    // below, it is 0.
    ASSERT_TRUE(FontRegistry::registerFont("Test Collection", Noto, 2));
    ASSERT_TRUE(FontRegistry::registerFont("Test Myriad", PtSans));
    EXPECT_FALSE(FontRegistry::registerFont("Missing", "/nonexistent/font.ttf"));
    // The file exists but has no face 7: a bad index is refused at registration, not at first use.
    EXPECT_FALSE(FontRegistry::registerFont("Missing", PtSans, 7));

    const auto& cjk = FontRegistry::resolve("Test Collection", false, false);
    EXPECT_EQ(cjk.path, Noto);
    EXPECT_EQ(cjk.index, 2);
    EXPECT_EQ(filesUsed(cjk, "中文"), std::set<std::string>{"NotoSansCJK-Regular.ttc#2"});

    EXPECT_EQ(FontRegistry::resolve("Test Myriad", false, false).path, PtSans);
    EXPECT_EQ(FontRegistry::resolve("PTS55F.ttf", false, false).path, PtSans);  // by file name
    EXPECT_EQ(FontRegistry::resolve(PtSans, false, false).path, PtSans);        // by full path
    // The file's own family name means nothing: the default font stands in.
    EXPECT_EQ(FontRegistry::resolve("PT Sans", false, false).path, Liberation);
    EXPECT_EQ(filesUsed(FontRegistry::resolve("Test Myriad", false, false), "Hello"),
              std::set<std::string>{"PTS55F.ttf#0"});
    const auto names = FontRegistry::names();
    // The element after this one is read below, so the two registrations at the top must stay next
    // to each other, and the ASSERT must stop the test before an end iterator is dereferenced.
    const auto at = std::find(names.begin(), names.end(), "Test Collection");
    ASSERT_NE(at, names.end());
    EXPECT_EQ(*(at + 1), "Test Myriad");  // registration order kept
}

TEST(FontRegistry, BoldAndItalicComeOnlyFromRegisteredFaces) {
    ASSERT_TRUE(FontRegistry::registerFont("Styled Regular", PtSans));
    ASSERT_TRUE(FontRegistry::registerFont("Styled Bold", PtSansBold));
    ASSERT_TRUE(FontRegistry::registerFont("Upright", PtSans));
    EXPECT_EQ(FontRegistry::resolve("Styled Regular", true, false).path, PtSansBold);  // " Regular" removed
    EXPECT_EQ(FontRegistry::resolve("Styled", true, true).path, PtSansBold);           // Bold Italic → Bold
    EXPECT_EQ(FontRegistry::resolve("Styled", false, true).path,  // nothing under "Styled": the default font
              "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf");
    EXPECT_EQ(FontRegistry::resolve("Styled Regular", false, true).path, PtSans);      // no italic face: upright
    // The result describes the face found, not the style asked for: with no styled sibling
    // registered, the upright file comes back marked upright and of normal weight.
    const auto& upright = FontRegistry::resolve("Upright", true, true);
    EXPECT_EQ(upright.path, PtSans);
    EXPECT_FALSE(upright.italic);
    EXPECT_EQ(upright.weight, PANGO_WEIGHT_NORMAL);
    EXPECT_EQ(FontRegistry::resolve("Styled Bold", false, false).weight, PANGO_WEIGHT_BOLD);
}

TEST(FontRegistry, FallbackCoversScriptsTheFaceLacksAndMetricsAreRead) {
    ASSERT_TRUE(FontRegistry::registerFont("Latin Only", PtSans));
    // Latin must come from the face itself and Han from the fallback. Membership is tested instead
    // of the whole set because the Greek letters may bring in a further file.
    const auto files = filesUsed(FontRegistry::resolve("Latin Only", false, false), "Ab 中文 Ωψ");
    EXPECT_TRUE(files.count("PTS55F.ttf#0"));
    EXPECT_TRUE(files.count("NotoSansCJK-Regular.ttc#2"));  // Noto Sans CJK SC first
    const auto& m = FontRegistry::resolve(Liberation, false, false).metrics;
    // Metrics are in font units, and the descender is a positive distance below the baseline: 1854
    // + 434 = 2288 units, about 22.3 at size 20 (2288 / 2048 * 20).
    EXPECT_EQ(m.unitsPerEm, 2048);
    EXPECT_EQ(m.ascender, 1854);
    EXPECT_EQ(m.descender, 434);
    EXPECT_GT(m.underlineThickness, 0);
}

// Every face the registry hands Pango is described exactly as a scan of its file describes it, apart from the
// private family name a registered face is given: reading the descriptions from the system's font cache changes
// no match and no drawn glyph.
TEST(FontRegistry, FacesAreDescribedAsTheirFilesAre) {
    testsupport::useBuildFonts();
    ASSERT_TRUE(FontRegistry::registerFont("Described Collection", Noto, 2));
    FcConfig* config = pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(pango_context_get_font_map(FontRegistry::context())));
    // The application set holds fonts added by the program, apart from the system's. The config
    // owns the set and its patterns, so they are not destroyed here.
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    ASSERT_TRUE(set);
    EXPECT_GT(set->nfont, 30) << "the fallback collections' faces and the registered ones";
    // Works on a duplicate, since deleting names from a pattern the config holds would change
    // later matching. The caller destroys the copy.
    const auto withoutNames = [](FcPattern* pattern) {
        FcPattern* copy = FcPatternDuplicate(pattern);
        for (const char* object : {FC_FAMILY, FC_FAMILYLANG, FC_FULLNAME, FC_FULLNAMELANG, FC_POSTSCRIPT_NAME})
            FcPatternDel(copy, object);
        return copy;
    };
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0, count = 0;
        ASSERT_EQ(FcPatternGetString(set->fonts[i], FC_FILE, 0, &file), FcResultMatch);
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        // Scans the file at the index the held pattern names, so a collection is compared face by
        // face. The call needs somewhere to put the file's face count.
        FcPattern* scanned = FcFreeTypeQuery(file, index, nullptr, &count);
        ASSERT_TRUE(scanned) << file;
        FcPattern* held = withoutNames(set->fonts[i]);
        FcPattern* fresh = withoutNames(scanned);
        EXPECT_TRUE(FcPatternEqual(held, fresh)) << file << " #" << index;
        FcPatternDestroy(held);
        FcPatternDestroy(fresh);
        FcPatternDestroy(scanned);
    }
}
