#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// A local calendar date and time with no time zone: year, month from 0, day, hours, minutes, seconds. Parts out
// of range roll over in calendar order when built (month 12 is January of the next year, day 0 the last day of
// the month before), by plain arithmetic, so no clock change can move a date. Gregorian calendar throughout.
class CivilDateTime {
public:
    // The one English table of month abbreviations; never the user's locale.
    static constexpr std::array<const char*, 12> MONTHS_SHORT{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

    CivilDateTime() : CivilDateTime(1970, 0, 1) {}
    CivilDateTime(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hours = 0,
                  std::int64_t minutes = 0, std::int64_t seconds = 0);

    // The local clock's date and time, or what a test put in its place.
    static CivilDateTime now();
    // An empty function restores the local clock.
    static void setNowSource(std::function<CivilDateTime()> source);

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }
    int hours() const { return hours_; }
    int minutes() const { return minutes_; }
    int seconds() const { return seconds_; }
    // Sunday 0.
    int weekday() const;
    static int daysInMonth(std::int64_t year, int month);

    // %d (two-digit day), %b (English abbreviation), %Y (full year), %F (%Y-%m-%d), %T (%H:%M:%S), %%; any
    // other character is copied.
    std::string format(std::string_view pattern) const;

    bool operator==(const CivilDateTime&) const = default;

private:
    int year_ = 1970, month_ = 0, day_ = 1, hours_ = 0, minutes_ = 0, seconds_ = 0;
};

} // namespace platform
