/*
 * Translates session values between the stored English text and the text on screen, using one
 * table of duration rows built on first use. Both directions walk that table and compare whole
 * strings, so only exact matches are converted. Text that matches nothing passes through
 * unchanged, which lets callers hand in free values without checking them first.
 */
#include "popups/sessionPlanner/SessionValues.h"

#include "language/LanguageManager.h"
#include "utils/SessionDurations.h"

#include <algorithm>
#include <cctype>

namespace popups::sessionPlanner {

namespace {

using language::LanguageManager;

// The tables here and utils::kSessionDurations are joined by index, so they must keep the same
// order and length: index 3 pairs 60 minutes with key "10009".
constexpr std::array<int, 12> kMinutes{-1, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180};
constexpr std::array<std::string_view, 12> kKeys{"",      "10007", "10008", "10009", "10010", "10011",
                                                 "10012", "10013", "10014", "10015", "10016", "10017"};

std::array<SessionValues::DurationRow, 12> makeRows() {
    std::array<SessionValues::DurationRow, 12> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = {kMinutes[i], utils::kSessionDurations[i],
                   kKeys[i].empty() ? std::nullopt : std::optional<std::string_view>(kKeys[i])};
    }
    return rows;
}

std::string translated(std::string_view text, std::optional<std::string_view> key) {
    return LanguageManager::t(std::string(text), key);
}

} // namespace

const std::array<SessionValues::DurationRow, 12>& SessionValues::durationRows() {
    static const auto rows = makeRows();
    return rows;
}

std::string SessionValues::toDisplay(std::string_view stored) {
    if (stored == NOT_AVAILABLE) return translated(NOT_AVAILABLE, NOT_AVAILABLE_KEY);
    // Rows without a key are skipped, as there is no translation to ask for.
    for (const auto& row : durationRows())
        if (row.key && row.text == stored) return translated(row.text, row.key);
    return std::string(stored);
}

std::string SessionValues::toStored(std::string_view shown) {
    // Stored values and plain numbers (hours, minutes) need no look-up of the translations.
    for (const auto& row : durationRows())
        if (row.text == shown) return std::string(shown);
    // Empty input passes this test too and comes back empty. The unsigned char parameter matters:
    // std::isdigit is undefined for negative values, which bytes of UTF-8 text can give as plain
    // char.
    if (std::all_of(shown.begin(), shown.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::string(shown);
    if (shown == translated(NOT_AVAILABLE, NOT_AVAILABLE_KEY))
        return std::string(NOT_AVAILABLE);
    // Compares against the language in force now, so text shown before a language switch may no
    // longer be recognised and would be returned as it stands.
    for (const auto& row : durationRows())
        if (row.key && shown == translated(row.text, row.key)) return std::string(row.text);
    return std::string(shown);
}

} // namespace popups::sessionPlanner
