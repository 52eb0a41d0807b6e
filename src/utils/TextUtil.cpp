/*
 * Measures text fields and adapts them to a given space by centring them, shortening their text
 * with "..." or lowering the font size in steps of 0.5. Measuring is done by setting text or
 * formats on a real field and reading its layout back. Some methods therefore change the field
 * they are given, while fittingSize works on a field of its own.
 */
#include "utils/TextUtil.h"

#include "platform/TextField.h"
#include "platform/TextFormat.h"
#include "utils/TextScan.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace utils {

int TextUtil::calculateHeight(const platform::TextField& field) {
    double sum = 4;
    double leadingBefore = 0;
    for (int i = 0; i < field.numLines(); ++i) {
        const auto m = field.getLineMetrics(i);
        // A line's leading is added only once another line follows. Two lines of ascent 12,
        // descent 3 and leading 2, with a default leading of 2, give 4 + 15 + 17 + 2 = 38.
        sum += m.ascent + m.descent + leadingBefore;
        leadingBefore = m.leading;
    }
    sum += field.defaultTextFormat().leading.value_or(0);
    // Rounds halves up: 20.5 becomes 21.
    return static_cast<int>(std::floor(sum + 0.5));
}

double TextUtil::calculateWidth(const platform::TextField& field) {
    return field.getLineMetrics(0).width;
}

void TextUtil::verticalCenterTextInput(platform::TextField& field, double containerHeight, double offset,
                                       bool singleLetter, int lineCount) {
    // Sample text for measuring one line, where "j" brings in a descender. It stays in the field,
    // so the caller sets the real text afterwards.
    field.setText(singleLetter ? "W" : "Wj");
    field.setHeight(calculateHeight(field) * lineCount);
    field.setY((containerHeight - field.height()) * 0.5 - offset);
}

void TextUtil::verticalCenter(platform::DisplayObject& object, double containerHeight, double offset) {
    object.setY((containerHeight - object.height()) * 0.5 - offset);
}

bool TextUtil::cutAndSet(platform::TextField& field, std::string_view text, int lineCount) {
    const bool wordWrap = field.wordWrap();
    // Line offsets are needed, so wrapping is on while measuring; the field's own setting returns
    // at the end.
    field.setWordWrap(true);
    field.setText(text);
    const int start = field.getLineOffset(lineCount - 1);
    bool cut = false;
    // With fewer lines than allowed there is no last line to examine: the text fits.
    if (start >= 0) {
        // Line offsets count UTF-16 units while text is UTF-8, so the offset is turned into bytes
        // before cutting.
        std::string rest(text.substr(text::prefixOfUtf16Units(text, start)));
        // Without spaces and hyphens the rest offers no break between words, so its first line
        // fills up as far as the width allows.
        std::replace_if(rest.begin(), rest.end(), [](char c) { return c == ' ' || c == '-'; }, 'i');
        field.setText(rest);
        const int breakAt = field.getLineOffset(1);
        cut = breakAt != -1;
        if (cut) {
            // Gives up two units of the last line for the dots: start 40 and breakAt 12 keep 50
            // units. The lower bound of 0 covers a very narrow field.
            const long keep = long(start) + breakAt - 2;
            field.setText(std::string(text.substr(0, text::prefixOfUtf16Units(text, std::max(keep, 0L)))) + "...");
        }
    }
    // The field still holds the altered rest, so the full text is set again.
    if (!cut) field.setText(text);
    field.setWordWrap(wordWrap);
    return cut;
}

bool TextUtil::wrapsBetweenWords(const platform::TextField& field) {
    for (int i = 1; i < field.numLines(); ++i) {
        const std::string before = field.getLineText(i - 1);
        const std::string line = field.getLineText(i);
        const bool afterBreak = !before.empty() && (before.back() == ' ' || before.back() == '-' ||
                                                    before.back() == '\n' || before.back() == '\r');
        // A break is fine after a space, hyphen or line end, or before a space; anything else
        // means a word was split.
        if (!afterBreak && !(!line.empty() && line.front() == ' ')) return false;
    }
    return true;
}

bool TextUtil::shrinkToFit(platform::TextField& field, double minSize, double maxHeight) {
    // A maxHeight of 0 or less switches the height test off.
    const auto fits = [&] { return wrapsBetweenWords(field) && (maxHeight <= 0 || calculateHeight(field) <= maxHeight); };
    auto format = field.defaultTextFormat();
    double size = format.size.value_or(12);
    while (!fits()) {
        // Stops before going under minSize: from 12 with a minimum of 11 it tries 11.5 and 11,
        // then gives up. The field keeps the last size tried.
        if (size - 0.5 < minSize) return false;
        size -= 0.5;
        format.size = size;
        field.setDefaultTextFormat(format);
    }
    return true;
}

double TextUtil::fittingSize(const platform::TextFormat& format, const std::vector<std::string>& texts, double width,
                             double minSize) {
    auto field = platform::TextField::create();
    field->setMultiline(false);
    auto sized = format;
    double size = format.size.value_or(12);
    for (;; size -= 0.5) {
        sized.size = size;
        field->setDefaultTextFormat(sized);
        const bool fits = std::all_of(texts.begin(), texts.end(), [&](const std::string& text) {
            field->setText(text);
            return field->textWidth() + 4 <= width;
        });
        // The size returned at the lower end may still be too wide for some text. An empty list
        // fits at once and gives the starting size.
        if (fits || size - 0.5 < minSize) return size;
    }
}

} // namespace utils
