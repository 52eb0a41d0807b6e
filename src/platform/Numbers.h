#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Locale-independent number texts: the same output whatever the user's locale.

// At most 15 significant digits, no trailing zeros; -0 gives "0", NaN "nan", infinities "inf"/"-inf".
std::string formatNumber(double value);
std::string formatInt(std::int64_t value);
// The same texts appended to `out`.
void appendNumber(std::string& out, double value);
void appendInt(std::string& out, std::int64_t value);
// The same texts in a buffer of their own (none is longer).
struct NumberText {
    char text[32];
    std::size_t size = 0;
    std::string_view view() const { return {text, size}; }
};
NumberText numberText(double value);
NumberText intText(std::int64_t value);
// The same texts written to `out` (room for 32 bytes), returning their length: for callers that build the text in
// place, where a copy out of a fresh buffer would wait on the bytes just stored.
std::size_t writeNumber(double value, char* out);
std::size_t writeInt(std::int64_t value, char* out);
// "0x" and six lower-case hex digits.
std::string formatColor(std::uint32_t rgb);

// Leading blanks, optional sign, "0x"/"0X" for hex (never octal), the longest digit prefix, wrapped to 32 bits.
// No digits gives nullopt.
std::optional<std::int32_t> parseInt(std::string_view text);
// strtod in the C locale: "2,5" gives 2; accepts exponents, "inf" and "nan". Nothing readable gives nullopt.
std::optional<double> parseFloat(std::string_view text);
// The same readings of a NUL-terminated text, such as an XML attribute's value, without measuring it first.
std::optional<std::int32_t> parseInt(const char* text);
std::optional<double> parseFloat(const char* text);

} // namespace platform
