#include "platform/ColorTransform.h"

#include <gtest/gtest.h>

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
    for (uint32_t argb : {0xFF804020u, 0x80FFFFFFu, 0x00000000u, 0xFF102030u})
        EXPECT_EQ(both.apply(argb), second.apply(first.apply(argb))) << std::hex << argb;
    EXPECT_EQ(first.apply(0xFF804020), 0x9BFF4020u);
    EXPECT_TRUE(ColorTransform{}.isIdentity());
    EXPECT_FALSE(both.isIdentity());
}
