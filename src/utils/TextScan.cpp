/*
 * Trims white space and measures UTF-8 text in bytes and UTF-16 units, judging each character by
 * its lead byte alone.
 */
#include "utils/TextScan.h"

#include <algorithm>

namespace utils::text {

std::string_view trimEnd(std::string_view s) {
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    return trimEnd(s);
}

size_t utf8Length(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0 && c < 0xF0) return 3;
    if (c >= 0xC0 && c < 0xE0) return 2;
    // Never 0, so loops that step by this length always move on.
    return 1;
}

int utf16Units(std::string_view s, size_t i) {
    return utf8Length(static_cast<unsigned char>(s[i])) == 4 ? 2 : 1;
}

size_t prefixOfUtf16Units(std::string_view s, long units) {
    size_t bytes = 0;
    while (bytes < s.size()) {
        units -= utf16Units(s, bytes);
        // The next character does not fit whole: "a" plus a 4-byte character with 2 units gives 1
        // byte.
        if (units < 0) break;
        bytes += utf8Length(static_cast<unsigned char>(s[bytes]));
    }
    // A cut-off sequence at the end can count past the text.
    return std::min(bytes, s.size());
}

} // namespace utils::text
