#include "utils/ProfileIcon.h"

#include <gtest/gtest.h>

#include <memory>

using platform::BitmapData;
using utils::ProfileIcon;

namespace {

// Column x carries red = x, row y carries green = y: where a crop's pixel came from can be read back.
std::shared_ptr<BitmapData> gradient(int w, int h, std::uint32_t alpha = 0xFF) {
    auto image = std::make_shared<BitmapData>(w, h, true, 0);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            image->setPixel32(x, y, (alpha << 24) | (std::uint32_t(x & 0xFF) << 16) | (std::uint32_t(y & 0xFF) << 8));
    return image;
}

TEST(ProfileIcon, CropsTheCentredSquareToAnAntialiasedCircle) {
    struct Case {
        int w, h;
        int firstColumn, firstRow; // where the crop's left column and top row come from
        std::uint32_t alpha;
    };
    for (const Case& c : {Case{100, 100, 0, 0, 0xFF}, Case{200, 100, 50, 0, 0xFF}, Case{100, 200, 0, 50, 0xFF},
                          Case{100, 100, 0, 0, 0x00}}) {
        const auto image = gradient(c.w, c.h, c.alpha);
        const auto before = image->clone();
        const auto crop = ProfileIcon::cropProfileIcon(*image);
        ASSERT_EQ(crop->width(), 100);
        ASSERT_EQ(crop->height(), 100);
        for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}}) EXPECT_EQ(crop->getPixel32(x, y) >> 24, 0u);
        const std::uint32_t centre = crop->getPixel32(50, 50);
        EXPECT_EQ(centre >> 24, 0xFFu) << c.w << "x" << c.h; // the photo's own transparency is not kept
        if (c.alpha == 0xFF) {
            EXPECT_EQ((centre >> 16) & 0xFF, std::uint32_t(c.firstColumn + 50)) << c.w << "x" << c.h;
            EXPECT_EQ((centre >> 8) & 0xFF, std::uint32_t(c.firstRow + 50)) << c.w << "x" << c.h;
        }
        const std::uint32_t rim = crop->getPixel32(50, 0) >> 24;
        EXPECT_GT(rim, 0u);
        for (int x = 0; x < c.w; x += 7)
            for (int y = 0; y < c.h; y += 7) ASSERT_EQ(image->getPixel32(x, y), before->getPixel32(x, y));
    }
    // One pixel wider: the square is shifted by half a pixel and its columns blend.
    const auto odd = ProfileIcon::cropProfileIcon(*gradient(101, 100));
    EXPECT_EQ(odd->width(), 100);
    const std::uint32_t red = (odd->getPixel32(50, 50) >> 16) & 0xFF;
    EXPECT_TRUE(red == 50 || red == 51) << red;
}

TEST(ProfileIcon, ShownIconIsScaledToItsSizeAndSharesThePixels) {
    const auto crop = ProfileIcon::cropProfileIcon(*gradient(200, 200));
    for (auto [size, scale] : {std::pair{26.0, 0.13}, {0.0, 1.0}, {-5.0, 1.0}}) {
        const auto icon = ProfileIcon::getProfileIconFromCropped(crop, size);
        EXPECT_DOUBLE_EQ(icon->scaleX(), scale);
        EXPECT_DOUBLE_EQ(icon->scaleY(), scale);
        EXPECT_TRUE(icon->smoothing());
        EXPECT_EQ(icon->pixelSnapping(), "never");
        EXPECT_EQ(icon->bitmapData(), crop);
    }
    EXPECT_NEAR(ProfileIcon::getProfileIcon(*gradient(300, 120), 26)->width(), 26, 1e-9);
}

} // namespace
