#pragma once

#include <array>
#include <string_view>

namespace utils {

// The session lengths a session file may hold, in their stored English form, "N/A" (none) first. The planner
// offers them, the repair of session files accepts only them.
inline constexpr std::array<std::string_view, 12> kSessionDurations{
    "N/A", "00:30 min", "00:45 min", "1:00 hour", "1:15 hour", "1:30 hour",
    "1:45 hour", "2:00 hour", "2:15 hour", "2:30 hour", "2:45 hour", "3:00 hour"};

} // namespace utils
