/*
 * Small text helpers for random strings, placeholder replacement, markup escaping and
 * upper-casing, each building a new string and leaving its input alone.
 */
#include "utils/StringUtil.h"

#include "utils/Random.h"
#include "platform/Utf16.h"
#include "utils/TextScan.h"

#include <glib.h>

#include <cctype>

namespace utils {

std::string StringUtil::generateRandomString(int length, bool upperCase) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        // randomUnit stays below 1, so with 36 characters the index runs from 0 to 35.
        const char c = CHARSET[size_t(randomUnit() * double(CHARSET.size()))];
        out += upperCase ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    }
    return out;
}

std::string StringUtil::findAndReplaceValue(std::string_view text, std::string_view value,
                                            std::string_view placeholder) {
    std::string out;
    if (placeholder.empty()) {
        text::forEachChar(text, [&](std::string_view ch) {
            // Each ch points into text, so an equal address marks the first character. "abc" with
            // the value "-" becomes "a-b-c".
            if (ch.data() != text.data()) out += value;
            out += ch;
        });
        return out;
    }
    for (size_t pos = 0;;) {
        const size_t hit = text.find(placeholder, pos);
        // Without a further hit, hit is npos and the count exceeds what is left, so substr takes
        // the whole rest.
        out += text.substr(pos, hit - pos);
        if (hit == std::string_view::npos) return out;
        out += value;
        // Goes on behind the placeholder in the source text, so a value that itself contains the
        // placeholder cannot cause an endless loop.
        pos = hit + placeholder.size();
    }
}

std::string StringUtil::escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // A single pass over the input: the "&" of an entity just written is not escaped again.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string StringUtil::upperCase(std::string_view text) {
    const std::string valid = platform::utf16::valid(text);
    std::string out;
    for (size_t i = 0; i < valid.size();) {
        size_t length = 1;
        const char32_t c = platform::utf16::decode(valid, i, length);
        platform::utf16::append(out, static_cast<char32_t>(g_unichar_toupper(static_cast<gunichar>(c))));
        i += length;
    }
    return out;
}

} // namespace utils
