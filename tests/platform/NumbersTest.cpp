/*
 * Checks the conversions between numbers and text, first with small tables of chosen cases and
 * then against the C library. formatNumber must agree with printf at 15 significant digits, and
 * parseFloat must agree with strtod to the last bit. Both comparisons draw on sampleValues, which
 * yields the same set in each run.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using platform::formatNumber;
using platform::parseFloat;
using platform::parseInt;

// Fifteen digits hide rounding noise: 0.1 + 0.2 is 0.30000000000000004 and prints as 0.3. From an
// exponent of 15 upwards, or below -4, the exponent form is used. Zero and NaN lose their sign,
// infinity keeps it.
TEST(Numbers, FormatNumberTable) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.05, "1.05"},       {3, "3"},           {1.25, "1.25"},      {-0.0, "0"},
        {1e21, "1e+21"},      {0.1 + 0.2, "0.3"}, {12.5, "12.5"},      {1.0 / 3, "0.333333333333333"},
        {-2.5, "-2.5"},       {123456789012345678.0, "1.23456789012346e+17"},
        {1e-7, "1e-07"},      {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"}, {std::nan(""), "nan"}, {-std::nan(""), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(Numbers, FormatIntAndColor) {
    // The value lies just past 2^53, so formatting by way of a double would end in 2 instead of 3.
    EXPECT_EQ(platform::formatInt(-9007199254740993), "-9007199254740993");
    EXPECT_EQ(platform::formatColor(0xff), "0x0000ff");
    EXPECT_EQ(platform::formatColor(0xABCDEF), "0xabcdef");
}

// Leading blanks, a sign and a 0x prefix are accepted, and reading stops at the first character
// that does not fit. No digit at all gives no value, which includes a bare 0x. Overflow wraps
// modulo 2^32: 4294967297 is 2^32 + 1 and gives 1, and 2147483648 gives the smallest value. A
// leading zero does not mean octal.
TEST(Numbers, ParseIntTable) {
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"42", 42},        {"  -17px", -17},     {"+8", 8},          {"08", 8},
        {"0x1F", 31},      {"0XfF", 255},        {"-0x10", -16},     {"4294967297", 1},
        {"2147483648", std::numeric_limits<std::int32_t>::min()},    {"99999999999999999999999", -159383553},
        {"", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt}, {"0x", std::nullopt},
        {"\t\n12", 12},    {"1e5", 1},           {"3.9", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseInt(c.text), c.value) << c.text;
        // The same text goes through the overload for a view, which must agree with the one for a
        // terminated string.
        EXPECT_EQ(parseInt(std::string_view(c.text)), c.value) << c.text;
    }
}

TEST(Numbers, ParseFloatTable) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2,5", 2},   {" 1.5e3x", 1500}, {"-0.25", -0.25}, {".5", 0.5},
        {"abc", std::nullopt}, {"", std::nullopt}, {"1e999", std::numeric_limits<double>::infinity()},
        {"inf", std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) EXPECT_EQ(parseFloat(c.text), c.value) << c.text;
    // NaN is unequal to itself, so it cannot sit in the table compared with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(*parseFloat("nan")));
}

namespace {

// Values of every kind a document holds: short decimals, whole numbers, the edges of the plain and exponent
// layouts, and random bit patterns.
std::vector<double> sampleValues() {
    std::vector<double> values;
    for (int k = -3000; k <= 3000; ++k)
        values.insert(values.end(), {k / 100.0, k / 1000.0, k / 7.0, k * 1e13, 5 + k * 0.9, k / 1e6 + 0.5, k * 1e-7,
                                     k * 3.3e11 + 0.25, k / 1e9});
    // These lie at the borders where the layout changes, 1e-4 and 1e15, or where 15 digits round
    // up. Each is joined by its negative and its nearest double on either side.
    for (double edge : {1e-4, 1.0000000000000001e-4, 9.9999999999999e-5, 999999999999999.9, 99999999999999.98,
                        0.1 + 0.2, 1 - 1e-15, 123456.7890123, 0.000123456789012345})
        values.insert(values.end(), {edge, -edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1e300)});
    // A mantissa of sixteen nines carries when rounded to 15 digits, which raises the exponent:
    // 999999999999999.9 must become 1e+15. The one with fifteen nines must stay as it is.
    for (int e = -12; e <= 22; ++e)
        for (double m : {1.0, 9.99999999999999, 9.999999999999999, 1.5, 123456789012345.0})
            values.insert(values.end(), {m * std::pow(10.0, e), -m * std::pow(10.0, e)});
    std::mt19937_64 bits(20261218);
    // The target size is fixed once, before the loop adds anything. Patterns that are infinite or
    // NaN are skipped without counting, so 16000 finite values are added.
    for (const std::size_t random = values.size() + 16000; values.size() < random;) {
        double d;
        const std::uint64_t b = bits();
        // Copying the bytes reinterprets the bit pattern without breaking the aliasing rules.
        std::memcpy(&d, &b, sizeof d);
        if (std::isfinite(d)) values.push_back(d);
    }
    return values;
}

} // namespace

TEST(Numbers, FormatNumberIsPrintfFifteenDigits) {
    for (double v : sampleValues()) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15g", v);
        // Zero is set apart because printf writes -0 for negative zero, while formatNumber gives
        // 0.
        ASSERT_EQ(formatNumber(v), v == 0 ? std::string("0") : std::string(expected)) << expected;
    }
}

TEST(Numbers, ParseFloatReadsAsStrtod) {
    std::vector<std::string> texts{"+5", " 7", "\t-3.5", "0x1p3", "-0X10", "1e-400", "5.", "-.5e2", "1e", "1e+",
                                   "-", ".", "-x", "00x1", "infinity", "-nan", "1.7976931348623159e308", "4.9e-324",
                                   "-0", "0.", "-.", "..5", "1.2.3", "12a", "5.-", "--1", "0000000000000001.5",
                                   "123456789012345", "1234567890123456", "0.000000000000001", "-99999999999999.9",
                                   "9007199254740993", "0.30000000000000004"};
    for (double v : sampleValues()) {
        char text[64];
        // Seventeen digits identify a double exactly; the formatted text added below is the
        // shorter form, which may read back as a neighbouring value.
        std::snprintf(text, sizeof text, "%.17g", v);
        texts.push_back(text);
        texts.push_back(formatNumber(v));
    }
    for (const std::string& t : texts) {
        char* end = nullptr;
        const double expected = std::strtod(t.c_str(), &end);
        const auto got = parseFloat(t);
        // The reading of the terminated text is the same, to the bit.
        const auto fromTerminated = parseFloat(t.c_str());
        // Must come before the next line, which dereferences both results once got is known to
        // hold a value.
        ASSERT_EQ(fromTerminated.has_value(), got.has_value()) << t;
        if (got) ASSERT_EQ(std::memcmp(&*fromTerminated, &*got, sizeof *got), 0) << t;
        // strtod leaves end at the start when it could read nothing, and parseFloat must then
        // return no value rather than 0.
        if (end == t.c_str()) {
            EXPECT_FALSE(got) << t;
        } else if (std::isnan(expected)) {
            ASSERT_TRUE(got && std::isnan(*got)) << t;
        } else {
            ASSERT_TRUE(got) << t;
            // Comparing bytes tells -0 from 0, which == would not. NaN is handled above because
            // its bits may differ between two correct readings.
            ASSERT_EQ(std::memcmp(&*got, &expected, sizeof expected), 0) << t;
        }
    }
}
