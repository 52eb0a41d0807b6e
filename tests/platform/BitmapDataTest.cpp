/*
 * Checks the pixel contract of BitmapData through its public calls, mostly by writing with one
 * call and reading single pixels back. Colours are 0xAARRGGBB and not premultiplied at the
 * interface, so expectations that pass through partial alpha use a tolerance where rounding can
 * show. The first tests cover size limits, reads and fills, the version counter and disposal. The
 * middle ones follow when pixels come into being and who keeps them: shared for reading, deferred
 * until first use, or released and painted again. The last ones cover copying, colour transforms
 * and drawing, with probes placed on both sides of an edge.
 */
#include "platform/BitmapData.h"

#include "platform/Bitmap.h"
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

using platform::BitmapData;
using platform::ColorTransform;
using platform::Matrix;
using platform::Point;
using platform::Rectangle;
using testing_canvas::near;

TEST(BitmapData, SizeLimitsAndDefaults) {
    // Besides the limit on a side there is one on the area: 16384 × 4097 is refused although both
    // sides pass on their own, as 16384 × 1 is accepted.
    struct Case { int w, h; bool ok; };
    for (const Case& c : {Case{1, 1, true}, Case{0, 5, false}, Case{5, -1, false}, Case{16384, 1, true},
                          Case{16385, 1, false}, Case{16384, 4097, false}}) {
        if (c.ok)
            EXPECT_NO_THROW(BitmapData(c.w, c.h)) << c.w << "x" << c.h;
        else
            EXPECT_THROW(BitmapData(c.w, c.h), std::invalid_argument) << c.w << "x" << c.h;
    }
    EXPECT_EQ(BitmapData(2, 2).getPixel32(1, 1), 0xFFFFFFFFu);  // opaque white
    EXPECT_EQ(BitmapData(2, 2, true, 0).getPixel32(1, 1), 0u);
    BitmapData opaque(2, 2, false, 0x00123456);  // the fill's alpha is ignored
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
    // The alpha 0x10 is dropped and the colour is stored at full strength, not scaled down by it:
    // 0x10ABCDEF reads back as 0xFFABCDEF. getPixel then gives the same colour with no alpha bits.
    opaque.setPixel32(1, 1, 0x10ABCDEF);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFFABCDEFu);
    EXPECT_EQ(opaque.getPixel(1, 1), 0xABCDEFu);
}

TEST(BitmapData, PixelsAreUnpremultipliedAndFillReplaces) {
    BitmapData b(4, 4, true, 0xFFFFFFFF);
    b.setPixel32(0, 0, 0x80FF0000);
    EXPECT_EQ(b.getPixel32(0, 0), 0x80FF0000u);
    // Low alpha loses colour precision. Premultiplied by 0x40, green 102 is stored as about 26,
    // which comes back as about 104, hence the tolerance of 2. Full red at alpha 0x80 above
    // survives exactly.
    b.setPixel32(1, 0, 0x40336699);
    EXPECT_TRUE(near(b.getPixel32(1, 0), 0x40336699, 2));
    // Reading outside the bitmap gives 0 and does not throw. That is the same value as a
    // transparent pixel, so a caller cannot tell the two apart.
    EXPECT_EQ(b.getPixel32(-1, 0), 0u);
    EXPECT_EQ(b.getPixel32(4, 0), 0u);
    b.fillRect({1, 1, 2, 2}, 0x00000000);  // replaces, no blending
    EXPECT_EQ(b.getPixel32(1, 1), 0u);
    EXPECT_EQ(b.getPixel32(3, 3), 0xFFFFFFFFu);
    // With true, the result bounds the pixels whose masked value equals the colour. Only the
    // cleared 2 × 2 block has alpha 0; the pixels at (0, 0) and (1, 0) have alpha 0x80 and 0x40.
    EXPECT_EQ(b.getColorBoundsRect(0xFF000000, 0, true), (Rectangle{1, 1, 2, 2}));
    // With false, it bounds the pixels that differ. The two set pixels in row 0 and the cleared
    // block up to (2, 2) are not white, which gives 3 × 3 from the origin.
    EXPECT_EQ(b.getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false), (Rectangle{0, 0, 3, 3}));
    // No match gives an empty rectangle.
    EXPECT_EQ(b.getColorBoundsRect(0xFFFFFFFF, 0x12345678, true), Rectangle{});
}

TEST(BitmapData, VersionChangesOnEveryPixelChangeOnly) {
    BitmapData b(4, 4);
    uint64_t v = b.version();
    // Moves the mark to the current version after comparing, so an expectation covers only the
    // calls made since the one before it.
    auto changed = [&] {
        const bool c = b.version() != v;
        v = b.version();
        return c;
    };
    // Reads and searches must leave the version alone, or whoever compares versions would see a
    // change where no pixel moved.
    b.getPixel32(0, 0);
    b.getColorBoundsRect(0xFFFFFFFF, 0);
    EXPECT_FALSE(changed());
    b.setPixel32(0, 0, 0);
    EXPECT_TRUE(changed());
    b.fillRect({0, 0, 2, 2}, 0xFF00FF00);
    EXPECT_TRUE(changed());
    b.copyPixels(BitmapData(2, 2), {0, 0, 2, 2}, {});
    EXPECT_TRUE(changed());
    b.colorTransform(b.rect(), ColorTransform{0.5});
    EXPECT_TRUE(changed());
    b.draw(BitmapData(1, 1));
    EXPECT_TRUE(changed());
    b.dispose();
    EXPECT_TRUE(changed());
}

TEST(BitmapData, DisposedBitmapIsInert) {
    BitmapData b(4, 4);
    auto other = std::make_shared<BitmapData>(4, 4, true, 0xFFFF0000);
    b.dispose();
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.height(), 0);
    EXPECT_EQ(b.surface(), nullptr);
    EXPECT_EQ(b.getPixel32(0, 0), 0u);
    // Writes to a disposed bitmap are ignored without throwing, even where the rectangle would
    // have fit its old size.
    b.setPixel32(0, 0, 1);
    b.fillRect({0, 0, 4, 4}, 0);
    b.copyPixels(*other, other->rect(), {});
    b.draw(*other);
    EXPECT_TRUE(b.encode({0, 0, 4, 4}, platform::PngOptions{}).empty());
    EXPECT_EQ(b.clone(), nullptr);
    other->draw(b);  // drawing a disposed bitmap draws nothing
    EXPECT_EQ(other->getPixel32(0, 0), 0xFFFF0000u);
}

// A bitmap shared for reading (a preview encoded on a worker) reads the very pixels without a copy and keeps them
// when the original is disposed meanwhile.
TEST(BitmapData, SharedForReadingKeepsThePixelsOfADisposedOriginal) {
    for (const bool transparent : {true, false}) {
        auto original = std::make_shared<BitmapData>(64, 32, transparent, 0x80336699);
        original->fillRect({8, 4, 16, 8}, 0xFFFF0000);
        // Encoded before sharing, as the reference: the worker's result must match it byte for
        // byte.
        const auto png = original->encode(original->rect(), platform::PngOptions{.fastCompression = true});
        const auto shared = original->shareForReading();
        ASSERT_NE(shared, nullptr);
        // Equal data pointers prove that both surfaces stand on the same memory.
        EXPECT_EQ(cairo_image_surface_get_data(shared->surface()), cairo_image_surface_get_data(original->surface()));
        EXPECT_EQ(shared->transparent(), transparent);
        // Disposing and then dropping the only owner leaves the shared bitmap as the sole holder
        // of the pixels, so it has to keep them alive by itself.
        original->dispose();
        original.reset();
        std::vector<uint8_t> encoded;
        // Joined at once, so that the result is complete before it is compared; the point is only
        // that encoding works on another thread.
        std::thread([&] { encoded = shared->encode(shared->rect(), platform::PngOptions{.fastCompression = true}); })
            .join();
        EXPECT_TRUE(encoded == png) << transparent;
        EXPECT_EQ(shared->getPixel32(10, 5), 0xFFFF0000u);
    }
    BitmapData gone(4, 4);
    gone.dispose();
    EXPECT_EQ(gone.shareForReading(), nullptr);
}

TEST(BitmapData, DeferredPixelsAreMadeOnceWhenFirstUsed) {
    int paints = 0;
    // The paint covers just (1, 1) and (2, 1). A probe at (1, 1) therefore shows that the paint
    // ran, and one at (3, 2) that the fill beneath it was made first.
    auto make = [&] {
        return BitmapData::deferred(4, 3, true, 0x80FFFFFF, [&](BitmapData& b) {
            ++paints;
            b.fillRect({1, 1, 2, 1}, 0xFF112233);
        });
    };
    // Every way in to the pixels sees the fill and the paint, made once.
    const struct {
        const char* name;
        std::function<uint32_t(BitmapData&)> use;
    } cases[] = {
        {"getPixel32", [](BitmapData& b) { return b.getPixel32(1, 1); }},
        {"clone", [](BitmapData& b) { return b.clone()->getPixel32(1, 1); }},
        {"drawn from", [](BitmapData& b) {
             // The target starts fully transparent, so the colour read from it can only have come
             // from the deferred bitmap.
             BitmapData t(4, 3, true, 0);
             t.draw(b);
             return t.getPixel32(1, 1);
         }},
        {"copied from", [](BitmapData& b) {
             BitmapData t(4, 3, true, 0);
             t.copyPixels(b, b.rect(), {});
             return t.getPixel32(1, 1);
         }},
        {"encoded", [](BitmapData& b) {
             const auto png = b.encode(b.rect(), platform::PngOptions{});
             return platform::decodeImage(png)->getPixel32(1, 1);
         }},
        {"changed first", [](BitmapData& b) {
             b.setPixel32(0, 0, 0);
             return b.getPixel32(1, 1);
         }},
        {"shown", [](BitmapData& b) {
             // The deleter does nothing because the bitmap stays owned by the loop below; a normal
             // one would delete it twice.
             auto shown = platform::Bitmap::create(std::shared_ptr<BitmapData>(&b, [](BitmapData*) {}));
             EXPECT_EQ(shown->width(), 4);  // the size needs no pixels
             BitmapData t(4, 3, true, 0);
             t.draw(*shown);
             return t.getPixel32(1, 1);
         }},
    };
    for (const auto& c : cases) {
        paints = 0;
        auto b = make();
        // Taken before any pixels exist. Making them is not a change, so the version must still be
        // the same after the use, except in the case that really writes a pixel.
        const uint64_t version = b->version();
        EXPECT_EQ(b->width(), 4);
        EXPECT_FALSE(b->disposed());
        EXPECT_EQ(paints, 0) << c.name;
        EXPECT_EQ(c.use(*b), 0xFF112233u) << c.name;
        EXPECT_EQ(b->getPixel32(3, 2), 0x80FFFFFFu) << c.name;
        EXPECT_EQ(paints, 1) << c.name;
        if (std::string(c.name) != "changed first") EXPECT_EQ(b->version(), version) << c.name;
    }
    // Disposing before the first use drops the paint unrun, and later reads give 0 without
    // starting it.
    paints = 0;
    auto unused = make();
    unused->dispose();
    EXPECT_TRUE(unused->disposed());
    EXPECT_EQ(unused->surface(), nullptr);
    EXPECT_EQ(unused->getPixel32(1, 1), 0u);
    EXPECT_EQ(paints, 0);
    // The size is checked when the bitmap is created, not put off until its pixels are needed.
    EXPECT_THROW(BitmapData::deferred(0, 3, true, 0, nullptr), std::invalid_argument);
}

// Remakeable pixels are let go only while they are as the paint made them, and made again the same on next use.
TEST(BitmapData, RemakeablePixelsAreLetGoOnlyWhileAsMade) {
    int paints = 0;
    const auto paint = [&](BitmapData& b) {
        ++paints;
        b.fillRect({1, 1, 2, 1}, 0xFF112233);
    };
    // Releasing reports true only if there were pixels to let go and the paint can bring them
    // back. A written pixel would be lost by repainting, so a changed bitmap refuses.
    const struct {
        const char* name;
        std::function<void(BitmapData&)> before;
        bool released;
    } cases[] = {
        {"as made", [](BitmapData& b) { b.getPixel32(0, 0); }, true},
        {"never made", [](BitmapData&) {}, false},
        {"changed", [](BitmapData& b) { b.setPixel32(0, 0, 0xFF000000); }, false},
        {"disposed", [](BitmapData& b) { b.dispose(); }, false},
        {"released already", [](BitmapData& b) { b.getPixel32(0, 0); b.releasePixels(); }, false},
    };
    for (const auto& c : cases) {
        paints = 0;
        auto b = BitmapData::remakeable(4, 3, true, 0x80FFFFFF, paint);
        c.before(*b);
        // Counted after the preparing step, which may itself have painted. In the case "as made"
        // the count is 1 here and must be 2 after the next read.
        const int painted = paints;
        const uint64_t version = b->version();
        EXPECT_EQ(b->releasePixels(), c.released) << c.name;
        if (!c.released) continue;
        EXPECT_FALSE(b->pixelsMade()) << c.name;
        EXPECT_FALSE(b->disposed()) << c.name;
        EXPECT_EQ(b->width(), 4) << c.name;
        EXPECT_EQ(b->getPixel32(1, 1), 0xFF112233u) << c.name;
        EXPECT_EQ(b->getPixel32(3, 2), 0x80FFFFFFu) << c.name;
        EXPECT_EQ(paints, painted + 1) << c.name;
        // The remade pixels equal the released ones, so the version stays the same across the
        // release and the repaint.
        EXPECT_EQ(b->version(), version) << c.name;
        EXPECT_TRUE(b->releasePixels()) << c.name; // made again, as made again
    }
    // A plain deferred bitmap keeps what it made; a bitmap shared for reading keeps its pixels through a release.
    auto deferred = BitmapData::deferred(4, 3, true, 0, paint);
    deferred->getPixel32(0, 0);
    EXPECT_FALSE(deferred->releasePixels());
    auto remade = BitmapData::remakeable(4, 3, true, 0, paint);
    // Sharing makes the pixels if there are none yet, which is why the release right after it
    // succeeds. The shared bitmap holds on to them while the original lets go.
    const auto shared = remade->shareForReading();
    EXPECT_TRUE(remade->releasePixels());
    EXPECT_EQ(shared->getPixel32(1, 1), 0xFF112233u);
    // A paint that fails leaves no pixels and is tried again on next use.
    bool fail = true;
    auto failing = BitmapData::remakeable(4, 3, true, 0, [&](BitmapData& b) {
        if (fail) throw std::runtime_error("no file");
        b.fillRect(b.rect(), 0xFF445566);
    });
    // The exception from the paint reaches the caller that asked for the pixel. Nothing half-made
    // is kept, not even the fill, so the next use starts over.
    EXPECT_THROW(failing->getPixel32(0, 0), std::runtime_error);
    EXPECT_FALSE(failing->pixelsMade());
    fail = false;
    EXPECT_EQ(failing->getPixel32(0, 0), 0xFF445566u);
}

TEST(BitmapData, CopyPixelsReplacesOrMergesAndClips) {
    BitmapData src(4, 4, true, 0x80FF0000);
    struct Case {
        const char* name;
        Rectangle rect;
        Point dest;
        bool merge;
        Point probe;
        uint32_t expected;
    };
    // Merging half-transparent red over white leaves 255 − 128 = 127 (0x7F) of green and blue. A
    // rectangle at 0.7 sized 1.9 becomes one pixel from (0, 0), and 2.9 becomes 2, so only (2, 2)
    // is written. With the destination at −3, source pixel (3, 3) lands on (0, 0) and nothing
    // reaches (1, 1). With the source at −2, its two missing columns are skipped but still take up
    // room, so the copy starts at x = 2.
    const Case cases[] = {
        {"replace keeps source alpha", {0, 0, 4, 4}, {0, 0}, false, {1, 1}, 0x80FF0000},
        {"merge composites over", {0, 0, 4, 4}, {0, 0}, true, {1, 1}, 0xFFFF7F7F},
        {"fractions floor and truncate", {0.7, 0.7, 1.9, 1.9}, {2.9, 2.9}, false, {2, 2}, 0x80FF0000},
        {"fractions: width truncated", {0.7, 0.7, 1.9, 1.9}, {2.9, 2.9}, false, {3, 3}, 0xFFFFFFFF},
        {"negative destination is clipped", {0, 0, 4, 4}, {-3, -3}, false, {0, 0}, 0x80FF0000},
        {"negative destination is clipped (rest untouched)", {0, 0, 4, 4}, {-3, -3}, false, {1, 1}, 0xFFFFFFFF},
        {"outside source is clipped", {-2, 0, 4, 4}, {0, 0}, false, {1, 0}, 0xFFFFFFFF},
        {"outside source is clipped (rest copied)", {-2, 0, 4, 4}, {0, 0}, false, {2, 0}, 0x80FF0000},
    };
    for (const Case& c : cases) {
        // A fresh white target for each case, so an untouched probe reads white.
        BitmapData dst(4, 4, true, 0xFFFFFFFF);
        dst.copyPixels(src, c.rect, c.dest, nullptr, nullptr, c.merge);
        EXPECT_TRUE(near(dst.getPixel32(int(c.probe.x), int(c.probe.y)), c.expected, 2))
            << c.name << ": " << std::hex << dst.getPixel32(int(c.probe.x), int(c.probe.y));
    }
}

TEST(BitmapData, CopyPixelsWithAlphaBitmapAndOverlap) {
    BitmapData src(2, 1, true, 0xFF0000FF);
    BitmapData alpha(3, 1, true, 0);
    alpha.setPixel32(1, 0, 0x80000000);
    alpha.setPixel32(2, 0, 0xFF000000);
    BitmapData dst(2, 1, true, 0);
    // The alpha bitmap is read from x = 1, so the two pixels take 0x80 and 0xFF. Without the
    // offset the first would take alpha 0 and vanish.
    const Point alphaAt{1, 0};
    dst.copyPixels(src, src.rect(), {}, &alpha, &alphaAt);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x800000FFu);
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFF0000FFu);

    BitmapData strip(5, 1, true, 0);
    for (int x = 0; x < 5; ++x)
        strip.setPixel32(x, 0, 0xFF000000u | uint32_t(x));
    // A plain left-to-right copy in place would spread the first pixel over the whole strip. The
    // values 0 1 2 3 4 must become 0 0 1 2 3.
    strip.copyPixels(strip, {0, 0, 4, 1}, {1, 0});  // overlapping self-copy shifts right
    for (int x = 1; x < 5; ++x)
        EXPECT_EQ(strip.getPixel32(x, 0), 0xFF000000u | uint32_t(x - 1));

    BitmapData opaque(1, 1, false);
    // A replacing copy keeps the source's colour and only forces the alpha to 0xFF; blending with
    // the white beneath would have given about 0xFFFF7F7F.
    opaque.copyPixels(BitmapData(1, 1, true, 0x80FF0000), {0, 0, 1, 1}, {});
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFFF0000u);  // stays opaque
}

TEST(BitmapData, ColorTransformInRect) {
    BitmapData b(4, 4, true, 0x80804020);
    // Traced from 0x80804020: red 128 × 2 is clamped to 255, green stays 0x40, blue 32 + 100 = 132
    // (0x84), and alpha is halved to 0x40. The pixel at x = 2 lies just outside the rectangle and
    // keeps its value.
    ColorTransform t;
    t.redMultiplier = 2;
    t.blueOffset = 100;
    t.alphaMultiplier = 0.5;
    b.colorTransform({0, 0, 2, 4}, t);
    EXPECT_TRUE(near(b.getPixel32(0, 0), 0x40FF4084, 3)) << std::hex << b.getPixel32(0, 0);
    EXPECT_EQ(b.getPixel32(2, 0), 0x80804020u);
}

TEST(BitmapData, DrawMapsScalesClipsAndTransforms) {
    BitmapData checker(2, 2, true, 0xFFFF0000);
    checker.setPixel32(1, 0, 0xFF0000FF);
    checker.setPixel32(0, 1, 0xFF0000FF);

    BitmapData big(8, 8);
    // Scaling comes before translating, so x maps to 2x + 2 and the checker covers 2 to 5 on both
    // axes. In the other order the offset would be doubled as well.
    Matrix m;
    m.scale(2, 2);
    m.translate(2, 2);
    big.draw(checker, m);  // nearest: crisp 2x2 blocks
    EXPECT_EQ(big.getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_EQ(big.getPixel32(3, 3), 0xFFFF0000u);
    EXPECT_EQ(big.getPixel32(4, 2), 0xFF0000FFu);
    EXPECT_EQ(big.getPixel32(1, 1), 0xFFFFFFFFu);

    BitmapData clipped(8, 8);
    // The clip is in the target's coordinates: the drawing is cut at x = 4, through the middle of
    // the scaled checker.
    const Rectangle clip{0, 0, 4, 8};
    clipped.draw(checker, m, nullptr, "normal", &clip);
    EXPECT_EQ(clipped.getPixel32(3, 3), 0xFFFF0000u);
    EXPECT_EQ(clipped.getPixel32(4, 2), 0xFFFFFFFFu);

    BitmapData tinted(2, 2, true, 0);
    ColorTransform tint;
    // Replaces the source colour and leaves its alpha to the multiplier: the red pixel at (1, 1)
    // comes out green at half alpha.
    tint.setColor(0x00FF00);
    tint.alphaMultiplier = 0.5;
    tinted.draw(checker, {}, &tint);
    EXPECT_TRUE(near(tinted.getPixel32(1, 1), 0x8000FF00, 2)) << std::hex << tinted.getPixel32(1, 1);

    BitmapData smooth(4, 1);
    BitmapData pair(2, 1, true, 0xFF000000);
    pair.setPixel32(1, 0, 0xFFFFFFFF);
    Matrix wide;
    wide.scale(2, 1);
    smooth.draw(pair, wide, nullptr, "normal", nullptr, true);
    // The centre of pixel 2 maps to 2.5 / 2 = 1.25 in the source, three quarters of the way from
    // the black centre (0.5) to the white one (1.5), so about 0xBF. Nearest sampling would give
    // 0xFF and fail the upper bound.
    const uint32_t mid = smooth.getPixel32(2, 0) & 0xFF;
    EXPECT_GT(mid, 0x20u);  // bilinear: the edge is a ramp
    EXPECT_LT(mid, 0xF0u);
}
