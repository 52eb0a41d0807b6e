/*
 * Checks how colours, point lists and dates turn into text and back, both through the static
 * functions of the types and through the transforms that carry drill::Value. The fixture changes
 * the process locale and time zone before each test and resets them afterwards, so a conversion
 * that depends on either shows up as a wrong value.
 */
#include "drill/transforms/Color.h"
#include "drill/transforms/Date.h"
#include "drill/transforms/Points.h"
#include "types/Color.h"
#include "types/Points.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// Every conversion runs under a comma-decimal locale and in a fixed time zone.
class ConversionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        // The C library picks up a changed TZ through tzset, so the two calls belong together,
        // here and in TearDown.
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        // With this locale, strtod would stop at the point in "30.5" and printf would write
        // "30,5". The expected texts hold only if the conversions ignore the locale.
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup installs locales-all";
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        if (savedTz_.empty()) unsetenv("TZ");
        else setenv("TZ", savedTz_.c_str(), 1);
        tzset();
    }

    // Throws if the value is not a LocalDate; otherwise splits it into calendar fields in the
    // Berlin zone.
    static std::tm local(drill::Value v) {
        std::tm tm{};
        const std::time_t t = std::get<drill::LocalDate>(v).time;
        localtime_r(&t, &tm);
        return tm;
    }

    std::string savedTz_;
};

// Reading wraps to 32 bits, so 0xFFFFFFFF becomes -1, and text without a number gives 0. Writing
// pads to six digits, so 255 becomes 0x0000ff, while -1 needs all eight.
TEST_F(ConversionsTest, ColourReadsBothFormsAndWritesHex) {
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {{"0xFF0000", 16711680}, {"0xff0000", 16711680}, {"16711680", 16711680}, {"", 0},
                 {"abc", 0},           {"0xFFFFFFFF", -1},       {" 7", 7},              {"-0x10", -16}};
    for (const auto& c : cases) EXPECT_EQ(types::Color::fromString(c.text).value, c.value) << c.text;
    EXPECT_EQ(types::Color::toString({16711680}), "0xff0000");
    EXPECT_EQ(types::Color::toString({255}), "0x0000ff");
    EXPECT_EQ(types::Color::toString({0}), "0x000000");
    EXPECT_EQ(types::Color::toString({-1}), "0xffffffff");
    drill::transforms::Color colour;
    EXPECT_EQ(colour.toString(drill::Value()), "0x000000");
    EXPECT_EQ(std::get<std::int32_t>(colour.fromString("0xff0000")), 16711680);
}

TEST_F(ConversionsTest, PointsPairNumbersAndFillMissingWithNaN) {
    const auto two = types::Points::fromString("10,20,30.5,40");
    ASSERT_EQ(two.points.size(), 2u);
    EXPECT_EQ(two.points[1].x, 30.5);
    EXPECT_EQ(types::Points::toString(&two), "10,20,30.5,40");
    // Three numbers make two points, the last with y as NaN. Empty text still makes one point,
    // with both values NaN, unlike a default-made list, which has none.
    const auto odd = types::Points::fromString("10,20,30");
    ASSERT_EQ(odd.points.size(), 2u);
    EXPECT_EQ(odd.points[1].x, 30);
    EXPECT_TRUE(std::isnan(odd.points[1].y));
    const auto empty = types::Points::fromString("");
    ASSERT_EQ(empty.points.size(), 1u);
    EXPECT_TRUE(std::isnan(empty.points[0].x) && std::isnan(empty.points[0].y));
    const types::Points none;
    EXPECT_EQ(types::Points::toString(&none), "");
    // No list at all gives no text, which differs from the empty text of an empty list.
    EXPECT_EQ(types::Points::toString(nullptr), std::nullopt);
    // The comma separates numbers even under a comma-decimal locale, so x is 2 and not 2.5.
    EXPECT_EQ(types::Points::fromString("2,5;1e3,x").points[0].x, 2);
    drill::transforms::Points transform;
    EXPECT_EQ(transform.toString(transform.fromString("1,2")), "1,2");
}

TEST_F(ConversionsTest, DatesReadDayMonthYearAndCarryOver) {
    drill::transforms::Date date;
    const auto jan = local(date.fromString("01/Jan/2022"));
    EXPECT_EQ(jan.tm_year + 1900, 2022);
    EXPECT_EQ(jan.tm_mon, 0);
    EXPECT_EQ(jan.tm_mday, 1);
    EXPECT_EQ(jan.tm_hour, 0);
    // The day is written without a leading zero, so this text does not come back exactly as it was
    // read.
    EXPECT_EQ(date.toString(date.fromString("01/Jan/2022")), "1/Jan/2022");
    // A month name in the wrong case is month -1: December of the year before.
    EXPECT_EQ(date.toString(date.fromString("15/jan/2022")), "15/Dec/2021");
    // Day 0 carries back to the last day of the month before, which is the 29th because 2020 is a
    // leap year.
    EXPECT_EQ(date.toString(date.fromString("0/Mar/2020")), "29/Feb/2020");
    EXPECT_EQ(date.toString(date.fromString("31/Mar/2021")), "31/Mar/2021");
    date.fromString("1/Jan/-2147483648"); // no overflow on absurd years
    // The transform writes only its own date type; even a well-formed date held as a string is
    // refused.
    EXPECT_THROW(date.toString(drill::Value(std::string("1/Jan/2022"))), std::runtime_error);
}

// A transform must override each direction it supports, since the base throws for both.
TEST_F(ConversionsTest, BaseConversionIsNotImplemented) {
    drill::transforms::Transform base;
    EXPECT_THROW(base.fromString("x"), std::runtime_error);
    EXPECT_THROW(base.toString(1), std::runtime_error);
}

} // namespace
