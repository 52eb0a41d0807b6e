/*
 * Keeps styled, optionally editable text in a box and handles its layout, selection, scrolling,
 * input and drawing. The model is UTF-8 text with format runs; caret and anchor are byte offsets
 * into it, while int positions are UTF-16 indices converted by byteOf and indexOf. Changes mark
 * the layout dirty through changed, and laid rebuilds it on the next read. The laid-out text may
 * differ from the model, so displayOf and modelOf translate offsets between the two. User edits
 * pass through userInsert or userDelete, which dispatch events, and meet programmatic edits in
 * replaceBytes.
 */
#include "platform/TextField.h"

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/HtmlText.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/RenderContext.h"
#include "platform/Stage.h"
#include "platform/TextEvent.h"
#include "platform/Utf16.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

namespace {

// Blank margin between the box and its text on each side, hence the 2 * Gutter in the size sums.
constexpr double Gutter = 2;
// Half a blink cycle: the caret is shown this long, then hidden as long.
constexpr double BlinkMs = 530;
constexpr double DoubleClickMs = 500;
constexpr const char* Bullet = "\xE2\x80\xA2";

// Key codes used for editing.
enum Key : uint32_t {
    Backspace = 8, Enter = 13, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46,
    KeyA = 65, KeyC = 67, KeyV = 86, KeyX = 88,
};

double nowMs() { return double(Clock::msSinceStart()); }

// One opener shared by all fields. It can be replaced by an empty function, so callers test it
// before the call.
std::function<void(const std::string&)>& urlOpener() {
    static std::function<void(const std::string&)> open = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    return open;
}

// The restrict syntax: allowed characters and ranges ("a-z"); "^" switches between allowing and excluding what
// follows; "\" makes the next character literal. A leading "^" starts from "everything allowed".
bool restrictAllows(std::string_view spec, char32_t c) {
    // Escapes are resolved first, and the flags remember which characters were literal, so the
    // second loop can tell a plain "^" or "-" from an escaped one.
    std::vector<char32_t> chars;
    std::vector<bool> literal;
    for (size_t i = 0; i < spec.size();) {
        size_t n;
        const bool escaped = spec[i] == '\\' && i + 1 < spec.size();
        if (escaped)
            ++i;
        chars.push_back(utf16::decode(spec, i, n));
        literal.push_back(escaped);
        i += n;
    }
    // With "^0-9" everything starts out allowed, the "^" then flips to excluding, and the range
    // turns 5 off while a stays allowed. Later matches override earlier ones: "a-z^m" first allows
    // m and then excludes it. An empty spec allows nothing.
    bool including = true, allowed = !chars.empty() && chars[0] == '^' && !literal[0];
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == '^' && !literal[i]) {
            including = !including;
            continue;
        }
        char32_t lo = chars[i], hi = chars[i];
        // A range needs an unescaped "-" with a character after it; in "a-" the dash stands for
        // itself.
        if (i + 2 < chars.size() && chars[i + 1] == '-' && !literal[i + 1]) {
            hi = chars[i + 2];
            i += 2;
        }
        if (c >= lo && c <= hi)
            allowed = including;
    }
    return allowed;
}

bool isWordChar(char32_t c) { return c == '_' || g_unichar_isalnum(c); }

// This form of std::equal also compares the lengths, so lists of different sizes are unequal.
bool sameRuns(const std::vector<TextRun>& a, const std::vector<TextRun>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TextRun& x, const TextRun& y) {
        return x.begin == y.begin && x.end == y.end && x.format == y.format;
    });
}

} // namespace

std::shared_ptr<TextField> TextField::create() {
    auto field = makeDisplayObject<TextField>();
    field->init();
    return field;
}

TextField::~TextField() = default;

void TextField::init() {
    addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& e) { onMouseDown(static_cast<MouseEvent&>(e)); });
    addEventListener(MouseEvent::MOUSE_MOVE, [this](Event& e) { onMouseMove(static_cast<MouseEvent&>(e)); });
    // A drag ends on a release over the field or outside it; without the second listener the field
    // would stay in drag mode.
    addEventListener(MouseEvent::MOUSE_UP, [this](Event&) { dragging_ = false; });
    addEventListener(MouseEvent::RELEASE_OUTSIDE, [this](Event&) { dragging_ = false; });
    addEventListener(MouseEvent::CLICK, [this](Event& e) { onClick(static_cast<MouseEvent&>(e)); }, false, -1000);
    addEventListener("focusIn", [this](Event& e) {
        if (e.target() == this)
            onFocus(true);
    });
    addEventListener("focusOut", [this](Event& e) {
        if (e.target() == this)
            onFocus(false);
    });
}

// --- content ---

void TextField::setText(std::string_view text) {
    std::string valid = utf16::valid(text);
    // The same plain text again keeps its lines: fitting searches set a text they already measured.
    if (valid == text_ && (text_.empty() ? runs_.empty()
                                         : runs_.size() == 1 && runs_[0].begin == 0 && runs_[0].end == text_.size() &&
                                               runs_[0].format == defaultFormat_))
        return;
    text_ = std::move(valid);
    runs_.clear();
    if (!text_.empty())
        runs_.push_back({0, text_.size(), defaultFormat_});
    // The selection survives a new text as far as it fits. Clamping alone could leave an offset
    // inside a multi-byte character, such as byte 1 of "é", so the round trip through an index
    // follows.
    anchor_ = std::min(anchor_, text_.size());
    caret_ = std::min(caret_, text_.size());
    anchor_ = byteOf(indexOf(anchor_));
    caret_ = byteOf(indexOf(caret_));
    changed();
}

std::string TextField::htmlText() const { return html::write(text_, runs_, defaultFormat_); }

void TextField::setHtmlText(std::string_view markup) {
    html::Parsed parsed = html::parse(utf16::valid(markup), defaultFormat_);
    text_ = std::move(parsed.text);
    runs_ = std::move(parsed.runs);
    // Unlike setText, this collapses the selection to the caret.
    anchor_ = caret_ = std::min(caret_, text_.size());
    anchor_ = caret_ = byteOf(indexOf(caret_));
    changed();
}

int TextField::length() const { return utf16::length(text_); }

void TextField::setDefaultTextFormat(const TextFormat& format) {
    TextFormat merged = defaultFormat_;
    merged.merge(format);
    // The format goes onto the default, for text set later, and over the runs of the present text.
    // Both are worked out on copies so that an unchanged result can be dropped before anything is
    // marked dirty.
    std::vector<TextRun> runs = runs_;
    runs::apply(runs, 0, text_.size(), format);
    // The same styles again keep the lines: a drawing restyles its text on every change of its shape.
    if (merged == defaultFormat_ && sameRuns(runs, runs_))
        return;
    defaultFormat_ = std::move(merged);
    runs_ = std::move(runs);
    changed();
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    // Two negative bounds mean the whole text, and a negative end alone means one unit: (3, -1)
    // covers 3 to 4.
    if (begin < 0 && end < 0)
        begin = 0, end = length();
    else if (end < 0)
        end = begin + 1;
    std::vector<TextRun> runs = runs_;
    runs::apply(runs, byteOf(std::max(begin, 0)), byteOf(end), format);
    if (sameRuns(runs, runs_))
        return;
    runs_ = std::move(runs);
    changed();
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    // What the text shows where no span set an attribute: the default format, then the field's own defaults.
    const ResolvedFormat field{TextFormat{}};
    TextFormat shown;
    shown.size = field.size;
    shown.color = field.color;
    shown.align = field.align;
    shown.merge(defaultFormat_);
    // An empty field has no runs to examine, so it reports the format that new text would show.
    if (text_.empty())
        return shown;
    if (begin < 0 && end < 0)
        begin = 0, end = length();
    else if (end < 0)
        end = begin + 1;
    return runs::common(runs_, byteOf(std::max(begin, 0)), byteOf(end), shown);
}

void TextField::setTextColor(uint32_t rgb) {
    TextFormat f;
    f.color = rgb;
    setDefaultTextFormat(f);
}

// --- box ---

void TextField::setWidth(double v) {
    // NaN and infinities are ignored, and a negative width becomes 0.
    if (!std::isfinite(v) || v == boxWidth_)
        return;
    boxWidth_ = std::max(v, 0.0);
    changed();
}

void TextField::setHeight(double v) {
    if (!std::isfinite(v) || v == boxHeight_)
        return;
    boxHeight_ = std::max(v, 0.0);
    // Lines depend on the width alone: only an auto-sized field, which sets its own height, lays out again.
    if (autoSize_ != "none") {
        changed();
        return;
    }
    invalidateContent();
    textInputChanged();
}

void TextField::setAutoSize(std::string_view mode) {
    autoSize_ = mode == "left" || mode == "center" || mode == "right" ? std::string(mode) : "none";
    changed();
}

void TextField::setWordWrap(bool v) {
    // Unchanged: the lines stay valid, so a long text is not laid out again.
    if (v == wordWrap_)
        return;
    wordWrap_ = v;
    changed();
}

void TextField::setBorder(bool v) {
    border_ = v;
    invalidateContent();
}

void TextField::setBorderColor(uint32_t rgb) {
    // Only the low 24 bits are kept: 0xFF112233 is stored as 0x112233.
    borderColor_ = rgb & 0xFFFFFF;
    invalidateContent();
}

void TextField::setBackground(bool v) {
    background_ = v;
    invalidateContent();
}

void TextField::setBackgroundColor(uint32_t rgb) {
    backgroundColor_ = rgb & 0xFFFFFF;
    invalidateContent();
}

void TextField::setType(std::string_view type) {
    type_ = type == "input" ? "input" : "dynamic";
    // Unfinished input method text is dropped, as the field may no longer be editable.
    preedit_.clear();
    changed();
}

void TextField::setDisplayAsPassword(bool v) {
    password_ = v;
    changed();
}

// --- measures ---

double TextField::textWidth() const { return laid().textWidth(); }
double TextField::textHeight() const { return laid().textHeight(); }
int TextField::numLines() const { return int(laid().lines().size()); }

LineMetrics TextField::getLineMetrics(int line) const {
    // A bad line number throws here, while the offset, length and text queries below answer -1, 0
    // or an empty string.
    if (line < 0 || line >= numLines())
        throw std::out_of_range("TextField: no line " + std::to_string(line));
    return laid().lines()[line].metrics;
}

int TextField::getLineOffset(int line) const {
    if (line < 0 || line >= numLines())
        return -1;
    // Line bounds are offsets in the displayed text, so they go to a model byte first and then to
    // a UTF-16 index.
    return indexOf(modelOf(laid().lines()[line].begin));
}

int TextField::getLineLength(int line) const {
    if (line < 0 || line >= numLines())
        return 0;
    return indexOf(modelOf(laid().lines()[line].end)) - getLineOffset(line);
}

std::string TextField::getLineText(int line) const {
    if (line < 0 || line >= numLines())
        return {};
    const size_t begin = modelOf(laid().lines()[line].begin), end = modelOf(laid().lines()[line].end);
    return text_.substr(begin, end - begin);
}

int TextField::getLineIndexOfChar(int index) const {
    if (index < 0 || index >= length())
        return -1;
    return laid().lineOf(displayOf(byteOf(index)));
}

std::optional<Rectangle> TextField::getCharBoundaries(int index) const {
    if (index < 0 || index >= length())
        return std::nullopt;
    const TextLayout& l = laid();
    // A character outside the basic plane takes two UTF-16 units; stepping by unitsAt finds the
    // end of the whole character.
    const size_t at = displayOf(byteOf(index)), next = displayOf(byteOf(index + utf16::unitsAt(text_, byteOf(index))));
    const auto& line = l.lines()[l.lineOf(at)];
    // When the following position lies past the line's text, as after a line break, the character
    // gets zero width. The minimum and absolute value below cover right-to-left text, where the
    // next caret position is further left.
    const double x0 = l.caretX(at), x1 = next <= line.textEnd ? l.caretX(next) : x0;
    return Rectangle{std::min(x0, x1) - scrollH_, line.top - scrollTop(), std::abs(x1 - x0),
                     line.metrics.ascent + line.metrics.descent};
}

int TextField::getCharIndexAtPoint(double x, double y) const {
    const auto at = laid().charAt(x + scrollH_, y + scrollTop());
    return at ? indexOf(modelOf(*at)) : -1;
}

Rectangle TextField::caretRect(int index) const {
    const TextLayout& l = laid();
    const size_t at = displayOf(byteOf(std::clamp(index, 0, length())));
    const auto& line = l.lines()[l.lineOf(at)];
    return {l.caretX(at) - scrollH_, line.top - scrollTop(), 1, line.metrics.ascent + line.metrics.descent};
}

std::string TextField::textDirection() const { return laid().direction(); }

// --- scrolling ---

int TextField::scrollV() const { return std::clamp(scrollV_, 1, maxScrollV()); }

void TextField::setScrollV(int line) {
    scrollV_ = std::clamp(line, 1, maxScrollV());
    invalidateContent();
}

// Walks up from the last line to find the first line from which all the rest fit. With ten lines
// of 20 pixels, no leading and a box 64 high, the room is 60, so three lines fit and the result is
// 8.
int TextField::maxScrollV() const {
    const auto& lines = laid().lines();
    double room = boxHeight_ - 2 * Gutter;
    int first = int(lines.size());
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        const auto& m = lines[i].metrics;
        // The last line's leading is left out because no line follows it.
        room -= m.ascent + m.descent + (i + 1 < int(lines.size()) ? m.leading : 0);
        // The last line is accepted even if the box is too low for it, so there is a line to
        // scroll to.
        if (room < 0 && first < int(lines.size()))
            break;
        first = i;
    }
    return std::max(first, 0) + 1;
}

int TextField::bottomScrollV() const {
    const auto& lines = laid().lines();
    const int first = scrollV() - 1;
    // The bottom edge in text coordinates. A line counts when its ascent and descent fit above it,
    // with a tiny tolerance for rounding; the first line shown counts in any case.
    const double bottom = lines[first].top + boxHeight_ - 2 * Gutter;
    int last = first;
    for (int i = first; i < int(lines.size()); ++i)
        if (lines[i].top + lines[i].metrics.ascent + lines[i].metrics.descent <= bottom + 1e-9)
            last = i;
    return last + 1;
}

// Clamped again on reading, since the text or the box may have shrunk after the value was stored.
double TextField::scrollH() const { return std::clamp(scrollH_, 0.0, maxScrollH()); }

void TextField::setScrollH(double px) {
    scrollH_ = std::isfinite(px) ? std::clamp(px, 0.0, maxScrollH()) : 0;
    invalidateContent();
}

double TextField::maxScrollH() const {
    const ResolvedFormat f(defaultFormat_);
    // Text 300 wide without margins in a box of 200 can scroll by 300 + 4 - 200 = 104.
    return std::max(0.0, laid().textWidth() + 2 * Gutter + f.leftMargin + f.rightMargin - boxWidth_);
}

// The distance the text is moved up, chosen so that the first visible line starts at y = Gutter.
double TextField::scrollTop() const { return laid().lines()[scrollV() - 1].top - Gutter; }

// --- selection and programmatic edits ---

int TextField::caretIndex() const { return indexOf(caret_); }
int TextField::selectionBeginIndex() const { return indexOf(std::min(anchor_, caret_)); }
int TextField::selectionEndIndex() const { return indexOf(std::max(anchor_, caret_)); }

void TextField::setSelection(int begin, int end) {
    // begin is the anchor and end the caret, and they are not sorted: a begin after the end
    // selects backwards. Code that needs a range takes the minimum and maximum.
    anchor_ = byteOf(std::max(begin, 0));
    caret_ = byteOf(std::max(end, 0));
    invalidateContent();
    textInputChanged();
}

void TextField::replaceSelectedText(std::string_view text) {
    replaceBytes(std::min(anchor_, caret_), std::max(anchor_, caret_), text);
}

void TextField::replaceText(int begin, int end, std::string_view text) {
    const size_t b = byteOf(std::max(begin, 0)), e = byteOf(std::max(end, 0));
    replaceBytes(std::min(b, e), std::max(b, e), text);
}

// Inserted text takes the format of the character it follows (the first one at the start).
void TextField::replaceBytes(size_t begin, size_t end, std::string_view text) {
    const std::string valid = utf16::valid(text);
    // The format has to be read before the runs change, because begin refers to the old text.
    const TextFormat format = runs::at(runs_, begin > 0 ? begin - 1 : 0, defaultFormat_);
    text_.replace(begin, end - begin, valid);
    // Text and runs must be replaced with the same bounds and length, or the runs would no longer
    // line up with the characters.
    runs::replace(runs_, begin, end, valid.size(), format);
    anchor_ = caret_ = begin + valid.size();
    changed();
}

void TextField::setUrlOpener(std::function<void(const std::string&)> opener) { urlOpener() = std::move(opener); }

// --- user editing ---

bool TextField::userInsert(std::string text, bool restricted) {
    text = utf16::valid(text);
    std::string kept;
    // The selection is about to be replaced, so its length counts as free: with a maximum of 10, a
    // length of 8 and 3 units selected, the room is 10 - (8 - 3) = 5. A maximum of 0 means no
    // limit.
    int room = maxChars_ > 0 ? maxChars_ - (length() - (selectionEndIndex() - selectionBeginIndex())) : INT32_MAX;
    for (size_t i = 0; i < text.size();) {
        size_t n;
        const char32_t c = utf16::decode(text, i, n);
        // The limit counts UTF-16 units, of which characters above U+FFFF take two.
        const int units = c > 0xFFFF ? 2 : 1;
        if (!restricted || !restrict_ || restrictAllows(*restrict_, c)) {
            // The first allowed character that does not fit ends the input, whereas characters
            // ruled out by the restriction are skipped and the rest goes on.
            if (units > room)
                break;
            room -= units;
            kept.append(text, i, n);
        }
        i += n;
    }
    if (kept.empty())
        return false;
    // Dispatched before the text changes, so a listener that cancels it leaves the field as it
    // was. The kept string is inserted, not the event's text, so editing the event has no effect.
    TextEvent input(TextEvent::TEXT_INPUT, true, true, kept);
    if (!dispatchEvent(input))
        return false;
    replaceSelectedText(kept);
    scrollToCaret();
    dispatchEvent(Event(Event::CHANGE, true, false));
    return true;
}

void TextField::userDelete(size_t begin, size_t end) {
    // Backspace at the start or Delete at the end gives an empty range: nothing changes and no
    // event is sent.
    if (begin >= end)
        return;
    replaceBytes(begin, end, "");
    scrollToCaret();
    dispatchEvent(Event(Event::CHANGE, true, false));
}

void TextField::moveCaret(size_t to, bool extend) {
    caret_ = to;
    if (!extend)
        anchor_ = to;
    // The blink cycle restarts, so the caret is visible right after a move.
    caretShown_ = true;
    caretSinceMs_ = nowMs();
    scrollToCaret();
    invalidateContent();
    textInputChanged();
}

void TextField::scrollToCaret() {
    const TextLayout& l = laid();
    const size_t at = displayOf(caret_);
    // Wrapped lines follow the box width, so sideways scrolling applies to unwrapped text alone.
    if (!wordWrap_) {
        const double x = l.caretX(at);
        // The caret is brought just inside the nearer gutter: in a box 100 wide, a caret at x =
        // 150 sets the scroll to 150 - 98 = 52 and so appears at 98.
        if (x - scrollH_ < Gutter)
            scrollH_ = x - Gutter;
        else if (x - scrollH_ > boxWidth_ - Gutter)
            scrollH_ = x - (boxWidth_ - Gutter);
        scrollH_ = std::clamp(scrollH_, 0.0, maxScrollH());
    }
    const int line = l.lineOf(at) + 1;
    if (line < scrollV())
        scrollV_ = line;
    // Moves down line by line until the caret's line is fully visible or the end of the scroll
    // range is reached.
    while (line > bottomScrollV() && scrollV_ < maxScrollV())
        ++scrollV_;
}

void TextField::onTextInput(const std::string& text) {
    std::string printable;
    // Drops control characters. The cast matters: bytes of multi-byte characters are 0x80 and up,
    // and where char is signed they would compare as negative and be lost.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            printable += c;
    preedit_.clear();
    if (editable())
        userInsert(printable);
    invalidateContent();
}

void TextField::onTextEditing(const std::string& preedit, int) {
    if (!editable())
        return;
    // The pre-edit text stays out of text_ and is merged into the displayed text by layOut, which
    // is why the layout must be redone.
    preedit_ = utf16::valid(preedit);
    changed();
}

bool TextField::wantsTextInput() const { return editable(); }

Rectangle TextField::textInputRect() const { return caretRect(caretIndex()); }

std::optional<CursorKind> TextField::cursorHint() const {
    const int at = getCharIndexAtPoint(mouseX(), mouseY());
    // Links come first, so they show a hand even in a field that could be edited or selected.
    if (at >= 0 && !runs::at(runs_, byteOf(at), defaultFormat_).url.value_or("").empty())
        return CursorKind::Hand;
    if (editable() || selectable_)
        return CursorKind::IBeam;
    return std::nullopt;
}

void TextField::keyDownDefault(KeyboardEvent& e) {
    // During a composition the keys belong to the input method. A selectable field that is not
    // editable still gets caret movement and copying.
    if (!preedit_.empty() || !(editable() || selectable_))
        return;
    const TextLayout& l = laid();
    const size_t at = displayOf(caret_);
    const bool hasSelection = anchor_ != caret_;
    const size_t selBegin = std::min(anchor_, caret_), selEnd = std::max(anchor_, caret_);
    // Without Shift, an arrow key collapses a selection to its edge instead of moving on from the
    // caret. Otherwise the layout finds the next position, so the result is mapped back to a model
    // offset.
    auto step = [&](bool forward) {
        if (hasSelection && !e.shiftKey)
            return forward ? selEnd : selBegin;
        return modelOf(forward ? l.nextCursor(at, e.ctrlKey) : l.previousCursor(at, e.ctrlKey));
    };
    const auto& line = l.lines()[l.lineOf(at)];
    switch (e.keyCode) {
    case Left: moveCaret(step(false), e.shiftKey); break;
    case Right: moveCaret(step(true), e.shiftKey); break;
    case Home: moveCaret(e.ctrlKey ? 0 : modelOf(line.begin), e.shiftKey); break;
    case End: moveCaret(e.ctrlKey ? text_.size() : modelOf(line.textEnd), e.shiftKey); break;
    case Up:
    case Down: {
        if (!multiline_)
            break;
        // Up and Down keep the caret's x and look just below the top of the target line. Beyond
        // the first or last line they go to the start or end of the text.
        const int target = l.lineOf(at) + (e.keyCode == Up ? -1 : 1);
        if (target < 0 || target >= int(l.lines().size()))
            moveCaret(e.keyCode == Up ? 0 : text_.size(), e.shiftKey);
        else
            moveCaret(modelOf(l.caretAt(l.caretX(at), l.lines()[target].top + 0.5)), e.shiftKey);
        break;
    }
    case Backspace:
    case Delete:
        // A selection is deleted as it stands; otherwise Backspace removes from the previous
        // position to the caret and Delete from the caret to the next one.
        if (editable())
            userDelete(hasSelection ? selBegin : e.keyCode == Backspace ? step(false) : caret_,
                       hasSelection ? selEnd : e.keyCode == Backspace ? caret_ : step(true));
        break;
    case Enter:
        // Passing false exempts the line break from the restriction, while the length limit still
        // applies.
        if (editable() && multiline_)
            userInsert("\n", false);
        break;
    case KeyA:
        if (e.ctrlKey) {
            // The anchor is set first, and extending keeps it there while the caret goes to the
            // end.
            anchor_ = 0;
            moveCaret(text_.size(), true);
        }
        break;
    case KeyC:
    case KeyX:
        // A password field neither copies nor cuts. In a field that is not editable, the cut key
        // just copies.
        if (e.ctrlKey && hasSelection && !password_) {
            Clipboard::setText(text_.substr(selBegin, selEnd - selBegin));
            if (e.keyCode == KeyX && editable())
                userDelete(selBegin, selEnd);
        }
        break;
    case KeyV:
        if (e.ctrlKey && editable() && Clipboard::hasText())
            userInsert(Clipboard::getText());
        break;
    default: break;
    }
}

void TextField::onMouseDown(MouseEvent& e) {
    if (!(editable() || selectable_))
        return;
    const size_t at = caretAtPoint(e.localX, e.localY);
    const double now = nowMs();
    // A second press counts as double only if it is quick, without Shift and at the caret left by
    // the first. In "say hello", a double press before the first l selects bytes 4 to 9.
    if (!e.shiftKey && now - lastPressMs_ < DoubleClickMs && at == caret_) {
        // Double press: the word under the pointer.
        size_t begin = at, end = at;
        for (size_t n; begin > 0;) {
            size_t prev = begin - 1;
            // Continuation bytes have the form 10xxxxxx; stepping back over them finds the start
            // of the previous character.
            while (prev > 0 && (static_cast<unsigned char>(text_[prev]) & 0xC0) == 0x80)
                --prev;
            if (!isWordChar(utf16::decode(text_, prev, n)))
                break;
            begin = prev;
        }
        for (size_t n; end < text_.size() && isWordChar(utf16::decode(text_, end, n));)
            end += n;
        anchor_ = begin;
        moveCaret(end, true);
        // Makes a quick third press count as a single one.
        lastPressMs_ = -1e9;
        return;
    }
    lastPressMs_ = now;
    moveCaret(at, e.shiftKey);
    dragging_ = true;
}

void TextField::onMouseMove(MouseEvent& e) {
    if (dragging_ && e.buttonDown)
        moveCaret(caretAtPoint(e.localX, e.localY), true);
}

void TextField::onClick(MouseEvent& e) {
    const int at = getCharIndexAtPoint(e.localX, e.localY);
    if (at < 0)
        return;
    const std::string url = runs::at(runs_, byteOf(at), defaultFormat_).url.value_or("");
    if (url.empty())
        return;
    // For "event:name" the listener gets just "name"; other addresses are passed whole.
    TextEvent link(TextEvent::LINK, true, true, url.rfind("event:", 0) == 0 ? url.substr(6) : url);
    // The opener runs only for web addresses, and only if no listener cancelled the event.
    if (dispatchEvent(link) && (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) && urlOpener())
        urlOpener()(url);
}

// The caret blinks through frame ticks while focused.
void TextField::onFocus(bool in) {
    if (in && !blinking_) {
        // The listener exists only while the field has focus; its handle is kept for the removal,
        // and the test above prevents a second one.
        blinking_ = addEventListener(Event::ENTER_FRAME, [this](Event&) { onFrame(); });
    } else if (!in) {
        if (blinking_)
            removeEventListener(Event::ENTER_FRAME, *blinking_);
        blinking_.reset();
        preedit_.clear();
        dragging_ = false;
    }
    caretShown_ = true;
    caretSinceMs_ = nowMs();
    changed();
}

void TextField::onFrame() {
    if (!focused() || !editable())
        return;
    // One cycle lasts 1060 ms: after 700 ms the caret is hidden, and after 1200 ms, 140 into the
    // next cycle, it is shown. A redraw is asked for only when the state flips.
    const bool shown = std::fmod(nowMs() - caretSinceMs_, 2 * BlinkMs) < BlinkMs;
    if (shown != caretShown_) {
        caretShown_ = shown;
        invalidateContent();
    }
}

size_t TextField::caretAtPoint(double x, double y) const {
    return modelOf(laid().caretAt(x + scrollH(), y + scrollTop()));
}

// --- display ---

bool TextField::focused() const {
    const Stage* s = stage();
    return s && s->focus() == this;
}

// Nothing is laid out here, so several changes in a row cost one layout at the next read.
void TextField::changed() {
    dirty_ = true;
    invalidateContent();
    textInputChanged();
}

const TextLayout& TextField::laid() const {
    // Queries are const but may have to bring the layout up to date first, hence the cast. The
    // result refers to the member itself, so a later layout changes what the caller sees through
    // it.
    if (dirty_)
        const_cast<TextField*>(this)->layOut();
    return layout_;
}

// Builds the displayed text (bullets for a password, the IME pre-edit at the caret) with its byte map, lays it
// out, and applies autoSize.
void TextField::layOut() {
    // Cleared at the start, so a call to laid from within this method returns at once instead of
    // recursing.
    dirty_ = false;
    display_.clear();
    // One entry per model byte plus one for the end, since the caret may stand behind the last
    // character.
    displayMap_.assign(text_.size() + 1, 0);
    std::vector<TextRun> shown;
    // The loop stops at character starts only, so the caret must lie on one for the pre-edit text
    // to appear.
    const size_t preeditAt = preedit_.empty() ? std::string::npos : std::min(caret_, text_.size());
    // The runs are in order: one cursor walks them, and a character in the run before extends its shown run.
    size_t run = 0;
    const TextFormat* previous = nullptr;
    TextFormat outside;
    // Expects i to grow from call to call. The pointer leads into runs_ or to outside, which is
    // overwritten by the next position that no run covers.
    const auto formatAt = [&](size_t i) -> const TextFormat* {
        while (run < runs_.size() && runs_[run].end <= i)
            ++run;
        if (run < runs_.size() && runs_[run].begin <= i)
            return &runs_[run].format;
        outside = runs::at(runs_, i, defaultFormat_);
        return &outside;
    };
    for (size_t i = 0; i <= text_.size();) {
        if (i == preeditAt) {
            const TextFormat f = runs::at(runs_, i > 0 ? i - 1 : 0, defaultFormat_);
            TextFormat underlined = f;
            underlined.underline = true;
            shown.push_back({display_.size(), display_.size() + preedit_.size(), underlined});
            display_ += preedit_;
            // Without this reset, the next character could match the run before the pre-edit text
            // by pointer and be added to the underlined run.
            previous = nullptr;
        }
        displayMap_[i] = display_.size();
        if (i == text_.size())
            break;
        size_t n;
        utf16::decode(text_, i, n);
        const size_t from = display_.size();
        // A password shows one bullet per character, whatever its byte length: "aé" has 3 bytes in
        // the model and 6 on display.
        display_ += password_ ? std::string_view(Bullet) : std::string_view(text_).substr(i, n);
        const TextFormat* f = formatAt(i);
        // Equal pointers spare a comparison of the formats. outside is excluded from that shortcut
        // because its contents change while its address does not.
        if (!shown.empty() && shown.back().end == from &&
            ((f == previous && f != &outside) || shown.back().format == *f))
            shown.back().end = display_.size();
        else
            shown.push_back({from, display_.size(), *f});
        previous = f;
        // The inner bytes of a character map to its end, so a plain "é" gives the entries 0, 2, 2.
        // This keeps the map ascending, as the binary search in modelOf requires.
        for (size_t k = 1; k < n; ++k)
            displayMap_[i + k] = display_.size();
        i += n;
    }
    // The first pass measures and the second lays the lines out again at the width found. Wrapped
    // text keeps its width and adjusts only the height, so one pass is enough.
    for (int pass = 0; pass < 2; ++pass) {
        layout_.layout(display_, shown, defaultFormat_, boxWidth_, wordWrap_);
        if (autoSize_ == "none")
            break;
        boxHeight_ = layout_.textHeight() + 2 * Gutter;
        if (wordWrap_)
            break;
        const ResolvedFormat f(defaultFormat_);
        const double width = layout_.textWidth() + 2 * Gutter + f.leftMargin + f.rightMargin;
        if (width == boxWidth_)
            break;
        // If the width goes from 100 to 140, "center" moves the field left by 20 and "right" by
        // 40, which keeps the centre or the right edge in place; "left" leaves x alone.
        const double grow = width - boxWidth_;
        boxWidth_ = width;
        if (autoSize_ != "left")
            setX(x() - (autoSize_ == "center" ? grow / 2 : grow));
    }
}

size_t TextField::byteOf(int index) const { return utf16::byteOffset(text_, index); }
int TextField::indexOf(size_t byte) const { return utf16::index(text_, byte); }

size_t TextField::displayOf(size_t byte) const {
    // The map is valid only after a layout, so a pending one is done before the lookup.
    laid();
    return displayMap_[std::min(byte, text_.size())];
}

size_t TextField::modelOf(size_t displayByte) const {
    laid();
    // The last model byte shown at or before displayByte.
    const auto it = std::upper_bound(displayMap_.begin(), displayMap_.end(), displayByte);
    // With the bullets of "abc" the map is 0, 3, 6, 9, so display byte 4 belongs to model byte 1.
    return it == displayMap_.begin() ? 0 : size_t(it - displayMap_.begin() - 1);
}

void TextField::renderContent(RenderContext& ctx) {
    // Comes before the clip, because laying out an auto-sized field can change the box.
    const TextLayout& l = laid();
    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, boxWidth_, boxHeight_);
    cairo_clip(cr);
    auto rgb = [cr](uint32_t c) {
        cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    };
    if (background_) {
        rgb(backgroundColor_);
        cairo_paint(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, -scrollH(), -scrollTop());
    const bool focus = focused();
    if (focus && anchor_ != caret_) {
        const size_t b = displayOf(std::min(anchor_, caret_)), e = displayOf(std::max(anchor_, caret_));
        rgb(0xB5D5FF);
        for (const auto& line : l.lines()) {
            // Lines that the selection does not touch are skipped.
            if (line.end <= b || line.begin >= e)
                continue;
            const double x0 = l.caretX(std::max(b, line.begin)), x1 = l.caretX(std::min(e, line.textEnd));
            // Four extra pixels show that the selection goes on past the line's text, which also
            // makes a selected empty line visible.
            cairo_rectangle(cr, std::min(x0, x1), line.top, std::abs(x1 - x0) + (e > line.textEnd ? 4 : 0),
                            line.metrics.ascent + line.metrics.descent);
        }
        cairo_fill(cr);
    }
    l.draw(cr);
    if (focus && editable() && anchor_ == caret_ && caretShown_) {
        const size_t at = displayOf(caret_) + (preedit_.empty() ? 0 : preedit_.size());
        const auto& line = l.lines()[l.lineOf(at)];
        // The caret takes the colour of the character before it, the one whose format new text
        // would get.
        rgb(ResolvedFormat(runs::at(runs_, caret_ > 0 ? caret_ - 1 : 0, defaultFormat_)).color);
        cairo_rectangle(cr, std::round(l.caretX(at)), line.top, 1, line.metrics.ascent + line.metrics.descent);
        cairo_fill(cr);
    }
    // Undoes the scroll offset but keeps the clip, so the border below stays fixed to the box.
    cairo_restore(cr);
    if (border_) {
        rgb(borderColor_);
        cairo_set_line_width(cr, 1);
        // A line of width 1 is centred on its path, so the half-pixel inset makes it fill exactly
        // the outermost pixels of the box.
        cairo_rectangle(cr, 0.5, 0.5, std::max(boxWidth_ - 1, 0.0), std::max(boxHeight_ - 1, 0.0));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

Rectangle TextField::contentBounds(bool) const {
    // Only an auto-sized field's box follows its lines; a fixed one is measured without laying it out.
    if (autoSize_ != "none")
        laid();
    return {0, 0, boxWidth_, boxHeight_};
}

bool TextField::hitTestContent(double localX, double localY) const {
    // The whole box reacts to the pointer, including places without text or background.
    return contentBounds(false).contains(localX, localY);
}

} // namespace platform
