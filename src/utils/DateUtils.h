#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace utils {

// An instant: milliseconds since 1970-01-01 00:00 UTC, possibly with a fraction. Its calendar fields are always read
// in UTC, so a date reads and prints the same in every time zone and across summer-time changes.
struct Date {
    double time = 0;

    double getTime() const { return time; }
    auto operator<=>(const Date&) const = default;
};

// The web service's timestamps.
class DateUtils {
public:
    static Date dateFromUnix(double seconds);
    // "YYYY-MM-DDTHH:MM:SS", then ".mmm" when the milliseconds are not 0, then "Z". Throws for a time outside
    // ±8.64e15 ms or not finite.
    static std::string toRFC3339(Date date);
    // Reads date and time split at "T" (else a blank); "Z" or an offset "+hh:mm"/"-hh:mm" is taken off; the last
    // time field is the seconds. A text that does not split in two goes to the short reader ("YYYY-MM-DD HH:MM:SS",
    // "YYYY-MM-DD" or "HH:MM:SS"), which throws "Invalid date format : <text>" for anything else.
    static Date parseRFC3339(std::string_view text);
};

} // namespace utils
