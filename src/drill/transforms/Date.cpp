/*
 * Converts between day/month/year texts and local times. fromString splits at the slashes and lets
 * mktime normalise the parts; toString and today's date for new notes both go through format.
 */
#include "drill/transforms/Date.h"

#include "platform/Numbers.h"
#include "types/Split.h"

#include <algorithm>
#include <stdexcept>

namespace drill::transforms {
namespace {

// Matches the exact abbreviation, including case; -1 means unknown.
int monthIndex(std::string_view name) {
    for (std::size_t i = 0; i < Date::months.size(); ++i)
        if (name == Date::months[i]) return static_cast<int>(i);
    return -1;
}

} // namespace

Value Date::fromString(std::string_view text) const {
    const auto pieces = types::splitAt(text, '/');
    // Missing pieces read as empty text, so a short input needs no length checks below.
    const auto piece = [&](std::size_t i) { return i < pieces.size() ? pieces[i] : std::string_view(); };
    std::tm tm{};
    // Years far outside any calendar would overflow the C library's fields.
    const long long year = platform::parseInt(piece(2)).value_or(0);
    tm.tm_year = static_cast<int>(std::clamp(year - 1900, -1000000LL, 1000000LL));
    // "5/Foo/2022" gives month -1 and so becomes 5 December 2021.
    tm.tm_mon = pieces.size() > 1 ? monthIndex(piece(1)) : -1;
    tm.tm_mday = platform::parseInt(piece(0)).value_or(0);
    // Lets mktime work out whether daylight saving applies on that date; 0 would claim standard
    // time and could shift a summer midnight by an hour.
    tm.tm_isdst = -1;
    return LocalDate{std::mktime(&tm)};
}

std::optional<std::string> Date::toString(const Value& value) const {
    const auto* date = std::get_if<LocalDate>(&value);
    if (!date) throw std::runtime_error("Cannot access field or property of null");
    return format(date->time);
}

std::string Date::format(std::time_t time) {
    std::tm tm{};
    localtime_r(&time, &tm);
    return std::to_string(tm.tm_mday) + "/" + months[static_cast<std::size_t>(tm.tm_mon)] + "/" +
           std::to_string(tm.tm_year + 1900);
}

} // namespace drill::transforms
