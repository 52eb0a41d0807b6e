/*
 * Checks the bitmaps the canvas renders: their size, likeness to the stage, margins, sharpness at
 * a large width, the grey variant, and what a render does to selection, text and cleanup. Most
 * tests build a canvas off the stage, render it and read pixels back. The comparison with the
 * screen puts a canvas on the stage and goes through onScreen and meanDifference. Colours are ARGB
 * words that channel takes apart by shift.
 */
#include "CanvasFixture.h"

#include "platform/Image.h"

#include <cmath>

using editor::pitch::PitchArea;
using pitch_test::FakeItem;
using platform::Point;

namespace {

class PitchAreaRenderTest : public pitch_test::CanvasFixture {
protected:
    // The canvas's part of the stage image.
    platform::Image onScreen() {
        app->runFrames(1);
        const platform::Image frame = app->renderFrame();
        // The pixels are appended row by row, so the y loop has to stay outside the x loop for
        // at(x, y) to find them.
        platform::Image part{789, 592, {}};
        for (int y = 0; y < 592; ++y)
            for (int x = 0; x < 789; ++x) part.pixels.push_back(frame.at(x + int(OFFSET.x), y + int(OFFSET.y)));
        return part;
    }
};

int channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

// Mean absolute difference per channel.
double meanDifference(const platform::Image& a, const platform::BitmapData& b) {
    // Shifts 0, 8 and 16 pick blue, green and red. Alpha at 24 is left out, hence the divisor of 3
    // * width * height. b is read at a's coordinates, so it must be at least as large as a, and a
    // must not be empty.
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int shift : {0, 8, 16}) sum += std::abs(channel(a.at(x, y), shift) - channel(b.getPixel32(x, y), shift));
    return sum / (3.0 * a.width * a.height);
}

} // namespace

TEST_F(PitchAreaRenderTest, SizesFollowTheDefaultHeightRule) {
    const auto canvas = PitchArea::create();
    // The heights expected for -1 are three quarters of the width in whole pixels: 789 * 0.75 =
    // 591.75 becomes 592. An explicit height is used as given.
    for (auto [w, h, expectedH] : std::vector<std::tuple<int, int, int>>{
             {260, -1, 195}, {789, -1, 592}, {3152, -1, 2364}, {1576, -1, 1182}, {800, 600, 600}}) {
        const auto image = canvas->renderToBitmapDataWithColorOptions(w, h, true, false);
        EXPECT_EQ(image->width(), w);
        EXPECT_EQ(image->height(), expectedH);
        // The canvas keeps hold of the very image it returned, so this compares pointers and not
        // pixels.
        EXPECT_EQ(canvas->bitmapData(), image);
    }
}

TEST_F(PitchAreaRenderTest, A789WideRenderMatchesTheViewAlsoZoomedAndPanned) {
    const auto canvas = onStage();
    canvas->changePitchId("3");
    for (int i = 0; i < 5; ++i) canvas->addPitchObject(FakeItem::create("player"), Point{20.0 * i, 15.0 * i});
    const auto check = [&](const char* what) {
        // The screen is read before the render, so nothing the render does to the canvas can
        // affect the reference.
        const platform::Image screen = onScreen();
        const auto image = canvas->renderToBitmapData(789);
        // The limit applies to the average over the whole picture, so single pixels along an edge
        // may differ by more.
        EXPECT_LT(meanDifference(screen, *image), 2.0) << what;
    };
    check("plain");
    canvas->set_fieldZoom(2.5);
    canvas->setPanning(-300, -200, 2.5);
    check("zoomed and panned");
}

TEST_F(PitchAreaRenderTest, OutsideTheContentIsWhiteAndTheGroupIsUntouched) {
    const auto canvas = PitchArea::create();
    canvas->resize(1000, 800); // the field is centred, leaving a margin round it
    canvas->set_fieldZoom(1);
    const auto& group = canvas->pitchAreaGroup();
    // The view must come out of a render exactly as it went in, so these doubles are compared
    // without a tolerance.
    const double x = group->x(), y = group->y(), s = group->scaleX();
    const auto image = canvas->renderToBitmapData(789);
    // The first pixel falls in the margin, which has to be opaque white and not transparent. The
    // second falls on the field.
    EXPECT_EQ(image->getPixel32(2, 2), 0xFFFFFFFFu);
    EXPECT_NE(image->getPixel32(400, 400), 0xFFFFFFFFu);
    EXPECT_EQ(group->x(), x);
    EXPECT_EQ(group->y(), y);
    EXPECT_EQ(group->scaleX(), s);
    EXPECT_EQ(group->mask(), canvas->pitchMask());
    EXPECT_EQ(group->parent(), canvas.get());
}

TEST_F(PitchAreaRenderTest, LargeRendersRedrawVectorsSharply) {
    const auto canvas = PitchArea::create();
    const auto square = FakeItem::create("cone", 0x000000);
    canvas->addPitchObject(square);
    square->set_position({400.5, 300.5});
    const auto image = canvas->renderToBitmapData(3152);
    // Bitmap pixels per canvas unit, about 3.995. The edge at 395.5 lands near column 1580, and
    // the loop covers columns 1568 to 1590 around it.
    const double k = 3152.0 / 789;
    // Across the square's left edge, at most two pixels lie between black and the field.
    const int row = int(300.5 * k);
    int between = 0;
    for (int x = int((395.5 - 3) * k); x < int((395.5 + 3) * k); ++x) {
        const uint32_t p = image->getPixel(x, row);
        // getPixel leaves alpha out, so opaque black reads as 0.
        const bool black = p == 0;
        const bool field = channel(p, 8) > 120;
        if (!black && !field) ++between;
    }
    EXPECT_LE(between, 2);
}

TEST_F(PitchAreaRenderTest, BlackAndWhiteHasEqualChannelsAndKeepsAlpha) {
    const auto canvas = PitchArea::create();
    canvas->resize(1000, 800);
    canvas->set_fieldZoom(1);
    canvas->addPitchObject(FakeItem::create("player", 0xFF0000));
    const auto colour = canvas->renderToBitmapDataWithColorOptions(400, -1, true, false);
    // Some sampled pixel must have differing red and green, or the equal channels checked below
    // would prove nothing about the grey conversion.
    bool coloured = false;
    for (int y = 0; y < colour->height(); y += 7)
        for (int x = 0; x < colour->width(); x += 7) {
            const uint32_t p = colour->getPixel32(x, y);
            coloured = coloured || channel(p, 16) != channel(p, 8);
        }
    EXPECT_TRUE(coloured);
    const auto grey = canvas->renderToBitmapDataWithColorOptions(400, -1, true, true);
    for (int y = 0; y < grey->height(); y += 7)
        for (int x = 0; x < grey->width(); x += 7) {
            const uint32_t p = grey->getPixel32(x, y), c = colour->getPixel32(x, y);
            // ASSERT stops at the first bad pixel instead of reporting thousands.
            ASSERT_EQ(channel(p, 16), channel(p, 8));
            ASSERT_EQ(channel(p, 8), channel(p, 0));
            ASSERT_EQ(p >> 24, c >> 24);
        }
}

TEST_F(PitchAreaRenderTest, RenderingDropsTheSelectionWithOneDeselectEvent) {
    const auto canvas = PitchArea::create();
    const auto a = FakeItem::create("cone"), b = FakeItem::create("player");
    canvas->addPitchObject(a);
    canvas->addPitchObject(b);
    int deselects = 0, callbacks = 0;
    canvas->addEventListener("pitch_object_deselect", [&deselects] { ++deselects; });
    canvas->setOnPitchSelectedCallback([&callbacks] { ++callbacks; });
    canvas->renderToBitmapData(260); // no selection list: nothing to drop
    EXPECT_EQ(deselects, 0);
    canvas->selectObject(a);
    canvas->selectObject(b);
    canvas->renderToBitmapData(260);
    // The counters run from the start of the test, so a total of one leaves no room for an event
    // per dropped object.
    EXPECT_EQ(deselects, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(a->selected || b->selected);
    // The list is gone altogether, not merely empty.
    EXPECT_FALSE(canvas->getSelectedObjects().has_value());
}

TEST_F(PitchAreaRenderTest, TextIsRebuiltAfterwardsAndCleanupReleases) {
    const auto canvas = PitchArea::create();
    const auto player = FakeItem::create("player");
    canvas->addPitchObject(player);
    canvas->renderToBitmapData(260);
    EXPECT_EQ(player->textRebuilds, 1);
    // The test's own pointer keeps the player alive, so its disposed count can still be read once
    // the canvas has let go of it.
    canvas->cleanup();
    EXPECT_EQ(canvas->bitmapData(), nullptr);
    EXPECT_TRUE(canvas->pitchObjects().empty());
    EXPECT_EQ(canvas->pitchObjectsHolder()->numChildren(), 0);
    EXPECT_EQ(player->disposed, 1);
    EXPECT_EQ(canvas->renderToBitmapData(260)->width(), 260); // usable again
}
