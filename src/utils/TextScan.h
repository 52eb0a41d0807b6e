#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace utils::text {

// White space as the text rules count it: tab, line feed, vertical tab, form feed, carriage return, space.
constexpr bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim(std::string_view s);
std::string_view trimEnd(std::string_view s);

// Byte length of the UTF-8 sequence starting with lead byte c (1 for stray bytes).
size_t utf8Length(unsigned char c);
// UTF-16 units of the character that starts at s[i] (2 beyond the basic plane).
int utf16Units(std::string_view s, size_t i);

// The byte length of the longest prefix of s that has at most `units` UTF-16 units and ends between characters.
size_t prefixOfUtf16Units(std::string_view s, long units);

// Calls fn with each UTF-8 character of s in turn (a cut-off sequence at the end as it stands).
template <class Fn>
void forEachChar(std::string_view s, Fn fn) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = utf8Length(static_cast<unsigned char>(s[i]));
        fn(s.substr(i, n));
        i += n;
    }
}

} // namespace utils::text
