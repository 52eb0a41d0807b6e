#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace platform {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z') v = c - 'A' + 10;
    return v < base ? v : -1;
}

locale_t cLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t{});
    return loc;
}

// The shortest digits that read back as the value, when there are at most 15 of them, are also the value rounded
// to 15 digits: a 15-digit step is wider than the value's whole rounding interval. Laid out as "%.15g" would lay
// them out. Empty when the value needs more digits.
std::string shortestAsG15(double value) {
    char sci[32];
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    const std::string_view text(sci, std::size_t(res.ptr - sci));
    const std::size_t e = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    if (digits.size() > 15) return {};
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    if (exponent < -4 || exponent >= 15) return std::string(text);
    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        out += "0.";
        out.append(std::size_t(-exponent - 1), '0');
        return out + digits;
    }
    const std::size_t whole = std::size_t(exponent) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

// The shortest digits in plain notation, when to_chars chooses it and they are what "%.15g" writes: at most 15
// significant digits and at most 15 before the point. (Plain notation is never chosen below 1e-4, where the
// exponent form is always shorter.) Their length in `out` (32 bytes); 0 otherwise.
std::size_t plainShortest(double value, char* out) {
    const auto res = std::to_chars(out, out + 32, value);
    if (res.ec != std::errc()) return 0;
    int whole = 0, significant = 0, trailingZeros = 0;
    bool point = false, leading = true;
    for (const char* c = out; c != res.ptr; ++c) {
        if (*c == 'e') return 0;
        if (*c == '-') continue;
        if (*c == '.') {
            point = true;
            continue;
        }
        if (!point) ++whole;
        if (leading && *c == '0') continue;
        leading = false;
        ++significant;
        trailingZeros = *c == '0' && !point ? trailingZeros + 1 : 0;
    }
    if (whole > 15 || significant - trailingZeros > 15) return 0;
    return std::size_t(res.ptr - out);
}

// The value as m / 10^k with a whole m below 10^15 (so at most 15 significant digits) for the smallest k tried
// that reads back as the value: m and 10^k are exact, so the division is the value only when the decimal rounds to
// it. Its digits are then what "%.15g" writes (see shortestAsG15), laid out plain as "%.15g" does between 1e-4 and
// 1e15. Their length in `out` (32 bytes); 0 when no k is found, and the general path decides then. Cheaper than
// finding the shortest digits.
std::size_t scaledDecimal(double value, char* out) {
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    static constexpr auto whole = [] {
        std::array<std::uint64_t, 20> p{};
        p[0] = 1;
        for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
        return p;
    }();
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 1e15)) return 0;
    for (int k = 1; k < 20; ++k) {
        const double product = magnitude * powers[k];
        if (product >= 1e15) return 0;
        // Rounded to the nearest whole number; a miss in the last place only fails the check below.
        const auto m = static_cast<std::uint64_t>(product + 0.5);
        if (static_cast<double>(m) / powers[k] != magnitude) continue;
        std::uint64_t fraction = m % whole[k];
        if (fraction == 0) return 0;
        int places = k;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        char* end = out;
        if (value < 0) *end++ = '-';
        end = std::to_chars(end, out + 32, m / whole[k]).ptr;
        *end++ = '.';
        char* digitsEnd = end + places;
        for (char* c = digitsEnd; c != end; fraction /= 10) *--c = static_cast<char>('0' + fraction % 10);
        return std::size_t(digitsEnd - out);
    }
    return 0;
}

// A text that is only an optional '-', at most 15 digits and at most one point: the digits as a whole number m
// and the places after the point k are exact in a double, so m / 10^k is one correctly rounded division, the value
// strtod reads. Nullopt for anything else. `more(p)`: whether p lies before the text's end.
template <class More> std::optional<double> shortDecimal(const char* p, More more) {
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13,
                                        1e14, 1e15};
    const bool negative = more(p) && *p == '-';
    p += negative;
    // The digits before and after the point in a tight loop each; past 15 digits the whole number may wrap, and
    // such texts are refused below.
    std::uint64_t m = 0;
    const char* const whole = p;
    while (more(p) && unsigned(*p - '0') < 10u) m = m * 10 + std::uint64_t(*p++ - '0');
    std::size_t digits = std::size_t(p - whole), places = 0;
    if (more(p) && *p == '.') {
        const char* const fraction = ++p;
        while (more(p) && unsigned(*p - '0') < 10u) m = m * 10 + std::uint64_t(*p++ - '0');
        places = std::size_t(p - fraction);
        digits += places;
    }
    if (more(p) || digits == 0 || digits > 15) return std::nullopt;
    // Dividing by 1 changes nothing: whole numbers skip the division.
    const double value = places ? static_cast<double>(m) / powers[places] : static_cast<double>(m);
    return negative ? -value : value;
}

std::optional<double> shortDecimal(std::string_view text) {
    const char* const end = text.data() + text.size();
    return shortDecimal(text.data(), [end](const char* p) { return p != end; });
}

// A plain decimal (optional '-', digits, point, exponent) read as strtod reads it; nullopt for anything else,
// which then goes to strtod.
std::optional<double> plainDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::size_t first = text[0] == '-' ? 1 : 0;
    if (first >= text.size() || !((text[first] >= '0' && text[first] <= '9') || text[first] == '.')) return std::nullopt;
    if (text[first] == '0' && first + 1 < text.size() && (text[first + 1] == 'x' || text[first + 1] == 'X'))
        return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc()) return std::nullopt;
    return value;
}

} // namespace

std::string formatNumber(double value) { return std::string(numberText(value).view()); }

void appendNumber(std::string& out, double value) { out.append(numberText(value).view()); }

NumberText numberText(double value) {
    NumberText out;
    out.size = writeNumber(value, out.text);
    return out;
}

std::size_t writeNumber(double value, char* out) {
    const auto copied = [out](std::string_view text) {
        const std::size_t n = std::min<std::size_t>(text.size(), 32);
        std::memcpy(out, text.data(), n);
        return n;
    };
    if (std::isnan(value)) return copied("nan");
    if (std::isinf(value)) return copied(value < 0 ? "-inf" : "inf");
    if (value == 0) return copied("0");
    // A whole number below 1e15 is its integer digits in both forms.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value) return writeInt(static_cast<std::int64_t>(value), out);
    if (const std::size_t n = scaledDecimal(value, out)) return n;
    if (const std::size_t n = plainShortest(value, out)) return n;
    if (const std::string shortest = shortestAsG15(value); !shortest.empty()) return copied(shortest);
    return std::size_t(std::to_chars(out, out + 32, value, std::chars_format::general, 15).ptr - out);
}

std::string formatInt(std::int64_t value) { return std::string(intText(value).view()); }

void appendInt(std::string& out, std::int64_t value) { out.append(intText(value).view()); }

NumberText intText(std::int64_t value) {
    NumberText out;
    out.size = writeInt(value, out.text);
    return out;
}

std::size_t writeInt(std::int64_t value, char* out) { return std::size_t(std::to_chars(out, out + 32, value).ptr - out); }

std::string formatColor(std::uint32_t rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%06x", rgb);
    return buf;
}

std::optional<std::int32_t> parseInt(std::string_view text) {
    // The usual text, decimal digits from the start, in a tight loop; the same reading as below.
    if (!text.empty() && unsigned(text[0] - '0') < 10u &&
        !(text[0] == '0' && text.size() > 1 && (text[1] == 'x' || text[1] == 'X'))) {
        std::uint32_t value = 0;
        for (const char c : text) {
            const unsigned d = unsigned(c - '0');
            if (d >= 10u) break;
            value = value * 10u + d;
        }
        return static_cast<std::int32_t>(value);
    }
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Unsigned arithmetic wraps modulo 2^32 by definition.
    std::uint32_t value = 0;
    const std::size_t first = i;
    for (int d; i < text.size() && (d = digitValue(text[i], base)) >= 0; ++i)
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    if (i == first) return std::nullopt;
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

std::optional<double> parseFloat(std::string_view text) {
    if (const auto decimal = shortDecimal(text)) return decimal;
    if (const auto plain = plainDecimal(text)) return plain;
    const std::string copy(text); // strtod needs a terminated string
    char* end = nullptr;
    const double value = strtod_l(copy.c_str(), &end, cLocale());
    if (end == copy.c_str()) return std::nullopt;
    return value;
}

std::optional<std::int32_t> parseInt(const char* text) {
    // Decimal digits from the start end at the NUL at the latest; other texts are read as above.
    if (unsigned(text[0] - '0') < 10u && !(text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))) {
        std::uint32_t value = 0;
        for (unsigned d; (d = unsigned(*text - '0')) < 10u; ++text) value = value * 10u + d;
        return static_cast<std::int32_t>(value);
    }
    return parseInt(std::string_view(text));
}

std::optional<double> parseFloat(const char* text) {
    if (const auto decimal = shortDecimal(text, [](const char* p) { return *p != '\0'; })) return decimal;
    return parseFloat(std::string_view(text));
}

} // namespace platform
