/*
 * Turns text with format runs into placed lines, answers caret and hit-test questions about them
 * and draws them with cairo. layout() has to come first: it splits the text at line breaks, has
 * shape() build or reuse a Pango layout for each piece, and records the lines with their
 * positions. Lines and paragraphs borrow from the Pango layouts that shaped_ owns, so they last
 * until the next layout() call. Queries find a byte's piece through paragraphOf() and subtract its
 * start, because Pango counts from there.
 */
#include "platform/TextLayout.h"
#include "platform/TextLayoutSettings.h"

#include <fribidi.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

constexpr double Gutter = 2;

double px(int pangoUnits) { return double(pangoUnits) / PANGO_SCALE; }

// Length of the line break starting at text[i], 0 when there is none.
size_t breakAt(const std::string& text, size_t i) {
    // A carriage return followed by a line feed is one break of two bytes; counted singly, they
    // would add an empty paragraph.
    if (text[i] == '\r')
        return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    return text[i] == '\n' ? 1 : 0;
}

void addFormatAttributes(PangoAttrList* list, const ResolvedFormat& f, unsigned begin, unsigned end) {
    auto add = [&](PangoAttribute* a) {
        a->start_index = begin;
        a->end_index = end;
        pango_attr_list_insert(list, a);
    };
    PangoFontDescription* d = FontRegistry::describe(*f.face, f.size);
    add(pango_attr_font_desc_new(d));
    pango_font_description_free(d);
    // Pango colours have 16 bits a channel. Multiplying by 257 spreads 8 bits over that range:
    // 0xFF becomes 65535 and 0x80 becomes 32896.
    add(pango_attr_foreground_new(guint16(((f.color >> 16) & 0xFF) * 257), guint16(((f.color >> 8) & 0xFF) * 257),
                                  guint16((f.color & 0xFF) * 257)));
    if (f.underline)
        add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (f.letterSpacing != 0)
        add(pango_attr_letter_spacing_new(int(std::lround(f.letterSpacing * PANGO_SCALE))));
}

// Byte offset of character `offset` of a paragraph and back.
size_t byteOfChar(const char* text, int offset) {
    return size_t(g_utf8_offset_to_pointer(text, offset) - text);
}
int charOfByte(const char* text, size_t byte) { return int(g_utf8_pointer_to_offset(text, text + byte)); }

size_t pieceBytes = 1024;
bool oneLineFirst = true;

// A wrapped Pango layout shapes each run that fits its line twice (once to measure, once to place); one without a
// width shapes it once. A paragraph short enough to end on its first line is laid out without a width first and
// kept when it does: its line is the wrapped one. The room left must hold a hyphen Pango may reserve after a run
// (an em), and the guess from the byte count spares long paragraphs the extra attempt.
bool laidOnOneLine(PangoLayout* pl, size_t bytes, int width, int indent, double largestSize) {
    // Widths here are in Pango units. A negative indent leaves the first line its full width, so
    // it takes no room away. For 100 bytes at size 12 the guess is 480 pixels, so a 400-pixel line
    // is not tried.
    const double room = double(width) - std::max(indent, 0);
    if (!oneLineFirst || double(bytes) * largestSize * 0.4 * PANGO_SCALE > room)
        return false;
    GSList* lines = pango_layout_get_lines_readonly(pl);
    if (!lines || lines->next)
        return false;
    PangoRectangle logical;
    pango_layout_line_get_extents(static_cast<PangoLayoutLine*>(lines->data), nullptr, &logical);
    return logical.width + largestSize * PANGO_SCALE <= room;
}

bool asciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The first place at or after `from` where a line may end whatever follows: spaces after a letter, digit, full
// stop or comma, before a letter or digit (no line-breaking rule joins across such spaces). `end` when none.
size_t cutBefore(const std::string& text, size_t from, size_t end) {
    // Looks at the byte before i, so `from` must be at least 1; layout() passes a place at least
    // one piece size past the paragraph's start.
    for (size_t i = from; i < end; ++i) {
        if (text[i - 1] != ' ' || !asciiAlnum(text[i]))
            continue;
        size_t spaces = i - 1;
        while (spaces > 0 && text[spaces - 1] == ' ')
            --spaces;
        if (spaces > 0 && (asciiAlnum(text[spaces - 1]) || text[spaces - 1] == '.' || text[spaces - 1] == ','))
            return i;
    }
    return end;
}

// No right-to-left character in [begin, end): its pieces all take the paragraph's direction.
bool leftToRight(const std::string& text, size_t begin, size_t end) {
    for (size_t i = begin; i < end;) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const FriBidiCharType type = fribidi_get_bidi_type(g_utf8_get_char(text.data() + i));
        if (FRIBIDI_IS_RTL(type) || FRIBIDI_IS_ARABIC(type) || FRIBIDI_IS_EXPLICIT(type) || FRIBIDI_IS_ISOLATE(type))
            return false;
        i = size_t(g_utf8_next_char(text.data() + i) - text.data());
    }
    return true;
}

} // namespace

// Unset attributes get their defaults here. A size that is NaN or infinite becomes 12 and a
// negative one 0, so later arithmetic sees a finite size of at least 0.
ResolvedFormat::ResolvedFormat(const TextFormat& f)
    : face(&FontRegistry::resolve(f.font.value_or(""), f.bold.value_or(false), f.italic.value_or(false))),
      size(std::isfinite(f.size.value_or(12)) ? std::max(f.size.value_or(12), 0.0) : 12),
      letterSpacing(f.letterSpacing.value_or(0)), leading(f.leading.value_or(0)), leftMargin(f.leftMargin.value_or(0)),
      rightMargin(f.rightMargin.value_or(0)), indent(f.indent.value_or(0)), color(f.color.value_or(0)),
      underline(f.underline.value_or(false)) {
    const std::string a = f.align.value_or("left");
    align = a == "center" || a == "right" || a == "justify" ? a : a == "end" ? "right" : "left";
}

// Each entry of shaped_ owns one reference to its layout. Lines and paragraphs hold borrowed
// pointers, so they are dropped first.
TextLayout::~TextLayout() {
    clear();
    for (Shaped& sh : shaped_)
        g_object_unref(sh.layout);
}

void TextLayout::clear() {
    paragraphs_.clear();
    lines_.clear();
}

size_t TextLayout::setPieceBytes(size_t bytes) { return std::exchange(pieceBytes, std::max<size_t>(bytes, 64)); }
bool text_layout::setOneLineFirst(bool on) { return std::exchange(oneLineFirst, on); }

// Gives a layout for bytes [begin, end), taken over from `previous` when one matches, else built
// anew. Ownership goes to shaped_ either way, so the caller must not release the pointer.
PangoLayout* TextLayout::shape(std::vector<Shaped>& previous, const std::string& text, const std::vector<TextRun>& runs,
                               size_t begin, size_t end, int width, int indent, bool justify) {
    std::vector<TextRun> own;
    // Clips the runs to the piece and counts them from its start: a run [100, 300) seen by the
    // piece [250, 400) becomes [0, 50).
    for (const TextRun& r : runs)
        if (r.end > begin && r.begin < end)
            own.push_back({std::max(r.begin, begin) - begin, std::min(r.end, end) - begin, r.format});
    const std::string_view piece(text.data() + begin, end - begin);
    // Pango raises the serial when the context or its font map changes, so shapes made before such
    // a change no longer match.
    const unsigned serial = pango_context_get_serial(FontRegistry::context());
    const auto same = [&](const Shaped& old) {
        return old.layout && old.text.size() == piece.size() && old.width == width && old.indent == indent &&
               old.justify == justify && old.serial == serial && old.runs.size() == own.size() && old.text == piece &&
               std::equal(own.begin(), own.end(), old.runs.begin(), [](const TextRun& a, const TextRun& b) {
                   return a.begin == b.begin && a.end == b.end && a.format == b.format;
               });
    };
    for (Shaped& old : previous) {
        if (!same(old))
            continue;
        shaped_.push_back(std::move(old));
        // Moving copies the raw pointer, so it is cleared by hand. Null marks the entry as taken:
        // a second equal paragraph needs its own layout, and the clean-up in layout() skips it.
        old.layout = nullptr;
        return shaped_.back().layout;
    }
    PangoLayout* pl = pango_layout_new(FontRegistry::context());
    pango_layout_set_text(pl, piece.data(), int(piece.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    double largest = 0;
    for (const TextRun& r : own) {
        const ResolvedFormat f(r.format);
        largest = std::max(largest, f.size);
        addFormatAttributes(attrs, f, unsigned(r.begin), unsigned(r.end));
    }
    pango_layout_set_attributes(pl, attrs);
    pango_attr_list_unref(attrs);
    pango_layout_set_indent(pl, indent);
    pango_layout_set_justify(pl, justify);
    // The one-line attempt shapes the text with the attributes, indent and justification set
    // above, so they must come first. When it fails, setting a width makes Pango lay the text out
    // again. A negative width means no wrapping.
    if (width >= 0 && !laidOnOneLine(pl, piece.size(), width, indent, largest)) {
        pango_layout_set_width(pl, width);
        pango_layout_set_wrap(pl, PANGO_WRAP_WORD_CHAR);
    }
    // Stores the width asked for even when the layout was kept without one, so that the next call
    // with the same box matches.
    shaped_.push_back({std::string(piece), std::move(own), width, indent, justify, serial, pl});
    return pl;
}

// Works down the text by paragraph, and within a paragraph by piece, adding finished lines while
// `top` runs along as the next line's upper edge. Pango's offsets count from the piece, so `from`
// is added to turn them into text offsets.
void TextLayout::layout(const std::string& text, const std::vector<TextRun>& runs, const TextFormat& emptyFormat,
                        double boxWidth, bool wordWrap) {
    // What the last layout showed is kept for one more besides what this one shows, so that a text set back to
    // the one before (as fitting searches do) is not shaped again; older shapes are dropped.
    std::vector<PangoLayout*> shownBefore;
    for (const Paragraph& p : paragraphs_)
        shownBefore.push_back(p.layout);
    clear();
    std::vector<Shaped> previous = std::move(shaped_);
    shaped_.clear();
    text_ = text;
    textWidth_ = textHeight_ = 0;
    // Each run's line metrics, resolved once rather than for every line it touches.
    struct RunMetrics {
        double ascent, descent, leading;
    };
    const auto metricsOf = [](const TextFormat& format) {
        const ResolvedFormat f(format);
        return RunMetrics{f.ascent(), f.descent(), f.leading};
    };
    std::vector<RunMetrics> runMetrics;
    runMetrics.reserve(runs.size());
    for (const TextRun& r : runs)
        runMetrics.push_back(metricsOf(r.format));
    const RunMetrics emptyMetrics = runs.empty() ? metricsOf(emptyFormat) : RunMetrics{};
    // As runs::at: the run holding byte `at`, else the last one.
    const auto metricsAt = [&](size_t at) -> const RunMetrics& {
        for (size_t k = 0; k < runs.size(); ++k)
            if (at >= runs[k].begin && at < runs[k].end)
                return runMetrics[k];
        return runs.empty() ? emptyMetrics : runMetrics.back();
    };
    double top = Gutter;
    // Ends after the paragraph that reaches the end of the text, so even an empty text gets a
    // paragraph and a line, which lines_.back() below relies on. The text "a\n" gives two: [0, 1)
    // and the empty [2, 2).
    for (size_t begin = 0, paragraph = 0;; ++paragraph) {
        size_t end = begin;
        while (end < text.size() && !breakAt(text, end))
            ++end;
        const size_t breakLength = end < text.size() ? breakAt(text, end) : 0;
        const ResolvedFormat pf(runs::at(runs, begin, emptyFormat));
        const double avail = boxWidth - 2 * Gutter - pf.leftMargin - pf.rightMargin;
        // A box 204 wide without margins leaves 200, or 204800 Pango units. Margins wider than the
        // box still leave 1 pixel, since a negative width would turn wrapping off.
        const int width = wordWrap ? int(std::max(avail, 1.0) * PANGO_SCALE) : -1;
        const int indent = int(pf.indent * PANGO_SCALE);
        // Continued pieces are shaped with an indent of 0. That would lose a negative indent,
        // which Pango applies to the lines after the first, so such a paragraph stays whole.
        const bool inPieces = wordWrap && end - begin > 2 * pieceBytes && indent >= 0 && leftToRight(text, begin, end);
        size_t want = pieceBytes;
        for (size_t from = begin; from < end || from == begin;) {
            const bool continued = from > begin;
            const size_t cut = inPieces && end - from > 2 * want ? cutBefore(text, from + want, end) : end;
            PangoLayout* pl =
                shape(previous, text, runs, from, cut, width, continued ? 0 : indent, pf.align == "justify");
            GSList* plines = pango_layout_get_lines_readonly(pl);
            // With a single line, the piece would have nothing left to show and `from` would not
            // advance. Doubling reaches the paragraph's end at the latest. The failed attempt
            // stays in shaped_, where repeating the same layout finds it.
            if (cut < end && !(plines && plines->next)) {
                want *= 2; // one line: the piece is too short to show where its lines end
                continue;
            }
            // A piece cut short keeps all but its last line, which the next piece starts with.
            size_t shown = end;
            if (cut < end)
                shown = from + size_t(static_cast<PangoLayoutLine*>(g_slist_last(plines)->data)->start_index);
            paragraphs_.push_back({pl, from, shown, paragraph, continued});
            bool first = !continued;
            for (GSList* l = plines; l && (cut == end || l->next); l = l->next, first = false) {
                auto* pline = static_cast<PangoLayoutLine*>(l->data);
                Line line;
                line.pango = pline;
                line.begin = from + size_t(pline->start_index);
                line.textEnd = line.begin + size_t(pline->length);
                line.end = l->next ? from + size_t(static_cast<PangoLayoutLine*>(l->next->data)->start_index)
                                   : end + breakLength;
                LineMetrics& m = line.metrics;
                for (size_t k = 0; k < runs.size(); ++k) {
                    const TextRun& r = runs[k];
                    // An empty line is treated as one byte long, so the run holding its line break
                    // gives it a height.
                    if (r.end > line.begin && r.begin < std::max(line.textEnd, line.begin + 1)) {
                        m.ascent = std::max(m.ascent, runMetrics[k].ascent);
                        m.descent = std::max(m.descent, runMetrics[k].descent);
                    }
                }
                const RunMetrics& lf = metricsAt(line.begin);
                // No run touches the empty line after a final line break, so it takes the metrics
                // of the last run, or of emptyFormat when there are no runs.
                if (m.ascent == 0 && m.descent == 0)
                    m.ascent = lf.ascent, m.descent = lf.descent;
                m.leading = lf.leading;
                m.height = m.ascent + m.descent + m.leading;
                PangoRectangle logical;
                pango_layout_line_get_extents(pline, nullptr, &logical);
                m.width = px(logical.width);
                // The indent counts for the paragraph's first line. With 200 available, no margins
                // and a centred line of 80, room is 120 and the offset 60, so x is 62. A line
                // wider than the space has negative room and starts at the left edge instead.
                const double lineIndent = first ? pf.indent : 0, room = avail - lineIndent - m.width;
                const double offset = pf.align == "right" ? room : pf.align == "center" ? room / 2 : 0;
                m.x = Gutter + pf.leftMargin + lineIndent + std::max(offset, 0.0);
                line.originX = m.x - px(logical.x);
                line.top = top;
                top += m.ascent + m.descent + m.leading;
                textWidth_ = std::max(textWidth_, m.width);
                textHeight_ += m.ascent + m.descent + m.leading;
                lines_.push_back(line);
            }
            from = shown;
            want = pieceBytes;
            if (cut == end)
                break;
        }
        if (end >= text.size())
            break;
        begin = end + breakLength;
    }
    textHeight_ -= lines_.back().metrics.leading;
    for (Shaped& old : previous) {
        if (!old.layout)
            continue;
        // A kept entry is in shaped_ but belongs to no paragraph, so the next call drops it unless
        // it uses it.
        if (std::find(shownBefore.begin(), shownBefore.end(), old.layout) != shownBefore.end())
            shaped_.push_back(std::move(old));
        else
            g_object_unref(old.layout);
    }
}

int TextLayout::lineOf(size_t at) const {
    int found = 0;
    for (size_t i = 1; i < lines_.size() && lines_[i].begin <= at; ++i)
        found = int(i);
    return found;
}

double TextLayout::caretX(size_t at) const {
    // The piece is looked up by the line's start, because the Pango line counts its indexes from
    // that piece. An offset inside a line break is clamped to the end of the line's characters.
    const Line& line = lines_[lineOf(at)];
    const Paragraph* p = paragraphOf(line.begin);
    int x = 0;
    pango_layout_line_index_to_x(line.pango, int(std::min(at, line.textEnd) - p->begin), FALSE, &x);
    return line.originX + px(x);
}

std::optional<size_t> TextLayout::charAt(double x, double y) const {
    for (const Line& line : lines_) {
        if (y < line.top || y >= line.top + line.metrics.height)
            continue;
        if (x < line.metrics.x || x >= line.metrics.x + line.metrics.width || line.textEnd == line.begin)
            return std::nullopt;
        int index = 0, trailing = 0;
        // `trailing` tells which side of the character was hit. It is ignored, as the question is
        // which character, not which edge.
        pango_layout_line_x_to_index(line.pango, int((x - line.originX) * PANGO_SCALE), &index, &trailing);
        return paragraphOf(line.begin)->begin + size_t(index);
    }
    return std::nullopt;
}

size_t TextLayout::caretAt(double x, double y) const {
    const Line* line = &lines_.front();
    for (const Line& l : lines_)
        if (y >= l.top)
            line = &l;
    const Paragraph* p = paragraphOf(line->begin);
    int index = 0, trailing = 0;
    pango_layout_line_x_to_index(line->pango, int((x - line->originX) * PANGO_SCALE), &index, &trailing);
    const char* para = text_.data() + p->begin;
    // Pango gives `trailing` in characters, not bytes, so the step to the far edge goes through a
    // character count: for a two-byte letter at byte 0, trailing 1 gives byte 2.
    const size_t at = p->begin + byteOfChar(para, charOfByte(para, size_t(index)) + trailing);
    // A wrapped line's last caret spot is the next line's first one.
    const size_t last = line->end == line->textEnd || line + 1 == lines_.data() + lines_.size() ||
                                paragraphOf((line + 1)->begin)->paragraph != p->paragraph
                            ? line->textEnd
                            : std::max(line->begin, previousCursor(line->end, false));
    return std::clamp(at, line->begin, std::max(last, line->begin));
}

size_t TextLayout::nextCursor(size_t at, bool word) const {
    const Paragraph* p = paragraphOf(at);
    // A continued piece starts where the one before ends, and paragraphOf() gives the later piece
    // there, so this case is met at a real paragraph end. Going to the next start passes the whole
    // break in one step.
    if (at >= p->end)
        return p + 1 < paragraphs_.data() + paragraphs_.size() ? (p + 1)->begin : text_.size();
    int n = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(p->layout, &n);
    const char* para = text_.data() + p->begin;
    // Log attributes go by character, and there is one more of them than there are characters:
    // entry n - 1 stands for the end of the text. A word search that finds no further start stops
    // there.
    int c = charOfByte(para, at - p->begin) + 1;
    while (c < n - 1 && !(word ? attrs[c].is_word_start : attrs[c].is_cursor_position))
        ++c;
    return p->begin + byteOfChar(para, std::min(c, n - 1));
}

size_t TextLayout::previousCursor(size_t at, bool word) const {
    const Paragraph* p = paragraphOf(at);
    if (at <= p->begin && !p->continued)
        return p > paragraphs_.data() ? (p - 1)->end : 0;
    if (at <= p->begin)
        --p; // the piece before holds this text too
    int c = charOfByte(text_.data() + p->begin, std::min(at, p->end) - p->begin) - 1;
    for (;;) {
        int n = 0;
        const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(p->layout, &n);
        const char* para = text_.data() + p->begin;
        while (c > 0 && !(word ? attrs[c].is_word_start : attrs[c].is_cursor_position))
            --c;
        if (c > 0 || !p->continued)
            return p->begin + byteOfChar(para, std::max(c, 0));
        // A continued piece starts at a line start, which may lie inside a word: the piece before decides.
        const size_t start = p->begin;
        --p;
        // The piece's start is itself the first candidate, so c is not moved back by one as it was
        // before the loop.
        c = charOfByte(text_.data() + p->begin, start - p->begin);
    }
}

std::string TextLayout::direction() const {
    for (size_t i = 0; i < text_.size(); i = size_t(g_utf8_next_char(text_.data() + i) - text_.data())) {
        const FriBidiCharType type = fribidi_get_bidi_type(g_utf8_get_char(text_.data() + i));
        if (FRIBIDI_IS_STRONG(type))
            return FRIBIDI_IS_RTL(type) ? "rtl" : "ltr";
    }
    return "ltr";
}

namespace {

const PangoAttribute* extraAttribute(const PangoItem* item, PangoAttrType type) {
    for (const GSList* a = item->analysis.extra_attrs; a; a = a->next)
        if (static_cast<const PangoAttribute*>(a->data)->klass->type == type)
            return static_cast<const PangoAttribute*>(a->data);
    return nullptr;
}

bool spaced(const PangoItem* item) {
    const auto* a = extraAttribute(item, PANGO_ATTR_LETTER_SPACING);
    return a && reinterpret_cast<const PangoAttrInt*>(a)->value != 0;
}

// Below this size in device pixels a whole-pixel glyph origin is a large share of a letter's width.
constexpr double kTinyDevicePixels = 9;

bool tiny(cairo_t* cr, const PangoItem* item) {
    PangoFontDescription* d = pango_font_describe(item->analysis.font);
    double size = pango_font_description_get_size(d) / double(PANGO_SCALE);
    pango_font_description_free(d);
    // Measures the size after cairo's transform: 12 drawn at half scale is 6 and counts as tiny.
    // Taking the length of the vector keeps this right under rotation.
    double dx = size, dy = 0;
    cairo_user_to_device_distance(cr, &dx, &dy);
    return std::hypot(dx, dy) < kTinyDevicePixels;
}

bool exact(cairo_t* cr, const PangoItem* item) { return spaced(item) || tiny(cr, item); }

// Image surfaces of this cairo put every glyph on a whole device pixel, so letter-spaced text, whose glyphs rarely
// fall on whole pixels, and tiny text, such as a page preview's labels drawn small, showed gaps of a pixel inside
// words. Such runs are filled as outlines at their exact places; the others keep the glyph cache. A line with an
// underline or a raised run is left to Pango whole.
bool drawSpacedLine(cairo_t* cr, PangoLayoutLine* line, double x, double baseline) {
    // This pass decides before anything is drawn. Refusing after some runs were filled would have
    // draw() paint them a second time.
    bool any = false;
    for (const GSList* r = line->runs; r; r = r->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(r->data);
        if (run->y_offset != 0 || extraAttribute(run->item, PANGO_ATTR_UNDERLINE) ||
            extraAttribute(run->item, PANGO_ATTR_SHAPE))
            return false;
        any = any || exact(cr, run->item);
    }
    if (!any)
        return false;
    cairo_save(cr);
    double at = x;
    for (const GSList* r = line->runs; r; r = r->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(r->data);
        // Pango sets the colour itself when it draws a whole line, but not when it is handed
        // glyphs run by run.
        if (const auto* fg = extraAttribute(run->item, PANGO_ATTR_FOREGROUND)) {
            const PangoColor& c = reinterpret_cast<const PangoAttrColor*>(fg)->color;
            cairo_set_source_rgb(cr, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0);
        }
        cairo_move_to(cr, at, baseline);
        if (exact(cr, run->item)) {
            // Drops any path already begun, which would be filled too. This also clears the
            // current point, so the move is made again.
            cairo_new_path(cr);
            cairo_move_to(cr, at, baseline);
            pango_cairo_glyph_string_path(cr, run->item->analysis.font, run->glyphs);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
            cairo_fill(cr);
        } else {
            pango_cairo_show_glyph_string(cr, run->item->analysis.font, run->glyphs);
        }
        at += px(pango_glyph_string_get_width(run->glyphs));
    }
    cairo_restore(cr);
    return true;
}

} // namespace

void TextLayout::draw(cairo_t* cr) const {
    for (const Line& line : lines_) {
        const double baseline = line.top + line.metrics.ascent;
        if (drawSpacedLine(cr, line.pango, line.originX, baseline))
            continue;
        cairo_move_to(cr, line.originX, baseline);
        pango_cairo_show_layout_line(cr, line.pango);
    }
}

// The paragraph holding byte `at`; a line break belongs to the paragraph it closes.
const TextLayout::Paragraph* TextLayout::paragraphOf(size_t at) const {
    const Paragraph* found = paragraphs_.data();
    for (const Paragraph& p : paragraphs_)
        if (p.begin <= at)
            found = &p;
    return found;
}

namespace runs {

namespace {

// Drops empty runs and joins touching ones with equal formats: [0, 3) and [3, 5) in one format
// become [0, 5). The order stays, and runs with a gap between them are not joined.
void normalise(std::vector<TextRun>& runs) {
    std::vector<TextRun> out;
    for (TextRun& r : runs) {
        if (r.begin >= r.end)
            continue;
        if (!out.empty() && out.back().end == r.begin && out.back().format == r.format)
            out.back().end = r.end;
        else
            out.push_back(std::move(r));
    }
    runs = std::move(out);
}

} // namespace

void replace(std::vector<TextRun>& runs, size_t begin, size_t end, size_t length, const TextFormat& format) {
    std::vector<TextRun> out;
    // Signed, since the new text may be shorter than what it replaces. Replacing [2, 5) in a
    // single run [0, 10) by 1 byte gives a delta of -2 and the parts [0, 2), [2, 3) and [3, 8).
    const std::ptrdiff_t delta = std::ptrdiff_t(length) - std::ptrdiff_t(end - begin);
    bool inserted = false;
    auto insert = [&] {
        if (!inserted)
            out.push_back({begin, begin + length, format});
        inserted = true;
    };
    for (const TextRun& r : runs) {
        if (r.begin < begin)
            out.push_back({r.begin, std::min(r.end, begin), r.format});
        if (r.end > end) {
            insert();
            out.push_back({size_t(std::ptrdiff_t(std::max(r.begin, end)) + delta), size_t(std::ptrdiff_t(r.end) + delta),
                           r.format});
        }
    }
    insert();
    std::stable_sort(out.begin(), out.end(), [](const TextRun& a, const TextRun& b) { return a.begin < b.begin; });
    runs = std::move(out);
    normalise(runs);
}

void apply(std::vector<TextRun>& runs, size_t begin, size_t end, const TextFormat& format) {
    std::vector<TextRun> out;
    for (const TextRun& r : runs) {
        // Splits the run into the parts before, inside and after the range; `begin` must not
        // exceed `end`. For [3, 6), a run [0, 10) is cut at 0, 3, 6 and 10. A run [10, 20) is cut
        // at 10, 10, 10 and 20, and normalise() drops the empty parts.
        const size_t cuts[] = {r.begin, std::clamp(begin, r.begin, r.end), std::clamp(end, r.begin, r.end), r.end};
        for (int i = 0; i < 3; ++i) {
            TextRun part{cuts[i], cuts[i + 1], r.format};
            if (i == 1)
                part.format.merge(format);
            out.push_back(std::move(part));
        }
    }
    runs = std::move(out);
    normalise(runs);
}

TextFormat at(const std::vector<TextRun>& runs, size_t at, const TextFormat& fallback) {
    for (const TextRun& r : runs)
        if (at >= r.begin && at < r.end)
            return r.format;
    return runs.empty() ? fallback : runs.back().format;
}

TextFormat common(const std::vector<TextRun>& runs, size_t begin, size_t end, const TextFormat& fallback) {
    // Filling in the fallback first makes an unset attribute equal to one set to the fallback's
    // value. With a fallback of bold false, a run without bold and one with bold false share false
    // instead of ending unset.
    const auto over = [&fallback](const TextFormat& f) {
        TextFormat shown = fallback;
        shown.merge(f);
        return shown;
    };
    std::optional<TextFormat> result;
    for (const TextRun& r : runs) {
        if (r.end <= begin || r.begin >= end)
            continue;
        if (result)
            result->intersect(over(r.format));
        else
            result = over(r.format);
    }
    // When no run overlaps the range, as with an empty range at the start of the text, the format
    // at `begin` counts.
    return result ? *result : over(at(runs, begin, fallback));
}

} // namespace runs

} // namespace platform
