/*
 * Pins down how DateUtils turns Unix times into RFC 3339 text and reads such text back. The
 * parameterised cases run once per time zone, with the process's TZ variable switched around each
 * one, so a conversion that went through local time would fail in some zone. Times are compared as
 * milliseconds since the epoch.
 */
#include "utils/DateUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <ctime>
#include <stdexcept>
#include <string>

using utils::Date;
using utils::DateUtils;

namespace {

// Every case runs under each of these zones: the results must not depend on them.
class DateUtilsInZone : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        // Copied into a string because the setenv below may invalidate the pointer from getenv. An
        // empty optional means TZ was not set, which is not the same as set to nothing.
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TZ", GetParam(), 1);
        // The C library keeps its own copy of the zone; without this call it could go on using the
        // previous one.
        tzset();
    }
    void TearDown() override {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

// Does no range check, so the cases below can also ask for 25 or 200 hours.
constexpr double ms(int h, int m, int s) {
    return ((h * 60.0 + m) * 60 + s) * 1000;
}
// 2024-03-05 00:00:00 UTC.
constexpr double march5 = 1709596800000.0;

} // namespace

TEST_P(DateUtilsInZone, WritesTheUtcReadingOfUnixTimes) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {1711846799, "2024-03-31T00:59:59Z"}, // one second before the European change to summer time
        {1711846800, "2024-03-31T01:00:00Z"},
        {1710054000, "2024-03-10T07:00:00Z"}, // the American change
        {1730595600, "2024-11-03T01:00:00Z"},
        {1709647629.005, "2024-03-05T14:07:09.005Z"},
        {1709647629.12, "2024-03-05T14:07:09.120Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {-30610224000, "1000-01-01T00:00:00Z"},
        {-30610224001, "999-12-31T23:59:59Z"},
    };
    for (const auto& c : cases) {
        // Takes seconds, while Date holds milliseconds: 1709647629.12 seconds comes out as ".120".
        // Whole seconds get no fraction, and the year 999 is not padded to four digits.
        const Date date = DateUtils::dateFromUnix(c.seconds);
        EXPECT_EQ(DateUtils::toRFC3339(date), c.text);
        // Half a millisecond of slack, as times such as 1709647629.005 have no exact binary form.
        EXPECT_NEAR(DateUtils::parseRFC3339(c.text).getTime(), date.getTime(), 0.5) << c.text;
    }
}

TEST_P(DateUtilsInZone, ReadsTheServiceForms) {
    const double t = march5 + ms(14, 7, 9);
    // An offset is taken away to reach UTC: 14:07:09 at +02:00 is 12:07:09. Without its colon,
    // "+0200" is read as 200 hours. The number of fraction digits is free, so ".5" means 500 ms
    // and ".1234" means 123.4 ms.
    struct Case {
        const char* text;
        double time;
    } cases[] = {
        {"2024-03-05T14:07:09Z", t},
        {"2024-03-05t14:07:09z", t},
        {"2024-03-05 14:07:09", t},
        {"  2024-03-05T14:07:09Z\n", t},
        {"2024-03-05T14:07:09+02:00", t - ms(2, 0, 0)},
        {"2024-03-05T14:07:09-05:30", t + ms(5, 30, 0)},
        {"2024-03-05T14:07:09.250Z", t + 250},
        {"2024-03-05T14:07:09.5Z", t + 500},
        {"2024-03-05T14:07:09.1234Z", t + 123.4},
        {"2024-03-05T14:07", march5 + ms(14, 0, 7)}, // the last field is always the seconds
        {"2024-03-05T14:07:09+0200", t - ms(200, 0, 0)},
        {"2024-03-05T25:00:00Z", march5 + ms(25, 0, 0)}, // carries over
        {"2024-13-01T00:00:00Z", 1735689600000.0},       // month 13 is January next year
        {"2024-03-05", march5},                          // short reader: midnight
        {"14:07:09", ms(14, 7, 9)},                      // short reader: time after the epoch
        {"2024-03-05Tjunk", march5},
    };
    for (const auto& c : cases) EXPECT_NEAR(DateUtils::parseRFC3339(c.text).getTime(), c.time, 1e-3) << c.text;
}

TEST_P(DateUtilsInZone, ShortReaderRefusesOtherTexts) {
    // The short reader is stricter than the long one: it takes no leading space, and a time alone
    // needs all three fields, whereas "2024-03-05T14:07" is accepted above.
    for (const std::string text : {" 2024-03-05", "2024/03/05", "noon", "", "14:07"}) {
        try {
            DateUtils::parseRFC3339(text);
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), "Invalid date format : " + text);
        }
    }
}

// Besides UTC, the list has zones on both sides of it, one at a half-hour offset (Kolkata) and one
// whose summer time shifts by half an hour (Lord Howe).
INSTANTIATE_TEST_SUITE_P(Zones, DateUtilsInZone,
                         ::testing::Values("UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata",
                                           "Australia/Lord_Howe"));

TEST(DateUtils, RefusesTimesOutsideTheRange) {
    // NaN compares false with everything, so a plain lower and upper bound check would let it
    // through; 1e300 is the finite value beyond the range.
    EXPECT_THROW(DateUtils::toRFC3339(Date{std::nan("")}), std::invalid_argument);
    EXPECT_THROW(DateUtils::toRFC3339(Date{1e300}), std::invalid_argument);
}
