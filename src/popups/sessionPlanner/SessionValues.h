#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace popups::sessionPlanner {

// The stored form of a session's "N/A" and duration values against what the user sees. Files and the model hold
// the English texts, so a session reads the same in every language; views translate for display.
class SessionValues {
public:
    static constexpr std::string_view NOT_AVAILABLE = "N/A";
    static constexpr std::string_view NOT_AVAILABLE_KEY = "9965";

    struct DurationRow {
        int minutes; // -1 for "N/A"
        std::string_view text;
        std::optional<std::string_view> key;
    };
    static const std::array<DurationRow, 12>& durationRows();

    // "N/A" and the duration rows in the current language; any other value as stored.
    static std::string toDisplay(std::string_view stored);
    // The current language's "N/A" or duration text back to its stored form; any other value unchanged.
    static std::string toStored(std::string_view shown);
};

} // namespace popups::sessionPlanner
