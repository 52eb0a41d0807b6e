#pragma once

#include <string>
#include <string_view>

namespace utils {

class StringUtil {
public:
    static constexpr std::string_view CHARSET = "0123456789abcdefghijklmnopqrstuvwxyz";

    // length characters drawn uniformly from CHARSET, upper-cased when asked.
    static std::string generateRandomString(int length = 16, bool upperCase = false);
    // Every placeholder replaced by the value (not searched again); an empty placeholder puts the value between
    // every two characters.
    static std::string findAndReplaceValue(std::string_view text, std::string_view value,
                                           std::string_view placeholder = "{value}");
    // & < > " escaped: the one escape for data put into markup.
    static std::string escapeHtml(std::string_view text);
    // Each character to its upper-case form, one for one (beyond ASCII too), so "ß" stays one character.
    static std::string upperCase(std::string_view text);
};

} // namespace utils
