/*
 * Converts between the HTML subset and plain text with formatted runs, whose begin and end are
 * byte offsets into that text. For reading, Parser walks the markup once: an open tag saves the
 * current format and then changes it, a close tag restores the saved one, and text in between is
 * appended under whatever format is current. For writing, the text is cut at its line breaks, and
 * span wraps the part of each run inside a paragraph in tags for its differences from the base
 * format. The two directions must agree on when a paragraph implies a newline, so the newline
 * rules in Parser and the break rules in write belong together.
 */
#include "platform/HtmlText.h"

#include "platform/Utf16.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace platform::html {

namespace {

// Tag and attribute names pass through here before they are compared, so "<B>" and "<b>" are the
// same tag. The lambda takes unsigned char because tolower is undefined for negative values, which
// UTF-8 bytes are where char is signed.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// name="value", name='value' or name=value.
std::map<std::string, std::string> attributes(std::string_view s) {
    // Keys are lower-cased names. When a name is repeated, the later value overwrites the earlier
    // one.
    std::map<std::string, std::string> out;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
    };
    while (true) {
        skipSpace();
        const size_t nameStart = i;
        while (i < s.size() && s[i] != '=' && s[i] != '/' && !std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        // An empty name means the end of the input or a stray '=' or '/', such as the slash in
        // "<br />". Skipping that one character guarantees progress; without it the loop would
        // never end.
        if (i == nameStart) {
            if (i >= s.size())
                return out;
            ++i;
            continue;
        }
        const std::string name = lower(s.substr(nameStart, i - nameStart));
        skipSpace();
        // A name without '=' is kept with an empty value, so a lookup can tell it from an absent
        // one.
        if (i >= s.size() || s[i] != '=') {
            out[name] = "";
            continue;
        }
        ++i;
        skipSpace();
        std::string value;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            const char quote = s[i++];
            // With no closing quote the value takes the rest of the tag.
            const size_t close = s.find(quote, i);
            value = s.substr(i, close == std::string_view::npos ? std::string_view::npos : close - i);
            i = close == std::string_view::npos ? s.size() : close + 1;
        } else {
            // An unquoted value ends only at white space, so the slash in href=a/b stays part of
            // it.
            const size_t start = i;
            while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
                ++i;
            value = s.substr(start, i - start);
        }
        out[name] = value;
    }
}

// Accepts "#RRGGBB", "0xRRGGBB" and bare hex digits. The prefixes are removed by hand because
// from_chars does not accept them. The whole string must be digits, and a value beyond 32 bits is
// refused; of eight digits only the low 24 bits count, so "#80FF0000" gives 0xFF0000.
std::optional<uint32_t> parseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#')
        v.remove_prefix(1);
    else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
        v.remove_prefix(2);
    uint32_t c = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), c, 16);
    if (ec != std::errc() || end != v.data() + v.size() || v.empty())
        return std::nullopt;
    return c & 0xFFFFFF;
}

// &name; or &#N; / &#xH; at s[i]; the decoded text and the length consumed, or nothing when unknown.
std::optional<std::pair<std::string, size_t>> entity(std::string_view s, size_t i) {
    // Only the next few bytes can hold the end of an entity: a long text of "&" must not be searched to its end
    // at each one.
    const size_t semi = s.substr(0, i + 12).find(';', i);
    // The longest numeric form without leading zeros, "&#x10FFFF;", has its semicolon 9 bytes
    // after the '&', so a limit of 10 admits every valid code point.
    if (semi == std::string_view::npos || semi - i > 10)
        return std::nullopt;
    const std::string_view name = s.substr(i + 1, semi - i - 1);
    static const std::map<std::string_view, std::string_view> named = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    if (auto it = named.find(name); it != named.end())
        return std::make_pair(std::string(it->second), semi - i + 1);
    if (name.size() < 2 || name[0] != '#')
        return std::nullopt;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    // For "&#x41;" the digits are "41", read in base 16 as 65, and the result is "A" with 6 bytes
    // consumed; "&#65;" gives the same letter from 5 bytes.
    const std::string_view digits = name.substr(hex ? 2 : 1);
    uint32_t code = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // Zero, values above 0x10FFFF and the surrogate range are refused, since none of them is a
    // usable character; the caller then keeps the '&' as literal text.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || code == 0 ||
        code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    std::string out;
    utf16::append(out, char32_t(code));
    return std::make_pair(out, semi - i + 1);
}

// Holds the state of one parse. The runs it builds are in order, adjacent and never empty, and
// together cover the whole output text. Use an instance for a single run, which moves the result
// out at the end.
class Parser {
public:
    explicit Parser(const TextFormat& base) : current_(base) {}

    Parsed run(std::string_view s) {
        // The next '>' from i on, searched again only once i has passed it: text full of unclosed '<' stays linear.
        size_t close = s.find('>');
        for (size_t i = 0; i < s.size();) {
            if (close != std::string_view::npos && close < i)
                close = s.find('>', i);
            // Comments are tested before tags, because a comment may contain '>' and would
            // otherwise end at the first one. An unterminated comment swallows the rest of the
            // input.
            if (s.compare(i, 4, "<!--") == 0) {
                const size_t end = s.find("-->", i + 4);
                i = end == std::string_view::npos ? s.size() : end + 3;
            } else if (s[i] == '<' && close != std::string_view::npos) {
                tag(s.substr(i + 1, close - i - 1));
                i = close + 1;
            } else if (s[i] == '&' && entity(s, i)) {
                // Decoded characters go straight to the output and are not scanned again, so
                // "&lt;b>" yields the text "<b>" and not a tag.
                const auto [decoded, length] = *entity(s, i);
                text(decoded);
                i += length;
            } else {
                // Also reached by a '<' with no '>' after it and by an '&' that starts no known
                // entity. Starting the search at i + 1 takes that character as text and keeps the
                // loop moving.
                size_t end = i + 1;
                while (end < s.size() && s[end] != '<' && s[end] != '&')
                    ++end;
                text(s.substr(i, end - i));
                i = end;
            }
        }
        return std::move(out_);
    }

private:
    void text(std::string_view t) {
        if (t.empty())
            return;
        // The newline after a closed paragraph is held back until something follows: "<p>a</p>"
        // gives "a", while "<p>a</p>b" gives "a\nb". Empty text returns earlier so that it does
        // not use up the pending newline.
        if (paragraphEnded_) {
            paragraphEnded_ = false;
            append("\n");
        }
        append(t);
    }

    void append(std::string_view t) {
        const size_t begin = out_.text.size();
        out_.text += t;
        // Extends the last run when the format is unchanged, so text arriving in pieces, as around
        // an entity, still makes one run.
        if (!out_.runs.empty() && out_.runs.back().format == current_ && out_.runs.back().end == begin)
            out_.runs.back().end = out_.text.size();
        else
            out_.runs.push_back({begin, out_.text.size(), current_});
    }

    void tag(std::string_view body) {
        const bool closing = !body.empty() && body[0] == '/';
        if (closing)
            body.remove_prefix(1);
        size_t nameEnd = 0;
        while (nameEnd < body.size() && std::isalnum(static_cast<unsigned char>(body[nameEnd])))
            ++nameEnd;
        const std::string name = lower(body.substr(0, nameEnd));
        if (closing) {
            close(name);
            return;
        }
        const auto attrs = attributes(body.substr(nameEnd));
        auto attr = [&](const char* key) -> const std::string* {
            auto it = attrs.find(key);
            return it == attrs.end() ? nullptr : &it->second;
        };
        if (name == "br") {
            text("\n");
            return;
        }
        if (name == "p") {
            // A paragraph starts on a line of its own.
            if (paragraphEnded_ || (!out_.text.empty() && out_.text.back() != '\n')) {
                // The pending newline is written here, even if the new paragraph turns out empty:
                // "<p>a</p><p></p>" gives "a\n". It goes in before open and the align change, so
                // it carries the surrounding format.
                paragraphEnded_ = false;
                append("\n");
            }
            open(name);
            if (const std::string* a = attr("align"))
                current_.align = lower(*a);
        } else if (name == "b" || name == "i" || name == "u") {
            open(name);
            (name == "b" ? current_.bold : name == "i" ? current_.italic : current_.underline) = true;
        } else if (name == "font") {
            open(name);
            if (const std::string* c = attr("color"); c && parseColor(*c))
                current_.color = parseColor(*c);
            if (const std::string* f = attr("face"); f && !f->empty())
                current_.font = *f;
            if (const std::string* size = attr("size"))
                fontSize(*size);
        } else if (name == "a") {
            open(name);
            if (const std::string* href = attr("href"))
                current_.url = *href;
            if (const std::string* target = attr("target"))
                current_.target = *target;
        }
    }

    void fontSize(std::string_view v) {
        const bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
        double n = 0;
        // from_chars reads a leading '-' but not a '+', so only the plus is stepped over. Text
        // after the number is ignored: "12px" reads as 12.
        const char* start = v.data() + (relative && v[0] == '+' ? 1 : 0);
        const auto [end, ec] = std::from_chars(start, v.data() + v.size(), n);
        // from_chars also accepts "inf" and "nan", which must not become a font size.
        if (ec != std::errc() || !std::isfinite(n))
            return;
        // "+2" on a size of 14 gives 16, and on an unset size 12 + 2 = 14. The result never drops
        // below 0.
        current_.size = std::max(0.0, relative ? current_.size.value_or(12) + n : n);
    }

    // Must run before the tag changes current_, since the saved copy is what close brings back.
    void open(const std::string& name) { stack_.push_back({name, current_}); }

    // Restores the format from before the matching open tag; a close tag with no open one is ignored.
    void close(const std::string& name) {
        for (size_t k = stack_.size(); k-- > 0;) {
            if (stack_[k].first == name) {
                current_ = stack_[k].second;
                // Drops the matched entry and those opened inside it, so in "<b><i>x</b>y" the y
                // is neither bold nor italic through these tags, and a later "</i>" finds nothing
                // to close.
                stack_.resize(k);
                if (name == "p")
                    paragraphEnded_ = true;
                return;
            }
        }
    }

    TextFormat current_;
    std::vector<std::pair<std::string, TextFormat>> stack_;
    bool paragraphEnded_ = false;
    Parsed out_;
};

// The quote is escaped too because span places these strings inside double-quoted attributes.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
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

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// One formatted piece of text with the tags its differences from base need.
std::string span(std::string_view text, const TextFormat& f, const TextFormat& base) {
    std::string open, close;
    auto wrap = [&](const std::string& tag, const std::string& attrs) {
        // Opening tags are appended and closing tags prepended, which keeps the nesting right:
        // bold and italic "x" becomes "<b><i>x</i></b>".
        open += "<" + tag + attrs + ">";
        close = "</" + tag + ">" + close;
    };
    std::string font;
    if (f.font && f.font != base.font)
        font += " face=\"" + escape(*f.font) + "\"";
    if (f.size && f.size != base.size)
        font += " size=\"" + number(*f.size) + "\"";
    if (f.color && f.color != base.color) {
        char buf[16];
        // Padded to six digits, so blue 0x0000FF is written as "#0000FF".
        std::snprintf(buf, sizeof buf, "#%06X", *f.color);
        font += std::string(" color=\"") + buf + "\"";
    }
    if (!font.empty())
        wrap("font", font);
    if (f.url && !f.url->empty() && f.url != base.url)
        wrap("a", " href=\"" + escape(*f.url) + "\"" +
                      (f.target && !f.target->empty() ? " target=\"" + escape(*f.target) + "\"" : ""));
    if (f.bold.value_or(false) && !base.bold.value_or(false))
        wrap("b", "");
    if (f.italic.value_or(false) && !base.italic.value_or(false))
        wrap("i", "");
    if (f.underline.value_or(false) && !base.underline.value_or(false))
        wrap("u", "");
    return open + escape(text) + close;
}

} // namespace

Parsed parse(std::string_view markup, const TextFormat& base) { return Parser(base).run(markup); }

std::string write(const std::string& text, const std::vector<TextRun>& runs, const TextFormat& base) {
    // Paragraph by paragraph: aligned ones as <p align>, the others separated by <br>.
    std::string out;
    bool previousAligned = false;
    bool previousEmpty = false;
    for (size_t begin = 0;;) {
        size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string::npos)
            end = text.size();
        // The format at the start of a paragraph decides the alignment for all of it.
        const std::string align = runs::at(runs, begin, base).align.value_or("left");
        const bool aligned = align != "left" && align != "start";
        std::string body;
        // Runs are clipped to the paragraph, so line break characters never reach span; tags
        // express them instead.
        for (const TextRun& r : runs)
            if (r.end > begin && r.begin < end)
                body += span(std::string_view(text).substr(std::max(r.begin, begin),
                                                           std::min(r.end, end) - std::max(r.begin, begin)),
                             r.format, base);
        // A paragraph mark starts a new line only after text, so an empty plain paragraph before it needs its
        // own break.
        if (begin > 0 && !previousAligned && (!aligned || previousEmpty))
            out += "<br>";
        // Text ending in a line break gets one more round with an empty paragraph, so "a\n"
        // becomes "a<br>".
        const bool last = end >= text.size();
        if (aligned)
            out += "<p align=\"" + align + "\">" + body + "</p>";
        else if (previousAligned && last && body.empty())
            out += "<p></p>"; // the empty last line after an aligned paragraph
        else
            out += body;
        // No <br> follows an aligned paragraph, as its </p> already makes the parser start a new
        // line.
        previousAligned = aligned;
        previousEmpty = end == begin;
        if (last)
            break;
        // "\r\n" counts as one break, a lone '\r' or '\n' as one each.
        begin = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return out;
}

} // namespace platform::html
