/*
 * Composes a small field from flat-coloured layers and reads single pixels to see which layers
 * were drawn, in what order and in what colour. The fixture passes FieldCompositor a loader that
 * makes each image in memory and notes its name, so a test can check what was requested as well as
 * what was painted. Tests alter the view, the settings or the backdrop size before composing.
 * Colours are compared after undoing Cairo's premultiplied alpha.
 */
#include "editor/pitch/FieldCompositor.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using editor::pitch::CairoSurface;
using editor::pitch::FieldCompositor;
using editor::pitch::FieldEntry;
using editor::pitch::FieldLayer;
using editor::pitch::FieldSettings;

namespace {

constexpr int W = 40, H = 30;

// Channels run from 0 to 255, with the colour not multiplied by alpha.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Lets GoogleTest print the channels when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// Equal within one step of rounding per channel.
bool nearlyEqual(const Rgba& a, const Rgba& b) {
    // Alpha gets no tolerance, as the composed field is expected to be fully opaque.
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 && a.a == b.a;
}

int over(int c, double alpha) { return static_cast<int>(c * (1 - alpha) + 255 * alpha + 0.5); }

CairoSurface filled(int w, int h, double r, double g, double b, double a) {
    CairoSurface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(s.get());
    cairo_set_source_rgba(cr, r, g, b, a);
    // SOURCE stores the colour and alpha as given instead of blending them with what the surface
    // holds.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

Rgba pixel(cairo_surface_t* s, int x, int y) {
    // Cairo may hold back drawing, so it has to be flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(s);
    // The stride counts bytes and may exceed four times the width, so the row offset is added
    // before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    const uint32_t p = row[x];
    const int a = p >> 24;
    // ARGB32 stores colour multiplied by alpha, so this divides it out again with rounding: red at
    // half alpha is stored as 128 with alpha 128, and (128 * 255 + 64) / 128 gives 255. Zero alpha
    // is handled apart to avoid dividing by zero.
    auto straight = [a](int c) { return a == 0 ? 0 : (c * 255 + a / 2) / a; };
    return {straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF), a};
}

// Fixture layers of view 7 on a 40 × 30 field, each a flat colour at its own place:
//   pitch 30 × 20 at (5, 5), red; grassV 10 × 20 at (5, 5) and grassH 30 × 5 at (5, 20), white at alpha 0.5;
//   lines 4 × 4 at (20, 8), black; line 4 × 4 at (22, 10), yellow; goals 4 × 4 at (24, 12), magenta.
class FieldCompositorTest : public ::testing::Test {
protected:
    FieldCompositorTest() {
        view_.fieldId = 7;
        view_.rect(FieldLayer::Pitch) = {5, 5, 30, 20};
        view_.rect(FieldLayer::GrassV) = {5, 5, 10, 20};
        view_.rect(FieldLayer::GrassH) = {5, 20, 30, 5};
        view_.rect(FieldLayer::Lines) = {20, 8, 4, 4};
        view_.rect(FieldLayer::Line) = {22, 10, 4, 4};
        view_.rect(FieldLayer::Goals) = {24, 12, 4, 4};
    }

    CairoSurface compose(const FieldSettings& s) {
        // Cleared on each call, so the set holds only the names requested by the latest
        // composition.
        loaded_.clear();
        return FieldCompositor::compose(view_, s, W, H, [this](const std::string& name) -> CairoSurface {
            loaded_.insert(name);
            if (name == "blue.png") return filled(blueW_, blueH_, 0, 0, 1, 1);
            if (name == "7_pitch.png") return filled(30, 20, 1, 0, 0, 1);
            if (name == "7_grassV.png") return filled(10, 20, 1, 1, 1, 0.5);
            if (name == "7_grassH.png") return filled(30, 5, 1, 1, 1, 0.5);
            if (name == "7_lines.png") return filled(4, 4, 0, 0, 0, 1);
            if (name == "7_line.png") return filled(4, 4, 1, 1, 0, 1);
            if (name == "7_goals.png") return filled(4, 4, 1, 0, 1, 1);
            // Null tells the compositor that no such image exists.
            return nullptr;
        });
    }

    FieldEntry view_;
    int blueW_ = W, blueH_ = H;
    std::set<std::string> loaded_;
};

} // namespace

TEST_F(FieldCompositorTest, DefaultSettingsStackTheLayersInOrder) {
    const CairoSurface f = compose({});
    ASSERT_EQ(cairo_image_surface_get_width(f.get()), W);
    ASSERT_EQ(cairo_image_surface_get_height(f.get()), H);
    EXPECT_EQ(pixel(f.get(), 1, 1), (Rgba{0, 0, 255, 255})) << "blue backdrop";
    EXPECT_EQ(pixel(f.get(), 30, 8), (Rgba{0x31, 0xB6, 0x00, 255})) << "pitch recoloured to the original green";
    // A single stripe layer keeps its full alpha of 0.5, giving about (152, 219, 128); the weaker
    // stripes appear only when both directions are on.
    EXPECT_PRED2(nearlyEqual, pixel(f.get(), 7, 7), (Rgba{over(0x31, 0.5), over(0xB6, 0.5), over(0, 0.5), 255})) << "vertical stripes";
    EXPECT_EQ(pixel(f.get(), 30, 22), (Rgba{0x31, 0xB6, 0x00, 255})) << "no horizontal stripes";
    EXPECT_EQ(pixel(f.get(), 21, 9), (Rgba{0, 0, 0, 255})) << "lines";
    // The point (23, 11) lies in both 4 × 4 squares, so its colour tells which was painted last.
    // The same holds for (25, 13) with line and goals.
    EXPECT_EQ(pixel(f.get(), 23, 11), (Rgba{255, 255, 0, 255})) << "line over lines";
    EXPECT_EQ(pixel(f.get(), 25, 13), (Rgba{255, 0, 255, 255})) << "goals over line";
}

TEST_F(FieldCompositorTest, GrassWordsChooseStripesAndPitchColour) {
    // The words are matched whole: "blue_vertical" contains "vertical" yet gets no stripes, and
    // like the empty word it falls back to the light green.
    const struct {
        const char* grass;
        bool v, h;
        Rgba pitch;
    } cases[] = {
        {"vertical", true, false, {0x31, 0xB6, 0x00, 255}},
        {"horizontal", false, true, {0x31, 0xB6, 0x00, 255}},
        {"vertical_horizontal", true, true, {0x31, 0xB6, 0x00, 255}},
        {"no_lines_light_color", false, false, {0x31, 0xB6, 0x00, 255}},
        {"no_lines_dark_color", false, false, {0x31, 0x9E, 0x01, 255}},
        {"no_lines_blue_color", false, false, {0x26, 0x93, 0xFF, 255}},
        {"blue_vertical", false, false, {0x31, 0xB6, 0x00, 255}},
        {"", false, false, {0x31, 0xB6, 0x00, 255}},
    };
    for (const auto& c : cases) {
        const CairoSurface f = compose({c.grass, "blue_back", true, true});
        EXPECT_EQ(loaded_.count("7_grassV.png"), c.v ? 1u : 0u) << c.grass;
        EXPECT_EQ(loaded_.count("7_grassH.png"), c.h ? 1u : 0u) << c.grass;
        // The point (30, 8) lies outside both stripe areas, so it shows the bare pitch colour in
        // every case.
        EXPECT_EQ(pixel(f.get(), 30, 8), c.pitch) << c.grass;
    }
}

TEST_F(FieldCompositorTest, BothStripesAreFadedToAlphaPointFiftyFive) {
    const CairoSurface f = compose({"vertical_horizontal", "blue_back", true, true});
    // Each stripe image is white at 0.5 × 0.55 = 0.275 over the pitch.
    const Rgba once{over(0x31, 0.275), over(0xB6, 0.275), over(0, 0.275), 255};
    // The second stripe is laid over the result of the first: red goes from 49 to 106 and then to
    // 147. The point (7, 22) is where the two areas cross.
    const Rgba twice{over(once.r, 0.275), over(once.g, 0.275), over(once.b, 0.275), 255};
    EXPECT_PRED2(nearlyEqual, pixel(f.get(), 7, 7), once);
    EXPECT_PRED2(nearlyEqual, pixel(f.get(), 30, 22), once);
    EXPECT_PRED2(nearlyEqual, pixel(f.get(), 7, 22), twice);
}

TEST_F(FieldCompositorTest, LinesAndGoalsFollowTheirSwitches) {
    compose({"vertical", "blue_back", false, false});
    // The comparison covers the whole set: with both switches off the lines and goals images are
    // not even requested, but the separate line image still is.
    EXPECT_EQ(loaded_, (std::set<std::string>{"blue.png", "7_pitch.png", "7_grassV.png", "7_line.png"}));

    view_.rect(FieldLayer::Goals).width = 0; // a view without goals never loads the goals image
    const CairoSurface f = compose({});
    EXPECT_EQ(loaded_.count("7_goals.png"), 0u);
    // Without goals the yellow line beneath shows at this point.
    EXPECT_EQ(pixel(f.get(), 25, 13), (Rgba{255, 255, 0, 255}));
}

TEST_F(FieldCompositorTest, GreyBackgroundAndAWronglySizedBackdropStillFillTheField) {
    const CairoSurface grey = compose({"vertical", "grey_back", true, true});
    // The grey comes from a plain fill, so no backdrop image is requested.
    EXPECT_EQ(loaded_.count("blue.png"), 0u);
    EXPECT_EQ(pixel(grey.get(), 1, 1), (Rgba{0xCC, 0xCC, 0xCC, 255}));
    EXPECT_EQ(pixel(grey.get(), W - 1, H - 1), (Rgba{0xCC, 0xCC, 0xCC, 255}));

    blueW_ = 10, blueH_ = 10;
    const CairoSurface stretched = compose({});
    ASSERT_EQ(cairo_image_surface_get_width(stretched.get()), W);
    // The far corner lies outside a 10 × 10 image, so blue here means the backdrop was scaled up
    // to the field.
    EXPECT_EQ(pixel(stretched.get(), W - 1, H - 1), (Rgba{0, 0, 255, 255}));
}

TEST_F(FieldCompositorTest, MissingLayersAreLeftOut) {
    view_.fieldId = 8; // nothing but the backdrop exists for view 8
    const CairoSurface f = compose({});
    // The pitch would cover this point; with its image absent the backdrop shows through and
    // composing still succeeds.
    EXPECT_EQ(pixel(f.get(), 30, 8), (Rgba{0, 0, 255, 255}));
}

TEST(FieldCompositorStatics, MergeCopiesOneToOneAndColourTransformKeepsAlpha) {
    CairoSurface target = filled(6, 6, 0, 0, 0, 1);
    CairoSurface source = filled(4, 4, 1, 1, 1, 1);
    // The rectangle covers x 2 to 3 and y 3 to 4. The source is larger at 4 × 4, so the points (4,
    // 4) and (2, 5) just outside show whether the copy is clipped.
    FieldCompositor::mergeBitmaps(target.get(), source.get(), {2, 3, 2, 2});
    EXPECT_EQ(pixel(target.get(), 2, 3), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(target.get(), 3, 4), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(target.get(), 4, 4), (Rgba{0, 0, 0, 255})) << "only rect.width × rect.height is copied";
    EXPECT_EQ(pixel(target.get(), 2, 5), (Rgba{0, 0, 0, 255}));

    CairoSurface half = filled(2, 2, 1, 0, 0, 0.5);
    FieldCompositor::applyColorTransformToBitmap(half.get(), 0x0000FF, std::nullopt);
    // The colour is replaced while alpha stays as it was, 0.5 being stored as 128.
    EXPECT_EQ(pixel(half.get(), 0, 0), (Rgba{0, 0, 255, 128}));
    FieldCompositor::applyColorTransformToBitmap(half.get(), std::nullopt, 0.5);
    // Without a colour only the alpha is scaled, from 128 to 64.
    EXPECT_EQ(pixel(half.get(), 1, 1).a, 64);
}
