/*
 * Checks how CivilDateTime carries parts that lie outside their range, and its weekdays, month
 * lengths, format codes and replaceable clock. Months count from 0 and days from 1, so the parts
 * 2021, 2, 5 mean 5 March 2021. Each date is built from raw numbers and judged by its formatted
 * text, its weekday or its year.
 */
#include "platform/CivilDateTime.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::CivilDateTime;

namespace {

TEST(CivilDateTime, OutOfRangePartsRollOverInCalendarOrder) {
    struct Case {
        std::int64_t y, m, d, h, min, s;
        const char* expected; // %F %T
    };
    // Months are settled before days are counted: 2020, 1, 29 stays 29 February in a leap year,
    // while the same month and day in 2021 pass the 28 days and give 1 March. Month -25 lies 25
    // months before January 2021, which is December 2018.
    const std::vector<Case> cases = {
        {2021, -1, 15, 0, 0, 0, "2020-12-15 00:00:00"},  {2021, 12, 15, 0, 0, 0, "2022-01-15 00:00:00"},
        {2021, 2, 0, 0, 0, 0, "2021-02-28 00:00:00"},    {2021, 0, 32, 0, 0, 0, "2021-02-01 00:00:00"},
        {2020, 1, 29, 0, 0, 0, "2020-02-29 00:00:00"},   {2021, 1, 29, 0, 0, 0, "2021-03-01 00:00:00"},
        {2021, 1, 31, 0, 0, 0, "2021-03-03 00:00:00"},   {2020, 1, 31, 0, 0, 0, "2020-03-02 00:00:00"},
        {2021, 11, 31, 23, 59, 60, "2022-01-01 00:00:00"}, {2021, 0, 1, -1, 0, 0, "2020-12-31 23:00:00"},
        {2021, -25, 1, 0, 0, 0, "2018-12-01 00:00:00"},  {1900, 1, 29, 0, 0, 0, "1900-03-01 00:00:00"},
    };
    for (const auto& c : cases) {
        const CivilDateTime date(c.y, c.m, c.d, c.h, c.min, c.s);
        EXPECT_EQ(date.format("%F %T"), c.expected) << c.y << " " << c.m << " " << c.d;
    }
}

TEST(CivilDateTime, WeekdaysAndMonthLengths) {
    // Weekdays count from Sunday as 0, so Thursday 1 January 1970 gives 4.
    EXPECT_EQ(CivilDateTime(1970, 0, 1).weekday(), 4);
    EXPECT_EQ(CivilDateTime(2015, 1, 1).weekday(), 0);
    EXPECT_EQ(CivilDateTime(2015, 7, 1).weekday(), 6);
    EXPECT_EQ(CivilDateTime(1969, 11, 31).weekday(), 3);
    EXPECT_EQ(CivilDateTime(2000, 0, 1).weekday(), 6);
    const int lengths2021[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 0; m < 12; ++m) EXPECT_EQ(CivilDateTime::daysInMonth(2021, m), lengths2021[m]) << m;
    EXPECT_EQ(CivilDateTime::daysInMonth(2024, 1), 29);
    EXPECT_EQ(CivilDateTime::daysInMonth(2100, 1), 28);
    EXPECT_EQ(CivilDateTime::daysInMonth(2000, 1), 29);
    EXPECT_EQ(CivilDateTime::daysInMonth(2021, 12), 31); // January 2022
}

TEST(CivilDateTime, FormatCodesAndReplaceableNow) {
    const CivilDateTime date(2021, 2, 5, 7, 8, 9);
    EXPECT_EQ(date.format("%d/%b/%Y"), "05/Mar/2021");
    EXPECT_EQ(date.format("%F %T"), "2021-03-05 07:08:09");
    // An unknown code is copied with its percent sign, while %% gives a single one.
    EXPECT_EQ(date.format("100%% %q"), "100% %q");
    {
        const auto fixedNow = testsupport::ScopedHook::viaSetter(&CivilDateTime::setNowSource,
                                                                 [] { return CivilDateTime(2030, 5, 6, 12); });
        // The omitted minute and second come out as 0.
        EXPECT_EQ(CivilDateTime::now().format("%F %T"), "2030-06-06 12:00:00");
    }
    EXPECT_GE(CivilDateTime::now().year(), 2024);
}

} // namespace
