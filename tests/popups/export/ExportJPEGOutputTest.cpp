/*
 * Builds the JPEG export's content once per test, saves it at different sizes and crops, and
 * checks the pictures handed to the scripted save dialog. A test opens the editor, stores a drill,
 * calls buildFor, then sets a size with choose and an area with crop before save clicks the button
 * and decodes the bytes. The size and crop stay set in the container from one save to the next, so
 * a step that needs the whole page again has to turn cropping off first. The first test compares
 * two ways of rendering pixel by pixel; the second checks the finished files: size, quality,
 * caption and framed area.
 */
#include "ExportFixture.h"

#include "platform/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace export_test;

namespace {

// The export's content on its own in the overlay, so that one build serves many saves.
struct ExportJPEGOutputTest : ExportFixture {
    std::shared_ptr<ExportJPEGContainer> container;

    // Runs the build to its end, which the helpers below rely on: they reach straight into the
    // options and the preview. The function has to return void for ASSERT_EQ to compile.
    void buildFor(const std::string& path) {
        container = ExportJPEGContainer::create(path, 800, 405);
        container->setup();
        main->get_overlay()->addChild(container);
        build(container);
        ASSERT_EQ(container->initStep(), ExportJPEGContainer::InitStep::ENDED);
    }
    // Runs before the base destructor, so the container has left the overlay by the time the
    // editor's canvas is cleaned up. The container is null if a test stopped before buildFor.
    ~ExportJPEGOutputTest() override {
        if (container && container->parent()) container->parent()->removeChild(container);
    }
    void choose(const std::shared_ptr<common::ui::components::RadioButton>& button) { click(*button, 5, 20); }
    // The crop in page units, or none for the whole page.
    void crop(const std::optional<platform::Rectangle>& rect) {
        const auto& preview = container->preview();
        if (!rect) {
            click(*container->options()->noCroppingButton, 5, 20);
            return;
        }
        click(*container->options()->croppingButton, 5, 20);
        // The rectangle is written straight into the area, with no handle dragged, and passed on
        // by the call that follows.
        preview->selectionArea()->selectionRect = *rect;
        preview->updateSelectionArea();
    }
    // Saves and decodes what the save dialog was given.
    std::shared_ptr<platform::BitmapData> save(std::string* bytesOut = nullptr) {
        // Clears earlier requests, so that the count below covers this click alone and index 0 is
        // this save's picture. Null is returned if the click led to no request or to several.
        platform::ScriptedDialogs::reset();
        click(*container->options()->saveButton, 10, 10);
        if (requests().size() != 1) return nullptr;
        const auto& bytes = requests()[0].bytes;
        if (bytesOut) *bytesOut = bytes;
        return platform::decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    // Compares the three low bytes one by one and ignores the top one. With a tolerance of 40,
    // channels of 100 and 140 match, 100 and 141 do not.
    static bool close(std::uint32_t a, std::uint32_t b, int tolerance) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
        return true;
    }
    static bool white(std::uint32_t rgb) { return (rgb & 0xFF) > 235 && ((rgb >> 8) & 0xFF) > 235 && ((rgb >> 16) & 0xFF) > 235; }
};

// Every quantisation table of a JPEG, each value.
std::vector<int> quantisationValues(const std::string& jpeg) {
    std::vector<int> values;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    // Starts after the two-byte start marker. A segment is 0xFF, a marker byte and a big-endian
    // length that counts its own two bytes but not the marker, hence the step of 2 + length.
    for (std::size_t i = 2; i + 4 < jpeg.size();) {
        if (byte(i) != 0xFF) break;
        const int marker = byte(i + 1);
        const std::size_t length = (byte(i + 2) << 8) | byte(i + 3);
        if (marker == 0xDA) break; // the image data follows
        if (marker == 0xDB) {
            // One segment can hold several tables. Each has a leading byte whose high half tells
            // whether its 64 values take one byte or two, so a table is 65 or 129 bytes long.
            for (std::size_t p = i + 4; p < i + 2 + length;) {
                const bool wide = byte(p) >> 4;
                ++p;
                for (int k = 0; k < 64; ++k, p += wide ? 2 : 1)
                    values.push_back(wide ? (byte(p) << 8) | byte(p + 1) : byte(p));
            }
        }
        i += 2 + length;
    }
    return values;
}

// A save draws its picture a band of rows at a time; its pixels are those of the whole page rendered at twice the
// size, its area copied with the caption and halved in one draw, for the whole page and for crops at each size:
// a draw moved by whole pixels rounds a few pixels a level apart, nothing more.
TEST_F(ExportJPEGOutputTest, TheBandedPictureIsTheWholeRendersPicture) {
    openEditor();
    lib.putDrill("Rondo.drl");
    buildFor("Rondo.drl");
    const auto& o = *container->options();
    struct Case {
        const char* name;
        std::shared_ptr<common::ui::components::RadioButton> size;
        std::optional<platform::Rectangle> crop;
    };
    // The second crop ends exactly on the page's edges: 282 + 150 = 432 and 204 + 120 = 324.
    for (const auto& c : std::vector<Case>{{"high", o.highRes, std::nullopt},
                                           {"medium, a crop", o.mediumRes, platform::Rectangle{100, 50, 100, 50}},
                                           {"high, at the edges", o.highRes, platform::Rectangle{282, 204, 150, 120}},
                                           {"low", o.lowRes, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        choose(c.size);
        crop(c.crop);
        // Read after the size and the crop are set, as the plan follows from both. The two
        // renderings below share its numbers, so a difference can come only from the way they are
        // drawn.
        const auto plan = container->savePlan();
        const auto big = container->preview()->renderPitchBitmap(plan.area, plan.renderWidth, plan.renderHeight,
                                                                 plan.factor, plan.fontSize);
        platform::BitmapData whole(plan.outWidth, plan.outHeight, false, 0xFFFFFFFF);
        platform::Matrix half;
        half.scale(0.5, 0.5);
        whole.draw(*big, half, nullptr, "normal", nullptr, true, "high");
        platform::BitmapData banded(plan.outWidth, plan.outHeight, false, 0xFFFFFFFF);
        container->preview()->renderHalved(plan.area, plan.renderWidth, plan.renderHeight, plan.factor, plan.fontSize,
                                           banded);
        int differ = 0, worst = 0;
        for (int y = 0; y < plan.outHeight; ++y)
            for (int x = 0; x < plan.outWidth; ++x) {
                const auto p = banded.getPixel(x, y), q = whole.getPixel(x, y);
                int d = 0;
                for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
                // A pixel counts once however many of its channels differ; worst keeps the largest
                // difference in a single channel. The limit of one pixel in 200 allows fewer than
                // 20956 at 2364 x 1773.
                differ += d > 0;
                worst = std::max(worst, d);
            }
        EXPECT_LE(worst, 2);
        EXPECT_LT(differ, plan.outWidth * plan.outHeight / 200) << differ << " pixels differ";
        const auto saved = save();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->width(), plan.outWidth);
        EXPECT_EQ(saved->height(), plan.outHeight);
    }
}

TEST_F(ExportJPEGOutputTest, ImagesHaveTheLabelledSizeOrTheCropsSizeAndShowTheFramedArea) {
    openEditor();
    lib.putDrill("Rondo.drl");
    buildFor("Rondo.drl");
    const auto& o = *container->options();

    choose(o.mediumRes);
    std::string bytes;
    const auto whole = save(&bytes);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->width(), 1576);
    EXPECT_EQ(whole->height(), 1182);
    const auto q = quantisationValues(bytes);
    ASSERT_FALSE(q.empty());
    EXPECT_TRUE(std::all_of(q.begin(), q.end(), [](int v) { return v == 1; })) << "quality 100";
    // The last column and row are 1575 and 1181, so a picture that stops a pixel short of the edge
    // is caught here.
    for (int y : {300, 900, 1181}) EXPECT_FALSE(white(whole->getPixel(1575, y))) << "pitch in the last column, row " << y;
    for (int x : {0, 400, 1575}) EXPECT_FALSE(white(whole->getPixel(x, 1181))) << "pitch in the last row, column " << x;

    // The caption: white, centred, its text a little above the foot.
    const double fy = 1182.0 / 324;
    // Bounding box of the white pixels in the bottom 16 page units, about 58 rows at 1182 / 324 =
    // 3.65 pixels a unit. If none is found, right stays -1 and the assertion below stops the test.
    int left = whole->width(), right = -1, bottom = -1;
    for (int y = int(1182 - 16 * fy); y < 1182; ++y)
        for (int x = 0; x < whole->width(); ++x)
            if (white(whole->getPixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    EXPECT_NEAR((left + right) / 2.0, 1576 / 2.0, 1576 * 0.02);
    EXPECT_LT(right - left, 1576 * 0.6);
    EXPECT_GT(bottom, 1182 - 9 * fy);
    EXPECT_LT(bottom, 1182 - 2 * fy);

    struct Case {
        const char* name;
        platform::Rectangle rect;
        int width, height;
    };
    // Saves the crop and checks its size and that, above the caption, it is the framed area of the whole page.
    const auto checkCrop = [&](const Case& c, const platform::BitmapData& page) {
        SCOPED_TRACE(c.name);
        crop(c.rect);
        const auto image = save();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
        // Crop origin in the page's pixels: at Medium x = 100 gives 100 * 1576 / 432 = 364.8, so
        // 365. The page passed in must have been saved at the size now chosen, or the probes
        // compare different places.
        const int x0 = int(std::lround(c.rect.x * page.width() / 432)),
                  y0 = int(std::lround(c.rect.y * page.height() / 324));
        int matching = 0, probes = 0;
        // Probes the upper half on a 7 pixel grid, clear of the caption, which sits at the foot of
        // the crop and so elsewhere than on the whole page.
        for (int y = 2; y < image->height() / 2; y += 7)
            for (int x = 2; x < image->width() - 2; x += 7, ++probes)
                matching += close(image->getPixel(x, y), page.getPixel(x0 + x, y0 + y), 40);
        EXPECT_GT(matching, probes * 95 / 100) << matching << " of " << probes;
    };
    // Sizes are rounded to the nearest pixel: 100 * 1576 / 432 = 364.8 gives 365, and 50 * 1182 /
    // 324 = 182.4 gives 182.
    for (const auto& c : std::vector<Case>{{"middle", {100, 50, 100, 50}, 365, 182},
                                           {"the minimum", {10, 20, 96, 96}, 350, 350},
                                           {"at the right and bottom edges", {282, 204, 150, 120}, 547, 438}})
        checkCrop(c, *whole);

    // The last checkCrop left cropping on; without this the next save would be 274 x 219 instead
    // of the whole page at Low.
    crop(std::nullopt);
    choose(o.lowRes);
    const auto low = save();
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->width(), 788);
    EXPECT_EQ(low->height(), 592);
    // Low maps x by 788 / 432 and y by 592 / 324.
    for (const auto& c : std::vector<Case>{{"low, middle", {100, 50, 100, 50}, 182, 91},
                                           {"low, the minimum", {10, 20, 96, 96}, 175, 175},
                                           {"low, at the right and bottom edges", {282, 204, 150, 120}, 274, 219}})
        checkCrop(c, *low);
    crop(std::nullopt);
    choose(o.highRes);
    const auto high = save();
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->width(), 2364);
    EXPECT_EQ(high->height(), 1773);
    checkCrop({"high, at the right and bottom edges", {282, 204, 150, 120}, 821, 657}, *high);
    // Any value of the variable, even an empty one, writes the three whole-page pictures out for
    // viewing.
    if (std::getenv("VELLORA_KEEP_IMAGES"))
        for (const auto& [name, image] : {std::pair{"medium", whole}, {"low", low}, {"high", high}}) {
            platform::Image::fromSurface(image->surface()).savePng(std::string("/tmp/export_jpeg_") + name + ".png");
        }
}

} // namespace
