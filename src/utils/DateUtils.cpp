/*
 * Converts between instants in milliseconds and timestamp text with its own integer calendar
 * arithmetic, so the machine's time zone plays no part. Printing floors the time to whole
 * milliseconds and splits it into days, seconds and a remainder. Reading cuts the text into date,
 * time and offset, takes the leading digits of each field and lets out-of-range fields carry over.
 * A text with no time part goes to a strict reader of fixed layouts instead.
 */
#include "utils/DateUtils.h"

#include "types/Split.h"
#include "utils/TextScan.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace utils {
namespace {

constexpr double msPerDay = 86400000.0;
constexpr double maxTime = 8.64e15;
// Field values beyond this are clamped so that the arithmetic below stays exact.
constexpr int64_t fieldLimit = 1000000000;

// Rounds down where C++ division rounds towards zero: floorDiv(-1, 1000) is -1, not 0. Times
// before 1970 need this to keep their remainders from going negative.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date; month may run outside 1..12 and day outside the month.
double daysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Months outside 1..12 are carried into the year first: month 13 of 2023 becomes month 1 of
    // 2024, and month 0 December of the year before.
    year += floorDiv(month - 1, 12);
    month = month - 1 - floorDiv(month - 1, 12) * 12 + 1;
    // Years are counted from March here, so the leap day comes last and the month offsets need no
    // leap-year case.
    year -= month <= 2;
    const int64_t era = floorDiv(year, 400);
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. The day is added outside the
    // calendar formula, so a day past the month's end simply runs on.
    return double(era * 146097 + doe - 719468) + double(day - 1);
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

// The inverse of daysFromCivil, with the same March-based years and 400-year eras of 146097 days.
Civil civilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = floorDiv(days, 146097);
    const int64_t doe = days - era * 146097;
    // Leap days are taken out before the division by 365; otherwise the last days of a span would
    // fall into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March as 0, so 10 and 11 are January and February, which belong to the
    // following calendar year.
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

double utcTime(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second) {
    return ((daysFromCivil(year, month, day) * 24 + double(hour)) * 60 + double(minute)) * 60000 +
           double(second) * 1000;
}

// The leading digits of a piece, with an optional sign; none gives 0.
int64_t leadingInt(std::string_view piece) {
    size_t i = 0;
    const bool negative = !piece.empty() && piece[0] == '-';
    if (!piece.empty() && (piece[0] == '-' || piece[0] == '+')) i = 1;
    int64_t value = 0;
    // The clamp is applied after each digit, so even a very long run of digits cannot overflow.
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i)
        value = std::min(value * 10 + (piece[i] - '0'), fieldLimit);
    return negative ? -value : value;
}

// The leading digits of a piece read as decimal places.
double leadingFraction(std::string_view piece) {
    double value = 0, scale = 0.1;
    for (size_t i = 0; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i, scale /= 10)
        value += (piece[i] - '0') * scale;
    return value;
}

std::string_view piece(const std::vector<std::string_view>& pieces, size_t i) {
    return i < pieces.size() ? pieces[i] : std::string_view();
}

// Indexes s without a bounds check: the caller must know that from + count fits.
bool digitsAt(std::string_view s, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

bool isDateAt(std::string_view s, size_t at) {
    return digitsAt(s, at, 4) && s[at + 4] == '-' && digitsAt(s, at + 5, 2) && s[at + 7] == '-' &&
           digitsAt(s, at + 8, 2);
}

bool isTimeAt(std::string_view s, size_t at) {
    return digitsAt(s, at, 2) && s[at + 2] == ':' && digitsAt(s, at + 3, 2) && s[at + 5] == ':' &&
           digitsAt(s, at + 6, 2);
}

int64_t field(std::string_view s, size_t at, size_t count) {
    return leadingInt(s.substr(at, count));
}

double timeOfDay(std::string_view s, size_t at) {
    return utcTime(1970, 1, 1, field(s, at, 2), field(s, at + 3, 2), field(s, at + 6, 2));
}

// "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DD" or "HH:MM:SS".
Date readShortDate(std::string_view text) {
    // The exact length is tested first because the layout checks index the text directly. They
    // test digits, not ranges, so "2024-02-31" reads as 2 March 2024.
    if (text.size() == 19 && isDateAt(text, 0) && text[10] == ' ' && isTimeAt(text, 11))
        return {daysFromCivil(field(text, 0, 4), field(text, 5, 2), field(text, 8, 2)) * msPerDay +
                timeOfDay(text, 11)};
    if (text.size() == 10 && isDateAt(text, 0))
        return {daysFromCivil(field(text, 0, 4), field(text, 5, 2), field(text, 8, 2)) * msPerDay};
    if (text.size() == 8 && isTimeAt(text, 0)) return {timeOfDay(text, 0)};
    throw std::runtime_error("Invalid date format : " + std::string(text));
}

} // namespace

Date DateUtils::dateFromUnix(double seconds) {
    return {seconds * 1000};
}

std::string DateUtils::toRFC3339(Date date) {
    // The negated comparison also catches NaN, for which a plain "greater than" test would be
    // false.
    if (!(std::abs(date.time) <= maxTime)) throw std::invalid_argument("Invalid date");
    // With flooring, -1 ms becomes second -1 and millisecond 999, printed as
    // 1969-12-31T23:59:59.999Z.
    const auto ms = static_cast<int64_t>(std::floor(date.time));
    const int64_t secs = floorDiv(ms, 1000);
    const int64_t days = floorDiv(secs, 86400);
    const int64_t secOfDay = secs - days * 86400;
    const Civil c = civilFromDays(days);
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%lld-%02d-%02dT%02d:%02d:%02d", static_cast<long long>(c.year), c.month,
                          c.day, int(secOfDay / 3600), int(secOfDay / 60 % 60), int(secOfDay % 60));
    if (const int64_t f = ms - secs * 1000; f != 0) n += std::snprintf(buf + n, sizeof buf - n, ".%03d", int(f));
    return std::string(buf, size_t(n)) + "Z";
}

Date DateUtils::parseRFC3339(std::string_view text) {
    std::string s(text::trim(text));
    // Upper-casing lets a lower-case "t" or "z" match below. The pieces are views into s, so s
    // must stay unchanged from here on.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    const auto parts = types::splitAt(s, s.find('T') != std::string::npos ? 'T' : ' ');
    if (parts.size() < 2) return readShortDate(text);

    const auto date = types::splitAt(parts[0], '-');
    std::string_view timePart = parts[1];
    std::string_view zone;
    int sign = 0;
    if (timePart.ends_with('Z')) {
        timePart.remove_suffix(1);
    } else {
        // The dashes of the date are already split off in parts[0], so a "-" found here starts an
        // offset.
        size_t cut = timePart.find('+');
        sign = 1;
        if (cut == std::string_view::npos) {
            cut = timePart.find('-');
            sign = cut == std::string_view::npos ? 0 : -1;
        }
        if (sign != 0) {
            zone = timePart.substr(cut + 1);
            timePart = timePart.substr(0, cut);
        }
    }
    const auto time = types::splitAt(timePart, ':');
    const auto seconds = types::splitAt(time.back(), '.');
    // splitAt returns at least one piece, so back() and end() - 1 are valid even for an empty
    // time.
    const std::vector<std::string_view> hourMinute(time.begin(), time.end() - 1);
    const double fields = utcTime(leadingInt(piece(date, 0)), leadingInt(piece(date, 1)), leadingInt(piece(date, 2)),
                                 leadingInt(piece(hourMinute, 0)), leadingInt(piece(hourMinute, 1)),
                                 leadingInt(piece(seconds, 0)));
    const auto zoneFields = types::splitAt(zone, ':');
    // The offset is subtracted to get UTC: "12:00:00+02:00" has an offset of 120 * 60000 = 7200000
    // ms and gives 10:00. Without an offset the sign is 0, and so is the result.
    const double offset =
        sign * double(leadingInt(piece(zoneFields, 0)) * 60 + leadingInt(piece(zoneFields, 1))) * 60000;
    return {fields + leadingFraction(piece(seconds, 1)) * 1000 - offset};
}

} // namespace utils
