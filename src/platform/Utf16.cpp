/*
 * Walks UTF-8 bytes while counting UTF-16 units, to convert between byte offsets and text indices.
 * decode() is the base of the other readers: they advance by the length it reports and count two
 * units for a code point above 0xFFFF, otherwise one. Conversions scan from the start, so their
 * cost grows with the offset.
 */
#include "platform/Utf16.h"

namespace platform::utf16 {

char32_t decode(std::string_view s, size_t i, size_t& length) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    // Stays 1 until the whole sequence has been read, so after a failure callers move on by one
    // byte.
    length = 1;
    if (lead < 0x80)
        return lead;
    const size_t n = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (n == 0 || i + n > s.size())
        return 0xFFFD;
    // For E2 82 AC, n is 3, the mask 0x0F leaves 2, and the two following bytes bring it to
    // 0x20AC.
    char32_t c = lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0xFFFD;
        c = c << 6 | (b(i + k) & 0x3F);
    }
    length = n;
    return c;
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string valid(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n;
        const char32_t c = decode(s, i, n);
        // The length separates a bad byte from a U+FFFD really present in the text, which takes
        // three bytes and is copied.
        if (c == 0xFFFD && n == 1)
            append(out, c);
        else
            out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

int length(std::string_view s) { return index(s, s.size()); }

size_t byteOffset(std::string_view s, int index) {
    size_t i = 0;
    for (int units = 0; i < s.size();) {
        size_t n;
        const int u = decode(s, i, n) > 0xFFFF ? 2 : 1;
        // With a letter followed by a four-byte character, index 2 stops at byte 1 and index 3
        // gives byte 5.
        if (units + u > index)
            break;
        units += u;
        i += n;
    }
    return i;
}

int index(std::string_view s, size_t byte) {
    int units = 0;
    // A byte offset inside a character counts that whole character.
    for (size_t i = 0; i < s.size() && i < byte;) {
        size_t n;
        units += decode(s, i, n) > 0xFFFF ? 2 : 1;
        i += n;
    }
    return units;
}

} // namespace platform::utf16
