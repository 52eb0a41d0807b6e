#include "editor/pitch/PitchAreaField.h"
#include "editor/pitch/PitchAreaFieldCache.h"

#include "platform/Application.h"
#include "platform/Assets.h"
#include "support/ScopedHook.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using editor::pitch::PitchAreaField;
using editor::pitch::PitchSettings;

namespace {

namespace fs = std::filesystem;

void writePng(const fs::path& file, int w, int h, double r, double g, double b, double a) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
}

// A 40 × 30 field with two views: a red pitch 30 × 20 at (5, 5), half-white stripes (vertical 10 wide at the
// left, horizontal 5 high at the bottom), black lines at (20, 8), the yellow outer line at (22, 14), magenta
// goals at (28, 8); view 2 has no goals.
class PitchAreaFieldTest : public ::testing::Test {
protected:
    testsupport::ScopedHook assets = testsupport::scopedAssets(); // this fixture's artwork only
    PitchAreaFieldTest() {
        const fs::path dir = root / "assets/img/field";
        fs::create_directories(dir);
        const char* rects = R"("pitch": {"x": 5, "y": 5, "width": 30, "height": 20},
            "grassV": {"x": 5, "y": 5, "width": 10, "height": 20}, "grassH": {"x": 5, "y": 20, "width": 30, "height": 5},
            "lines": {"x": 20, "y": 8, "width": 4, "height": 4}, "line": {"x": 22, "y": 14, "width": 4, "height": 4},
            "p1": {"x": 100, "y": 50}, "p2": {"x": 689, "y": 50}, "p3": {"x": 789, "y": 550}, "p4": {"x": 0, "y": 550})";
        std::ofstream(dir / "fields.json") << R"({"resolution": {"width": 40, "height": 30}, "fields": [)"
                                           << R"({"fieldId": 1, "goals": {"x": 28, "y": 8, "width": 4, "height": 4}, )"
                                           << rects << "}, "
                                           << R"({"fieldId": 2, "goals": {"x": 28, "y": 8, "width": 0, "height": 4}, )"
                                           << rects << "}]}";
        writePng(dir / "blue.png", 40, 30, 0, 0, 1, 1);
        for (int id : {1, 2}) {
            const std::string p = std::to_string(id);
            writePng(dir / (p + "_pitch.png"), 30, 20, 1, 0, 0, 1);
            writePng(dir / (p + "_grassV.png"), 10, 20, 1, 1, 1, 0.5);
            writePng(dir / (p + "_grassH.png"), 30, 5, 1, 1, 1, 0.5);
            writePng(dir / (p + "_lines.png"), 4, 4, 0, 0, 0, 1);
            writePng(dir / (p + "_line.png"), 4, 4, 1, 1, 0, 1);
            writePng(dir / (p + "_goals.png"), 4, 4, 1, 0, 1, 1);
        }
        platform::Assets::setRoot(root.string());
        cache.clear();
    }
    ~PitchAreaFieldTest() override { fs::remove_all(root); }

    fs::path root = fs::temp_directory_path() / ("vellora-field-" + std::to_string(::getpid()));
    editor::pitch::PitchAreaFieldCache& cache = editor::pitch::PitchAreaFieldCache::getInstance();
    std::shared_ptr<platform::Application> app =
        platform::Application::create({.backend = platform::BackendKind::Headless});
};

uint32_t over(uint32_t rgb, double alpha) {
    auto mix = [alpha](uint32_t c) { return uint32_t(c * (1 - alpha) + 255 * alpha + 0.5); };
    return 0xFF000000u | mix((rgb >> 16) & 0xFF) << 16 | mix((rgb >> 8) & 0xFF) << 8 | mix(rgb & 0xFF);
}

bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
    return true;
}

// Probes: background (2, 2), plain pitch (17, 15), vertical stripe (8, 10), horizontal stripe (30, 22),
// lines (21, 9), outer line (23, 15), goals (29, 9).
struct Probes {
    uint32_t back, pitch, stripeV, stripeH, lines, line, goals;
};

std::vector<uint32_t> pixelsOf(const platform::BitmapData& image) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) pixels.push_back(image.getPixel32(x, y));
    return pixels;
}

Probes probe(PitchAreaField& field) {
    const auto& image = field.composedImage();
    auto at = [&](int x, int y) { return image->getPixel32(x, y); };
    return {at(2, 2), at(17, 15), at(8, 10), at(30, 22), at(21, 9), at(23, 15), at(29, 9)};
}

} // namespace

TEST_F(PitchAreaFieldTest, SettingsComposeTheRightLayers) {
    constexpr uint32_t BLUE = 0xFF0000FF, GREY = 0xFFCCCCCC, GREEN = 0xFF31B600, BLACK = 0xFF000000,
                       YELLOW = 0xFFFFFF00, MAGENTA = 0xFFFF00FF;
    struct Case {
        PitchSettings settings;
        Probes expected;
    };
    auto with = [](std::string grass, std::string back = "blue_back", bool lines = true, bool goals = true, int id = 1) {
        PitchSettings s;
        s.grassType = std::move(grass);
        s.backType = std::move(back);
        s.showLines = lines;
        s.showGoals = goals;
        s.fieldId = id;
        return s;
    };
    const std::vector<Case> cases = {
        {with("vertical"), {BLUE, GREEN, over(0x31B600, 0.5), GREEN, BLACK, YELLOW, MAGENTA}},
        {with("horizontal"), {BLUE, GREEN, GREEN, over(0x31B600, 0.5), BLACK, YELLOW, MAGENTA}},
        {with("vertical_horizontal"), {BLUE, GREEN, over(0x31B600, 0.275), over(0x31B600, 0.275), BLACK, YELLOW, MAGENTA}},
        {with("no_lines_light_color"), {BLUE, GREEN, GREEN, GREEN, BLACK, YELLOW, MAGENTA}},
        {with("blue_vertical"), {BLUE, GREEN, GREEN, GREEN, BLACK, YELLOW, MAGENTA}},
        {with("no_lines_dark_color"), {BLUE, 0xFF319E01, 0xFF319E01, 0xFF319E01, BLACK, YELLOW, MAGENTA}},
        {with("no_lines_blue_color"), {BLUE, 0xFF2693FF, 0xFF2693FF, 0xFF2693FF, BLACK, YELLOW, MAGENTA}},
        {with("no_lines_light_color", "grey_back"), {GREY, GREEN, GREEN, GREEN, BLACK, YELLOW, MAGENTA}},
        // An unknown background word is drawn as the blue one.
        {with("no_lines_light_color", "purple_back"), {BLUE, GREEN, GREEN, GREEN, BLACK, YELLOW, MAGENTA}},
        // Lines off keeps the outer line; view 2 has no goals image whatever the setting.
        {with("no_lines_light_color", "blue_back", false), {BLUE, GREEN, GREEN, GREEN, GREEN, YELLOW, MAGENTA}},
        {with("no_lines_light_color", "blue_back", true, true, 2), {BLUE, GREEN, GREEN, GREEN, BLACK, YELLOW, GREEN}},
        {with("no_lines_light_color", "blue_back", true, false), {BLUE, GREEN, GREEN, GREEN, BLACK, YELLOW, GREEN}},
    };
    for (const auto& c : cases) {
        const auto field = PitchAreaField::create(std::make_shared<PitchSettings>(c.settings));
        const Probes p = probe(*field);
        const std::string what = c.settings.grassType + " " + c.settings.backType + " view " +
                                 std::to_string(c.settings.fieldId);
        const uint32_t got[] = {p.back, p.pitch, p.stripeV, p.stripeH, p.lines, p.line, p.goals};
        const uint32_t want[] = {c.expected.back,    c.expected.pitch, c.expected.stripeV, c.expected.stripeH,
                                 c.expected.lines,   c.expected.line,  c.expected.goals};
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(near(got[i], want[i])) << what << " probe " << i << std::hex << " got " << got[i] << " want " << want[i];
    }
}

TEST_F(PitchAreaFieldTest, OnlyARealChangeComposesAndMarkersSwitchAtOnce) {
    const auto settings = std::make_shared<PitchSettings>();
    const auto field = PitchAreaField::create(settings);
    const auto first = field->composedImage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 40);
    field->set_grassType("vertical");
    field->set_backType("blue_back");
    field->set_showLines(true);
    field->set_showGoals(true);
    field->set_fieldId(1);
    EXPECT_EQ(field->composedImage(), first);

    // The fixture's view entries share their markers, so a view without an entry keeps the last one.
    field->set_fieldId(9);
    EXPECT_EQ(field->getPosition("p2").x, 689);
    field->set_grassType("horizontal");
    EXPECT_NE(field->composedImage(), first);
    EXPECT_EQ(settings->grassType, "horizontal");

    // Several changes before the next pass compose once, then the frame shows the last settings.
    field->set_grassType("no_lines_blue_color");
    field->set_showLines(false);
    app->runFrames(1);
    EXPECT_TRUE(near(probe(*field).pitch, 0xFF2693FF));
    EXPECT_TRUE(near(probe(*field).lines, 0xFF2693FF));
}

TEST_F(PitchAreaFieldTest, MissingGeometryOrImagesAreSkipped) {
    std::filesystem::remove(root / "assets/img/field/1_pitch.png");
    const auto field = PitchAreaField::create(std::make_shared<PitchSettings>());
    EXPECT_TRUE(near(probe(*field).pitch, 0xFF0000FF)); // no pitch: the blue base shows through
    EXPECT_TRUE(near(probe(*field).line, 0xFFFFFF00));

    std::filesystem::remove(root / "assets/img/field/fields.json");
    const auto bare = PitchAreaField::create(std::make_shared<PitchSettings>());
    EXPECT_EQ(bare->getPosition("p1").x, 0);
    EXPECT_EQ(bare->composedImage()->width(), 4096);
}

namespace {

std::shared_ptr<PitchAreaField> fieldWith(const std::string& grass, bool lines = true, int id = 1) {
    auto settings = std::make_shared<PitchSettings>();
    settings->grassType = grass;
    settings->showLines = lines;
    settings->fieldId = id;
    return PitchAreaField::create(settings);
}

} // namespace

TEST_F(PitchAreaFieldTest, FieldsWithTheSameViewAndOptionsShareOneComposition) {
    const auto first = fieldWith("vertical");
    const auto second = fieldWith("vertical");
    EXPECT_EQ(second->composedImage(), first->composedImage());
    EXPECT_EQ(cache.size(), 1u);

    // Every option and the view are part of the key.
    EXPECT_NE(fieldWith("horizontal")->composedImage(), first->composedImage());
    EXPECT_NE(fieldWith("vertical", false)->composedImage(), first->composedImage());
    EXPECT_NE(fieldWith("vertical", true, 2)->composedImage(), first->composedImage());

    // A field file that changed on disk is composed again, with the new pixels.
    writePng(root / "assets/img/field/1_lines.png", 4, 4, 1, 1, 1, 1);
    const auto again = fieldWith("vertical");
    EXPECT_NE(again->composedImage(), first->composedImage());
    EXPECT_TRUE(near(probe(*again).lines, 0xFFFFFFFF));
    EXPECT_TRUE(near(probe(*first).lines, 0xFF000000));
}

TEST_F(PitchAreaFieldTest, TheLeastRecentlyUsedFieldIsDropped) {
    const char* grass[] = {"vertical", "horizontal", "vertical_horizontal", "no_lines_dark_color"};
    std::vector<std::shared_ptr<platform::BitmapData>> images;
    for (const char* g : grass) images.push_back(fieldWith(g)->composedImage());
    EXPECT_EQ(cache.size(), 4u);
    EXPECT_EQ(cache.bytes(), 4u * 40 * 30 * 4);
    // Asking for the first again makes the second the oldest; a fifth field drops it.
    EXPECT_EQ(fieldWith(grass[0])->composedImage(), images[0]);
    fieldWith("no_lines_blue_color")->composedImage();
    EXPECT_EQ(cache.size(), 4u);
    EXPECT_EQ(fieldWith(grass[0])->composedImage(), images[0]);
    EXPECT_EQ(fieldWith(grass[2])->composedImage(), images[2]);
    const auto recomposed = fieldWith(grass[1]);
    EXPECT_NE(recomposed->composedImage(), images[1]);
    EXPECT_TRUE(near(probe(*recomposed).stripeH, images[1]->getPixel32(30, 22)));
}

TEST_F(PitchAreaFieldTest, AFieldPreparedAheadIsTheOneACanvasShows) {
    PitchSettings settings;
    settings.grassType = "horizontal";
    PitchAreaField::prepare(settings);
    PitchAreaField::prepare(settings); // a second request for the same key composes nothing more
    const auto prepared = PitchAreaField::create(std::make_shared<PitchSettings>(settings));
    const auto image = prepared->composedImage();
    EXPECT_EQ(cache.size(), 1u);

    cache.clear();
    const auto composed = PitchAreaField::create(std::make_shared<PitchSettings>(settings))->composedImage();
    ASSERT_NE(image, composed);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(image->getPixel32(x, y), composed->getPixel32(x, y)) << x << "," << y;
}

// A kept field that no canvas shows any more keeps just the levels it was drawn from, also when it was drawn at
// full size (an export): a canvas that shows it again draws the same from them, and at full size composes it again.
// A canvas that switches to another view lets the one it showed go the same way. A field still shown, or never
// drawn small, keeps its pixels.
TEST_F(PitchAreaFieldTest, AFieldNoCanvasShowsKeepsOnlyTheLevelsItWasDrawnFrom) {
    // The 40 × 30 field shows at 789 × 592: at a hundredth of that it is drawn from its second level.
    const auto drawn = [](PitchAreaField& field, double scale) {
        field.flush();
        platform::BitmapData out(12, 10, true, 0);
        out.draw(field, platform::Matrix{scale, 0, 0, scale, 0, 0}, nullptr, "normal", nullptr, true);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) pixels.push_back(out.getPixel32(x, y));
        return pixels;
    };
    auto first = fieldWith("vertical");
    platform::BitmapData* const image = first->composedImage().get();
    const auto composed = pixelsOf(*image);
    const auto small = drawn(*first, 0.01);
    auto second = fieldWith("vertical");
    second->flush();
    first.reset();
    EXPECT_TRUE(image->pixelsMade());
    second.reset();
    EXPECT_FALSE(image->pixelsMade());

    auto again = fieldWith("vertical");
    EXPECT_EQ(again->composedImage().get(), image);
    EXPECT_EQ(drawn(*again, 0.01), small);
    EXPECT_FALSE(image->pixelsMade());
    drawn(*again, 1);
    EXPECT_TRUE(image->pixelsMade());
    EXPECT_EQ(pixelsOf(*image), composed);
    again.reset();
    EXPECT_FALSE(image->pixelsMade());

    // Switched to view 2 and back: view 1 goes back to its levels while view 2 is shown.
    auto switching = fieldWith("vertical");
    switching->flush();
    drawn(*switching, 1);
    switching->set_fieldId(2);
    switching->flush();
    EXPECT_FALSE(image->pixelsMade());
    platform::BitmapData* const view2 = switching->composedImage().get();
    EXPECT_TRUE(view2->pixelsMade());
    drawn(*switching, 0.01);
    switching->set_fieldId(1);
    EXPECT_EQ(switching->composedImage().get(), image);
    EXPECT_FALSE(view2->pixelsMade());
    EXPECT_EQ(pixelsOf(*image), composed);
    switching.reset();

    auto unshown = fieldWith("horizontal");
    platform::BitmapData* const whole = unshown->composedImage().get();
    unshown.reset();
    EXPECT_TRUE(whole->pixelsMade());
    EXPECT_EQ(cache.size(), 3u);
}

// A field drawn at full size before it was let go is composed again on a worker once a canvas on the stage shows
// it again, with the same pixels: a zoom or a save's preview that follows finds them made. An over-frames render
// asks before it draws the field, and waits meanwhile.
TEST_F(PitchAreaFieldTest, AFieldShownAgainIsComposedAgainOnAWorker) {
    const auto drawn = [](PitchAreaField& field, double scale) {
        field.flush();
        platform::BitmapData out(40, 30, true, 0);
        out.draw(field, platform::Matrix{scale, 0, 0, scale, 0, 0}, nullptr, "normal", nullptr, true);
    };
    const auto waitForWorker = [](PitchAreaField& field) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!field.pixelsAtHand() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const struct {
        const char* name;
        bool drawnAtFullSize, onStage;
        bool remadeAhead;
    } cases[] = {
        {"drawn at full size, shown on the stage", true, true, true},
        {"drawn at full size, off the stage", true, false, false},
        {"drawn only small, on the stage", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache.clear();
        auto shown = fieldWith("vertical");
        platform::BitmapData* const image = shown->composedImage().get();
        const auto composed = pixelsOf(*image);
        drawn(*shown, 0.01);
        if (c.drawnAtFullSize) drawn(*shown, 1);
        shown.reset();
        ASSERT_FALSE(image->pixelsMade());

        auto again = fieldWith("vertical");
        if (c.onStage) app->stage().addChild(again);
        again->flush();
        ASSERT_EQ(again->composedImage().get(), image);
        EXPECT_EQ(image->remakingAhead() || image->pixelsMade(), c.remadeAhead);
        // An over-frames render waits for the worker, starting one when none runs.
        waitForWorker(*again);
        EXPECT_TRUE(again->pixelsAtHand());
        EXPECT_TRUE(image->pixelsMade());
        EXPECT_EQ(pixelsOf(*image), composed);
        if (c.onStage) app->stage().removeChild(again);
    }
}
