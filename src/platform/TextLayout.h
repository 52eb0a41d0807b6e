#pragma once

#include "platform/FontRegistry.h"
#include "platform/TextFormat.h"

#include <cairo.h>
#include <pango/pango.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Formatted text: a format per byte range, covering the text in order.
struct TextRun {
    size_t begin = 0;
    size_t end = 0;
    TextFormat format;
};

struct LineMetrics {
    double x = 0;
    double width = 0;
    double height = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

// A format with the field defaults filled in (default font, 12 px, black, left).
struct ResolvedFormat {
    const FontRegistry::Face* face;
    double size, letterSpacing, leading, leftMargin, rightMargin, indent;
    uint32_t color;
    bool underline;
    std::string align; // left, center, right or justify
    explicit ResolvedFormat(const TextFormat& f);
    double ascent() const { return face->metrics.ascender / face->metrics.unitsPerEm * size; }
    double descent() const { return face->metrics.descender / face->metrics.unitsPerEm * size; }
};

// Text of one field laid out in its box: Pango shapes and breaks each paragraph, the lines are placed here inside
// a 2-px gutter. Positions are field coordinates before scrolling; offsets are bytes of the laid-out text.
// A long wrapped paragraph is shaped in pieces that each start at one of its line starts, and a piece whose text,
// formats and box are those of one of the last two layouts keeps its shaping: an edit lays out the pieces around it
// only, and a text set back to the one before is not shaped again.
class TextLayout {
public:
    struct Line {
        LineMetrics metrics;
        double top = 0;
        size_t begin = 0;   // first byte
        size_t textEnd = 0; // end of the line's characters
        size_t end = 0;     // end including the line break that closes it
        PangoLayoutLine* pango = nullptr;
        double originX = 0; // where the Pango line's origin is drawn
    };

    TextLayout() = default;
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // `text` must be valid UTF-8; `emptyFormat` gives the metrics of an empty text.
    void layout(const std::string& text, const std::vector<TextRun>& runs, const TextFormat& emptyFormat,
                double boxWidth, bool wordWrap);
    const std::vector<Line>& lines() const { return lines_; }
    double textWidth() const { return textWidth_; }
    double textHeight() const { return textHeight_; }
    // The line holding byte offset `at` (a wrap point belongs to the line it starts; the end to the last line).
    int lineOf(size_t at) const;
    // The caret's x before byte `at`.
    double caretX(size_t at) const;
    // The character under (x, y), or none when the point lies beside every character.
    std::optional<size_t> charAt(double x, double y) const;
    // The caret position nearest to (x, y).
    size_t caretAt(double x, double y) const;
    // Grapheme and word boundaries after/before byte `at`.
    size_t nextCursor(size_t at, bool word) const;
    size_t previousCursor(size_t at, bool word) const;
    // "ltr" or "rtl": the direction of the first strong character.
    std::string direction() const;
    void draw(cairo_t* cr) const;

    // Wrapped paragraphs longer than twice this many bytes are shaped in pieces of about this size (tests compare
    // with whole paragraphs by raising it); gives the size it replaces.
    static size_t setPieceBytes(size_t bytes);

private:
    // The Pango layout whose lines show bytes [begin, end); a continued piece goes on the paragraph of the one
    // before it, whose layout also holds the text at its end.
    struct Paragraph {
        PangoLayout* layout = nullptr;
        size_t begin = 0, end = 0;
        size_t paragraph = 0;
        bool continued = false;
    };
    // A shaped text with what its shaping depended on.
    struct Shaped {
        std::string text;
        std::vector<TextRun> runs; // offsets in `text`
        int width = -1, indent = 0;
        bool justify = false;
        unsigned serial = 0;
        PangoLayout* layout = nullptr;
    };
    PangoLayout* shape(std::vector<Shaped>& previous, const std::string& text, const std::vector<TextRun>& runs,
                       size_t begin, size_t end, int width, int indent, bool justify);
    const Paragraph* paragraphOf(size_t at) const;
    void clear();

    std::string text_;
    std::vector<Shaped> shaped_;
    std::vector<Paragraph> paragraphs_;
    std::vector<Line> lines_;
    double textWidth_ = 0;
    double textHeight_ = 0;
};

// The format of each byte range, with `runs` edited in place.
namespace runs {
// Replaces bytes [begin, end) by `length` bytes formatted `format`.
void replace(std::vector<TextRun>& runs, size_t begin, size_t end, size_t length, const TextFormat& format);
// Merges the set attributes of `format` into [begin, end).
void apply(std::vector<TextRun>& runs, size_t begin, size_t end, const TextFormat& format);
// The format at byte `at` (the one before it at the end); `fallback` for an empty text.
TextFormat at(const std::vector<TextRun>& runs, size_t at, const TextFormat& fallback);
// Attributes common to [begin, end), each run's unset ones taken from `fallback`.
TextFormat common(const std::vector<TextRun>& runs, size_t begin, size_t end, const TextFormat& fallback);
} // namespace runs

} // namespace platform
