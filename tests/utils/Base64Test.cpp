/*
 * Checks the byte encoder, the tolerant byte decoder and the bitmap decoder against fixed texts
 * and against data built in the tests. Encoding is pinned first by literal pairs, and the later
 * tests then use it to make their input. Refused input is expected as nullopt from the byte
 * decoder and as null from the bitmap decoder.
 */
#include "utils/Base64.h"

#include "platform/BitmapData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using utils::Base64;

namespace {
// A literal passed here ends at its first zero byte, so binary data that contains zeros has to
// come with an explicit length.
std::vector<uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}
} // namespace

TEST(Base64, EncodesWithPadding) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"\xFF\xFE\xFD", "//79"},
    };
    for (const auto& c : cases) EXPECT_EQ(Base64::encodeByteArray(bytesOf(c.in)), c.out) << c.in;
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(uint8_t(i));
    // The sizes cover each padding: 5 bytes end in one "=", 6 and 255 in none, 7 and 256 in two.
    // They start at 5 because the decoder refuses results of 3 and 4 bytes.
    for (size_t n : {5u, 6u, 7u, 255u, 256u}) {
        const std::vector<uint8_t> part(all.begin(), all.begin() + n);
        EXPECT_EQ(Base64::decodeToByteArray(Base64::encodeByteArray(part)), part) << n;
    }
}

TEST(Base64, DecodeQuirks) {
    const auto hello = bytesOf("hello world");
    struct Case {
        std::string in;
        std::optional<std::vector<uint8_t>> out;
    } cases[] = {
        {"aGVsbG8gd29ybGQ=", hello},
        {"aGVsbG8gd29ybGQ", hello},                          // no padding
        {"  \"aGVsbG8gd29ybGQ=\"\n", hello},                 // JSON quotes, white space
        {"\" aGVsbG8gd29ybGQ=", hello},                      // blank after the quote
        {"aGVsbG8gd29ybGQ=trailing", hello},                 // stops at the padding
        {"aGVsbG8g\nd29ybGQ=", bytesOf("hello ")},          // stops at the line break
        {"data:image/png;base64,aGVsbG8gd29ybGQ=", std::nullopt}, // only "data" decodes: 3 bytes
        {"Zm9v", std::nullopt},                              // 3 bytes: too short
        {"Zm9vYg==", std::nullopt},                          // 4 bytes
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"\"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Base64::decodeToByteArray(c.in), c.out) << c.in;
    EXPECT_EQ(Base64::decodeToByteArray(std::nullopt), std::nullopt);
}

TEST(Base64, ALineBreakEndsTheData) {
    std::vector<uint8_t> data(90, 0x5A);
    std::string text = Base64::encodeByteArray(data);
    // 90 bytes encode to 120 characters. The 76 before the break are 19 groups of four, which give
    // 19 * 3 = 57 bytes.
    text.insert(76, "\n");
    const auto decoded = Base64::decodeToByteArray(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), 57u);
}

TEST(Base64, DecodesPngAndJpegImagesOnly) {
    platform::BitmapData red(3, 2, false, 0xFFFF0000);
    const platform::Rectangle all{0, 0, 3, 2};
    // Only the size is compared below, since JPEG does not keep pixel values exactly.
    for (const auto& bytes : {red.encode(all, platform::PngOptions{}), red.encode(all, platform::JpegOptions{90})}) {
        const auto bitmap = Base64::decodeToBitmapData("\"" + Base64::encodeByteArray(bytes) + "\"");
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->width(), 3);
        EXPECT_EQ(bitmap->height(), 2);
    }
    static constexpr char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00!\xF9\x04\x01\x00\x00\x00"
                                  "\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    // The length is given because the data holds zero bytes, and the 1 taken off is the literal's
    // closing zero.
    EXPECT_EQ(Base64::decodeToBitmapData(Base64::encodeByteArray(bytesOf({gif, sizeof gif - 1}))), nullptr);
    platform::BitmapData wide(4097, 1);
    const auto tooWide = wide.encode({0, 0, 4097, 1}, platform::PngOptions{true});
    EXPECT_EQ(Base64::decodeToBitmapData(Base64::encodeByteArray(tooWide)), nullptr);
    // A correct PNG signature is not enough: the data after it must decode too.
    EXPECT_EQ(Base64::decodeToBitmapData(Base64::encodeByteArray(bytesOf("\x89PNG\r\n\x1a\ntruncated"))), nullptr);
    EXPECT_EQ(Base64::decodeToBitmapData(std::nullopt), nullptr);
    EXPECT_EQ(Base64::decodeToBitmapData("   "), nullptr);
}
