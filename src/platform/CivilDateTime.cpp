/*
 * Turns date parts into a count of days since 1970-01-01 and back, which is how out-of-range parts
 * roll over. The constructor carries months into years and seconds into days, then reads the final
 * date off the day count. Weekdays and month lengths come from the same count. The replaceable
 * clock behind now() is shared by all threads under a mutex.
 */
#include "platform/CivilDateTime.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace platform {

namespace {

// Rounds down where plain division rounds towards zero: -1 by 12 gives -1, not 0, so negative
// parts borrow from the larger unit.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date (month 1–12).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years run from March here, so a leap day comes last and shifts no later month.
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 April (153 + 2) / 5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Leap days come off before dividing by 365; otherwise the last day of an era, 146096, would
    // give year 400 instead of 399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

std::mutex nowMutex;
std::function<CivilDateTime()> nowSource;

} // namespace

CivilDateTime::CivilDateTime(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hours,
                             std::int64_t minutes, std::int64_t seconds) {
    // The year must take its carry before month is reduced: month -1 becomes month 11 of the year
    // before.
    year += floorDiv(month, 12);
    month -= floorDiv(month, 12) * 12;
    const std::int64_t secondsOfDays = hours * 3600 + minutes * 60 + seconds;
    // Hour -1 carries -1 day here and leaves 82800 seconds, 23:00 on the previous day.
    const std::int64_t days = daysFromCivil(year, month + 1, 1) + (day - 1) + floorDiv(secondsOfDays, 86400);
    const std::int64_t rest = secondsOfDays - floorDiv(secondsOfDays, 86400) * 86400;
    std::int64_t y = 0;
    int m = 0, d = 0;
    civilFromDays(days, y, m, d);
    year_ = static_cast<int>(y);
    month_ = m - 1;
    day_ = d;
    hours_ = static_cast<int>(rest / 3600);
    minutes_ = static_cast<int>(rest / 60 % 60);
    seconds_ = static_cast<int>(rest % 60);
}

CivilDateTime CivilDateTime::now() {
    {
        std::lock_guard lock(nowMutex);
        // The source runs with the mutex held, so it must not call now() or setNowSource itself.
        if (nowSource) return nowSource();
    }
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return CivilDateTime(local.tm_year + 1900, local.tm_mon, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec);
}

void CivilDateTime::setNowSource(std::function<CivilDateTime()> source) {
    std::lock_guard lock(nowMutex);
    nowSource = std::move(source);
}

int CivilDateTime::weekday() const {
    const std::int64_t days = daysFromCivil(year_, month_ + 1, day_);
    return static_cast<int>(days - floorDiv(days + 4, 7) * 7 + 4); // 1970-01-01 was a Thursday
}

int CivilDateTime::daysInMonth(std::int64_t year, int month) {
    const CivilDateTime first(year, month, 1);
    // Month 11 gives 12 here, which the constructor rolls into January of the next year.
    const CivilDateTime next(year, month + 1, 1);
    return static_cast<int>(daysFromCivil(next.year_, next.month_ + 1, 1) - daysFromCivil(first.year_, first.month_ + 1, 1));
}

std::string CivilDateTime::format(std::string_view pattern) const {
    std::string out;
    char buf[32];
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A lone % at the end of the pattern is copied as it is.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        switch (pattern[++i]) {
        case 'd': std::snprintf(buf, sizeof buf, "%02d", day_); out += buf; break;
        case 'b': out += MONTHS_SHORT[static_cast<std::size_t>(month_)]; break;
        case 'Y': out += std::to_string(year_); break;
        case 'F': std::snprintf(buf, sizeof buf, "%d-%02d-%02d", year_, month_ + 1, day_); out += buf; break;
        case 'T': std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours_, minutes_, seconds_); out += buf; break;
        case '%': out += '%'; break;
        default: out += '%'; out += pattern[i]; break;
        }
    }
    return out;
}

} // namespace platform
