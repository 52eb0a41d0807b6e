#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::formatNumber;
using platform::parseFloat;
using platform::parseInt;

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
    EXPECT_EQ(platform::formatInt(-9007199254740993), "-9007199254740993");
    EXPECT_EQ(platform::formatColor(0xff), "0x0000ff");
    EXPECT_EQ(platform::formatColor(0xABCDEF), "0xabcdef");
}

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
    for (const auto& c : cases) EXPECT_EQ(parseInt(c.text), c.value) << c.text;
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
    EXPECT_TRUE(std::isnan(*parseFloat("nan")));
}
