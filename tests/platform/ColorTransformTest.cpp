/*
 * Checks the channel arithmetic of ColorTransform on single colours and on a region of a pixel
 * buffer. Each channel is multiplied, offset and then clamped. The region test takes the
 * single-colour apply() as its reference, so the two paths must agree exactly.
 */
#include "platform/ColorTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using platform::ColorTransform;

TEST(ColorTransform, SetColorTintsAndKeepsAlpha) {
    ColorTransform t;
    t.alphaMultiplier = 0.5;
    t.alphaOffset = 10;
    t.setColor(0x336699);
    EXPECT_EQ(t.color(), 0x336699u);
    EXPECT_EQ(t.alphaMultiplier, 0.5);
    EXPECT_EQ(t.alphaOffset, 10);
    EXPECT_TRUE(t.isTint());
    EXPECT_EQ(t.apply(0xC8FF0000), 0x6E336699u);  // 200 * 0.5 + 10 = 110

    ColorTransform wild;
    wild.redOffset = 300;
    wild.greenOffset = -5;
    wild.blueOffset = 12.7;
    EXPECT_EQ(wild.color(), 0xFF000Cu);  // clamped and truncated
}

TEST(ColorTransform, ChannelsClampAndConcatAppliesThisThenSecond) {
    const ColorTransform first{2, 1, 1, 1, 0, 0, 0, -100};
    const ColorTransform second{1, 0.5, 1, 1, 10, 0, 0, 0};
    ColorTransform both = first;
    both.concat(second);
    // Applying in two steps clamps in between, which concat() does not. The results still match
    // because this second transform never brings a clamped channel back into range.
    for (uint32_t argb : {0xFF804020u, 0x80FFFFFFu, 0x00000000u, 0xFF102030u})
        EXPECT_EQ(both.apply(argb), second.apply(first.apply(argb))) << std::hex << argb;
    // Red is 128 * 2 = 256, clamped to 255, and alpha is 255 - 100 = 155, or 0x9B.
    EXPECT_EQ(first.apply(0xFF804020), 0x9BFF4020u);
    EXPECT_TRUE(ColorTransform{}.isIdentity());
    EXPECT_FALSE(both.isIdentity());
}

// A region is transformed pixel by pixel as apply() does, through runs of one value and changes between them, and
// only inside the region.
TEST(ColorTransform, RegionIsTransformedAsEachPixelAlone) {
    const ColorTransform transforms[] = {
        {0, 0, 0, 1, 200, 30, 90, 0},         // a tint
        {0.5, 1.5, 1, 0.7, 3, -20, 0, 40},    // clear pixels gain alpha
    };
    const uint32_t row[] = {0x00000000, 0x00000000, 0xFF804020, 0xFF804020, 0x80402010,
                            0x00000000, 0x01010101, 0xFFFFFFFF, 0x40404040, 0x40404040};
    constexpr int kWidth = std::size(row);
    for (const ColorTransform& t : transforms) {
        uint32_t pixels[3][kWidth + 2];
        for (auto& r : pixels) {
            // Marker pixels on both sides of the row show a write past either end.
            r[0] = r[kWidth + 1] = 0x7F7F7F7F;
            std::copy(std::begin(row), std::end(row), r + 1);
        }
        // The region starts at column 1 of row 1 and is one row high, so the rows above and below
        // must keep their values.
        t.applyTo(reinterpret_cast<unsigned char*>(pixels), sizeof pixels[0], 1, 1, kWidth, 1);
        for (int x = 0; x < kWidth; ++x) {
            // The buffer holds premultiplied pixels but apply() works on plain ones, hence the
            // conversion both ways.
            EXPECT_EQ(pixels[1][x + 1], platform::premultiply(t.apply(platform::unpremultiply(row[x]))))
                << std::hex << row[x];
            EXPECT_EQ(pixels[0][x + 1], row[x]);
            EXPECT_EQ(pixels[2][x + 1], row[x]);
        }
        EXPECT_EQ(pixels[1][0], 0x7F7F7F7Fu);
        EXPECT_EQ(pixels[1][kWidth + 1], 0x7F7F7F7Fu);
    }
}
