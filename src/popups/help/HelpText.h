#pragma once

#include <string>

namespace popups::help {

// The text without white space (space, tab, line feed, vertical tab, form feed, carriage return) at either end.
inline std::string trimmed(const std::string& text) {
    constexpr const char* ws = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(ws);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(ws) - first + 1);
}

} // namespace popups::help
