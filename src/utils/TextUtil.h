#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class DisplayObject;
class TextField;
struct TextFormat;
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
    // True when every wrapped line ends between words (after a space, a hyphen or a line break).
    static bool wrapsBetweenWords(const platform::TextField& field);
    // Shrinks the field's font in half-pixel steps, no lower than minSize, until its text wraps only between words
    // and (maxHeight > 0) its lines fit maxHeight; true when that size was found. A fitting text keeps its size.
    static bool shrinkToFit(platform::TextField& field, double minSize, double maxHeight = 0);
    // The largest font size, from the format's own down to minSize, at which every one of the texts stays on one
    // line within width (the 4-px gutter included).
    static double fittingSize(const platform::TextFormat& format, const std::vector<std::string>& texts,
                              double width, double minSize);
};

} // namespace utils
