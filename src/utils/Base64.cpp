/*
 * Encodes bytes three at a time through a table of character pairs, and decodes four characters at
 * a time through a reverse table. Decoding trims the text, runs a fast loop over whole groups,
 * then hands the place where it stopped to a slower loop that copes with padding, a short tail or
 * a foreign character. Bitmap decoding builds on byte decoding and checks the image signature
 * before it calls the image decoder.
 */
#include "utils/Base64.h"

#include "platform/BitmapData.h"
#include "utils/TextScan.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace utils {
namespace {

constexpr std::string_view encodeChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two characters for every 12-bit value: one lookup per half of a group.
constexpr std::array<std::array<char, 2>, 4096> encodePairs = [] {
    std::array<std::array<char, 2>, 4096> table{};
    // The upper six bits pick the first character and the lower six the second: 65 is 1 * 64 + 1
    // and gives "BB".
    for (size_t i = 0; i < table.size(); ++i) table[i] = {encodeChars[i >> 6], encodeChars[i & 0x3F]};
    return table;
}();

constexpr std::array<int8_t, 256> decodeChars = [] {
    std::array<int8_t, 256> table{};
    // -1 marks a character outside the alphabet, "=" included; the decoders test for its sign.
    table.fill(-1);
    for (size_t i = 0; i < encodeChars.size(); ++i) table[static_cast<unsigned char>(encodeChars[i])] = int8_t(i);
    return table;
}();

// The decoded value of the character at i; past the end reads as a character outside the alphabet.
int digitAt(std::string_view s, size_t i) {
    return i < s.size() ? decodeChars[static_cast<unsigned char>(s[i])] : -1;
}

// Decodes groups from i on until a character outside the alphabet; returns how many bytes it wrote.
size_t decodeLastGroups(std::string_view s, size_t i, uint8_t* out) {
    uint8_t* const start = out;
    while (i < s.size()) {
        // One leftover character holds only six bits, so it yields no byte; "QQ" yields one, 0x41,
        // and "QUI" two, 0x41 0x42.
        const int d1 = digitAt(s, i), d2 = digitAt(s, i + 1);
        if (d1 < 0 || d2 < 0) break;
        *out++ = uint8_t((d1 << 2) | ((d2 >> 4) & 3));
        const int d3 = digitAt(s, i + 2);
        if (d3 < 0) break;
        *out++ = uint8_t(((d2 << 4) & 0xF0) | ((d3 >> 2) & 0x0F));
        const int d4 = digitAt(s, i + 3);
        if (d4 < 0) break;
        *out++ = uint8_t(((d3 << 6) & 0xC0) | d4);
        i += 4;
    }
    return size_t(out - start);
}

bool isPngOrJpeg(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    const auto startsWith = [&](std::span<const uint8_t> magic) {
        return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    return startsWith(png) || startsWith(jpeg);
}

} // namespace

std::string Base64::encodeByteArray(std::span<const uint8_t> bytes) {
    const size_t n = bytes.size();
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    std::string out((n + 2) / 3 * 4, '\0');
    const uint8_t* in = bytes.data();
    char* o = out.data();
    size_t i = 0;
    for (; i + 3 <= n; i += 3, o += 4) {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        std::memcpy(o, encodePairs[v >> 12].data(), 2);
        std::memcpy(o + 2, encodePairs[v & 0xFFF].data(), 2);
    }
    if (n - i == 2) {
        o[0] = encodeChars[in[i] >> 2];
        // The low two bits of the first byte go above the high four of the second, so "AB" ends as
        // "QUI=".
        o[1] = encodeChars[((in[i] << 4) & 0x3F) | (in[i + 1] >> 4)];
        o[2] = encodeChars[(in[i + 1] << 2) & 0x3C];
        o[3] = '=';
    } else if (n - i == 1) {
        o[0] = encodeChars[in[i] >> 2];
        o[1] = encodeChars[(in[i] & 3) << 4];
        o[2] = '=';
        o[3] = '=';
    }
    return out;
}

std::string_view Base64::prepareString(std::string_view text) {
    text = text::trim(text);
    if (!text.empty() && text.front() == '"') text = text::trim(text.substr(1));
    return text;
}

std::optional<std::vector<uint8_t>> Base64::decodeToByteArray(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    const std::string_view s = prepareString(*text);
    if (s.empty()) return std::nullopt;
    // Three bytes for each whole group and three spare for the tail, so neither loop checks for
    // room; the resize below cuts the excess.
    std::vector<uint8_t> bytes(s.size() / 4 * 3 + 3);
    uint8_t* out = bytes.data();
    const auto* in = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0;
    for (; i + 4 <= s.size(); i += 4, out += 3) {
        const int d1 = decodeChars[in[i]], d2 = decodeChars[in[i + 1]];
        const int d3 = decodeChars[in[i + 2]], d4 = decodeChars[in[i + 3]];
        // One negative digit makes the whole OR negative, so a single test covers all four. The
        // group is then reread digit by digit, since its first characters may still hold bytes.
        if ((d1 | d2 | d3 | d4) < 0) break;
        const uint32_t v = (uint32_t(d1) << 18) | (uint32_t(d2) << 12) | (uint32_t(d3) << 6) | uint32_t(d4);
        out[0] = uint8_t(v >> 16);
        out[1] = uint8_t(v >> 8);
        out[2] = uint8_t(v);
    }
    out += decodeLastGroups(s, i, out);
    bytes.resize(size_t(out - bytes.data()));
    if (bytes.size() < 5) return std::nullopt;
    return bytes;
}

std::shared_ptr<platform::BitmapData> Base64::decodeToBitmapData(std::optional<std::string_view> text) {
    const auto bytes = decodeToByteArray(text);
    if (!bytes || !isPngOrJpeg(*bytes)) return nullptr;
    return platform::decodeImage(*bytes, {.maxWidth = 4096, .maxHeight = 4096, .maxPixels = int64_t{1} << 24});
}

} // namespace utils
