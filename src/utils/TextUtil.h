#pragma once

#include <string_view>

namespace platform {
class DisplayObject;
class TextField;
} // namespace platform

namespace utils {

// Measuring and fitting the text of text fields.
class TextUtil {
public:
    // Ascent and descent of every line, the leading of every line but the last, a 4-px gutter and the default
    // format's leading, rounded half up.
    static int calculateHeight(const platform::TextField& field);
    // The first line's width.
    static double calculateWidth(const platform::TextField& field);
    // Sizes the field for lineCount lines of "Wj" ("W" for a single letter) and centres it in the height.
    static void verticalCenterTextInput(platform::TextField& field, double containerHeight, double offset = 0,
                                        bool singleLetter = false, int lineCount = 1);
    static void verticalCenter(platform::DisplayObject& object, double containerHeight, double offset = 0);
    // Sets the text cut to lineCount wrapped lines and ended with "..." (the last line is cut as if it had no
    // break opportunities); true when it was cut. The word-wrap setting is kept.
    static bool cutAndSet(platform::TextField& field, std::string_view text, int lineCount = 1);
};

} // namespace utils
