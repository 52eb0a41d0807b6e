#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 text measured in UTF-16 code units, the way text indices are counted.
namespace platform::utf16 {

// The code point at s[i] and the byte length of its sequence (a stray byte counts as U+FFFD, one byte).
char32_t decode(std::string_view s, size_t i, size_t& length);
void append(std::string& out, char32_t c);
// s with every malformed sequence replaced by U+FFFD.
std::string valid(std::string_view s);
// UTF-16 units of the character at s[i].
inline int unitsAt(std::string_view s, size_t i) {
    size_t n;
    return decode(s, i, n) > 0xFFFF ? 2 : 1;
}
int length(std::string_view s);
// The byte offset of UTF-16 index `index`, clamped to the text; an index inside a pair gives the pair's start.
size_t byteOffset(std::string_view s, int index);
// The UTF-16 index of byte offset `byte` (clamped).
int index(std::string_view s, size_t byte);

} // namespace platform::utf16
