#pragma once

#include <string>
#include <string_view>

namespace utils {

// The rules for texts users type: file names and e-mail addresses.
class Validation {
public:
    // A document extension with its dot (".drl").
    static constexpr int extensionLength = 4;
    // The most UTF-16 units a file name may have.
    static constexpr int fileNameMaxLength = 116;
    // ^ ! " * / : < > ? | ± º and backslash, in this order.
    static constexpr std::string_view denyFileSymbols = "^!\"*/:<>?|\xC2\xB1\xC2\xBA\\";

    // denyFileSymbols as a text-field restrict pattern: the leading ^ excludes the rest, a final backslash
    // escapes the backslash.
    static std::string get_fileNameRestrict();
    // The denied characters separated by single spaces, for messages.
    static std::string get_fileNameRestrictList();

    // True when the whole text, white space around it aside, is an e-mail address.
    static bool validateEmail(std::string_view text);
    // Denied characters become "-", white space goes from both ends, and a name of 116 UTF-16 units or more is cut
    // to at most 116 (never inside a character) and trimmed at the end again.
    static std::string getValidFileName(std::string_view name);
    // "\r\n", then "\n", become one space each.
    static std::string oneLine(std::string_view text);
};

} // namespace utils
