/*
 * Encodes small bitmaps to PNG and JPEG, decodes them and stored sample files again, and checks
 * pixels, size limits and refusals. Inputs for the failing cases are made by patching bytes of
 * valid files, so the helpers rely on fixed header positions in the formats. A refused image comes
 * back as null with a reason in the string passed by pointer. Pixel comparisons allow a tolerance,
 * wider for lossy formats.
 */
#include "platform/BitmapData.h"

#include "platform/Canvas.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

using platform::BitmapData;
using platform::decodeImage;
using platform::ImageLimits;
using platform::JpegOptions;
using platform::PngOptions;
using testing_canvas::near;

namespace {

// A file that cannot be opened gives an empty vector, which the decoder refuses, so the failure
// shows up in the test that uses it.
std::vector<uint8_t> fixture(const std::string& name) {
    std::ifstream in(std::string(VELLORA_FIXTURES_DIR) + "/images/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A picture with a few distinct pixels, partly transparent when asked.
std::shared_ptr<BitmapData> sample(bool transparent) {
    auto b = std::make_shared<BitmapData>(16, 8, transparent, 0xFF2060A0);
    // Two flat halves meet at x = 8. The half-transparent and the clear pixel both sit in row 1,
    // so probes in row 5 see plain colour in either version.
    b->fillRect({0, 0, 8, 8}, 0xFFE0C000);
    if (transparent) {
        b->setPixel32(1, 1, 0x80FF0000);
        b->setPixel32(2, 1, 0x00000000);
    }
    return b;
}

// Writes the highest byte first, the order PNG uses for its numbers.
void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(v >> (24 - 8 * i));
}

// The same PNG claiming another size in its header (the CRC is kept valid).
std::vector<uint8_t> pngClaiming(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    // After the 8 signature bytes come the header chunk's length at 8, its type at 12, the width
    // at 16 and the height at 20. The CRC at 29 covers the type and 13 data bytes, 17 in all, so
    // it has to be computed after both sizes are in place.
    put32(png, 16, w);
    put32(png, 20, h);
    put32(png, 29, uint32_t(crc32(0, png.data() + 12, 17)));
    return png;
}

std::vector<uint8_t> jpegClaiming(std::vector<uint8_t> jpeg, uint16_t w, uint16_t h) {
    // Looks for the baseline frame marker, starting after the two-byte start marker. Behind it
    // come two length bytes and one for precision, then the height at + 5 and the width at + 7,
    // high byte first. The loop bound keeps these writes inside the data; without such a marker
    // the bytes come back unchanged.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = uint8_t(h >> 8), jpeg[i + 6] = uint8_t(h);
            jpeg[i + 7] = uint8_t(w >> 8), jpeg[i + 8] = uint8_t(w);
            break;
        }
    }
    return jpeg;
}

int jpegSubsampling(const std::vector<uint8_t>& jpeg) {
    tjhandle tj = tjInitDecompress();
    // Starts at -1 so that a header that cannot be read matches neither of the expected values.
    int w, h, sub = -1, cs;
    tjDecompressHeader3(tj, const_cast<uint8_t*>(jpeg.data()), jpeg.size(), &w, &h, &sub, &cs);
    tjDestroy(tj);
    return sub;
}

} // namespace

TEST(ImageCodecs, PngRoundTripKeepsEveryPixel) {
    for (bool transparent : {true, false}) {
        for (bool fast : {false, true}) {
            const auto original = sample(transparent);
            const std::vector<uint8_t> png = original->encode(original->rect(), PngOptions{fast});
            ASSERT_GT(png.size(), 8u);
            // The colour type follows the width, the height and the bit depth byte: 16 + 4 + 4 + 1
            // = 25.
            EXPECT_EQ(png[25], transparent ? 6 : 2);  // colour type: RGBA or RGB
            std::string reason;
            const auto decoded = decodeImage(png, {}, &reason);
            ASSERT_TRUE(decoded) << reason;
            EXPECT_EQ(decoded->transparent(), transparent);
            ASSERT_EQ(decoded->width(), 16);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 16; ++x)
                    ASSERT_TRUE(near(decoded->getPixel32(x, y), original->getPixel32(x, y), 1))
                        << x << "," << y << std::hex << " " << decoded->getPixel32(x, y);
        }
    }
    // The rectangle is clamped to the bitmap; nothing to encode gives no bytes.
    const auto b = sample(true);
    // On a 16 by 8 bitmap, a start at (12, 4) leaves 4 by 4 pixels of the 100 asked for. Below, x
    // = 20 lies wholly outside and a width of 0 is empty, so neither yields any bytes.
    const auto part = decodeImage(b->encode({12, 4, 100, 100}, PngOptions{}));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->width(), 4);
    EXPECT_EQ(part->height(), 4);
    EXPECT_TRUE(b->encode({20, 0, 5, 5}, PngOptions{}).empty());
    EXPECT_TRUE(b->encode({0, 0, 0, 5}, JpegOptions{}).empty());
}

TEST(ImageCodecs, JpegEncodesOverWhiteWithQualityAndSubsampling) {
    const auto b = sample(true);
    const std::vector<uint8_t> low = b->encode(b->rect(), JpegOptions{20});
    const std::vector<uint8_t> high = b->encode(b->rect(), JpegOptions{95});
    ASSERT_GE(low.size(), 2u);
    EXPECT_EQ(low[0], 0xFF);
    EXPECT_EQ(low[1], 0xD8);
    EXPECT_LT(low.size(), high.size());
    // Quality 90 is the switching point: from there colour is kept at full resolution, while 89
    // still halves it in both directions.
    EXPECT_EQ(jpegSubsampling(b->encode(b->rect(), JpegOptions{89})), TJSAMP_420);
    EXPECT_EQ(jpegSubsampling(b->encode(b->rect(), JpegOptions{90})), TJSAMP_444);

    // The pixels are transparent black. White after decoding shows that they were blended over
    // white and that their alpha was not merely dropped.
    auto clear = std::make_shared<BitmapData>(16, 16, true, 0);
    const auto decoded = decodeImage(clear->encode(clear->rect(), JpegOptions{90}));
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->transparent());
    EXPECT_TRUE(near(decoded->getPixel32(8, 8), 0xFFFFFFFF, 2));
    const auto colours = decodeImage(high);
    ASSERT_TRUE(colours);
    // Probes the middle of each half, away from the colour edge at x = 8, where compression blurs
    // most.
    EXPECT_TRUE(near(colours->getPixel32(4, 5), 0xFFE0C000, 8)) << std::hex << colours->getPixel32(4, 5);
    EXPECT_TRUE(near(colours->getPixel32(12, 5), 0xFF2060A0, 8)) << std::hex << colours->getPixel32(12, 5);
}

TEST(ImageCodecs, DecodesEveryKindOfFile) {
    struct Case { const char* file; int x, y; uint32_t expected; int tolerance; };
    // The tolerance follows the format: 0 for GIF palette colours, 1 or 2 for PNG, 3 for the grey
    // JPEG and 12 for CMYK, whose conversion to RGB shifts colours further.
    const Case cases[] = {
        {"rgba16.png", 0, 0, 0xFFFF0000, 1},   {"rgba16.png", 1, 0, 0x8000FF00, 2},
        {"rgba16.png", 5, 0, 0x00000000, 0},   {"rgba16.png", 3, 2, 0xFF0000FF, 1},
        {"palette.png", 0, 0, 0xFFFF0000, 1},  {"palette.png", 3, 2, 0xFF0000FF, 1},
        {"interlaced.png", 0, 0, 0xFFFF0000, 1}, {"interlaced.png", 5, 3, 0xFF0000FF, 1},
        {"grey.png", 3, 2, 0xFF121212, 2},     {"grey.jpg", 8, 8, 0xFF808080, 3},
        {"cmyk.jpg", 8, 8, 0xFFFF0000, 12},    {"first.gif", 0, 0, 0xFFFF0000, 0},
        {"first.gif", 4, 2, 0xFF0000FF, 0},
    };
    for (const Case& c : cases) {
        std::string reason;
        const auto image = decodeImage(fixture(c.file), {}, &reason);
        ASSERT_TRUE(image) << c.file << ": " << reason;
        EXPECT_TRUE(near(image->getPixel32(c.x, c.y), c.expected, c.tolerance))
            << c.file << " " << c.x << "," << c.y << ": " << std::hex << image->getPixel32(c.x, c.y);
    }
}

TEST(ImageCodecs, SizeLimitsAreCheckedFromTheHeader) {
    const auto b = sample(false);
    const std::vector<uint8_t> png = b->encode(b->rect(), PngOptions{});
    const std::vector<uint8_t> jpeg = b->encode(b->rect(), JpegOptions{80});
    std::vector<uint8_t> gif = fixture("first.gif");
    // Bytes 6 to 9 hold the width and the height, two bytes each, low byte first. All set to 0xFF,
    // they read 65535 by 65535.
    gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;
    // Maximum width, height and pixel count; 1 << 24 is 4096 * 4096. The two cases that use it
    // each break one side alone: 4097 by 1 and 16 by 5000 are far below the pixel count.
    const ImageLimits untrusted{4096, 4096, 1 << 24};
    struct Case { const char* name; std::vector<uint8_t> bytes; ImageLimits limits; };
    const Case cases[] = {
        // Each would need gigabytes if the pixels were allocated before the check.
        {"png a million square", pngClaiming(png, 1000000, 1000000), {}},
        {"png over the pixel count", pngClaiming(png, 8000, 8000), {}},
        {"png wider than untrusted", pngClaiming(png, 4097, 1), untrusted},
        {"jpeg 65000 square", jpegClaiming(jpeg, 65000, 65000), {}},
        {"jpeg taller than untrusted", jpegClaiming(jpeg, 16, 5000), untrusted},
        {"gif 65535 square", gif, {}},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(decodeImage(c.bytes, c.limits, &reason), nullptr) << c.name;
        // The pixel data no longer fits the claimed size, so a decoder could fail for that alone.
        // The word in the reason shows that the size check refused the image.
        EXPECT_NE(reason.find("limits"), std::string::npos) << c.name << ": " << reason;
    }
}

TEST(ImageCodecs, CorruptDataGivesNull) {
    const auto b = sample(true);
    const std::vector<uint8_t> png = b->encode(b->rect(), PngOptions{});
    const std::vector<uint8_t> jpeg = b->encode(b->rect(), JpegOptions{80});
    std::vector<uint8_t> badCrc = png;
    // The header chunk ends at byte 33 and the next chunk's length takes four more, so byte 40 is
    // the last of that chunk's type, which its CRC covers.
    badCrc[40] ^= 0xFF;
    std::vector<uint8_t> noise(300);
    // A fixed formula instead of random numbers keeps the bytes the same on every run: 13, then
    // 7932, cut to its low byte 252, and so on.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 7919 + 13);
    // The valid start marker gets the noise past format detection and into the JPEG path. The GIF
    // input below does the same with a signature and a 4 by 4 size.
    std::vector<uint8_t> jpegNoise = {0xFF, 0xD8};
    jpegNoise.insert(jpegNoise.end(), noise.begin(), noise.end());
    std::vector<uint8_t> gifNoise = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0};
    gifNoise.insert(gifNoise.end(), noise.begin(), noise.end());
    // Covers empty input, bytes of no known format, files cut off early, a damaged chunk, noise
    // behind a valid start, and a signature that is itself cut short.
    const std::vector<uint8_t> inputs[] = {
        {}, noise, std::vector<uint8_t>(png.begin(), png.begin() + 40), badCrc,
        std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20), jpegNoise, gifNoise,
        std::vector<uint8_t>{'G', 'I', 'F', '8'},
    };
    int i = 0;
    for (const auto& bytes : inputs) {
        std::string reason;
        EXPECT_EQ(decodeImage(bytes, {}, &reason), nullptr) << "input " << i;
        EXPECT_FALSE(reason.empty()) << "input " << i++;
    }
}
