/*
 * Checks how text is broken into lines, placed, walked through with the caret and drawn. The first
 * tests compare a layout with formulas from the font's metrics or with the bounds of the ink it
 * leaves. The later ones lay out the same text in two ways, with a shortcut and without, and
 * demand equal lines, caret places and pixels. Two global settings choose the way, the piece size
 * and whether one line is tried first; they take effect in the next layout, so each is set just
 * before it and put back afterwards. Text positions in runs, lines and carets are byte offsets
 * into UTF-8, not character counts.
 */
#include "platform/TextLayout.h"
#include "platform/TextLayoutSettings.h"

#include "platform/Canvas.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

using platform::FontRegistry;
using platform::Matrix;
using platform::Rectangle;
using platform::TextFormat;
using platform::TextLayout;
using platform::TextRun;
using testing_canvas::Canvas;

namespace {

const std::string LiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// Liberation Sans: ascender 1854, descender 434 of 2048 units.
double ascent(double size) { return 1854.0 / 2048 * size; }
double descent(double size) { return 434.0 / 2048 * size; }

// A layout whose whole text is one run. The same format is also passed as the default, which is
// what an empty text is measured with, since its run covers no bytes.
struct Laid {
    TextLayout layout;
    Laid(const std::string& text, const TextFormat& format, double width = 400, bool wrap = false) {
        layout.layout(text, {{0, text.size(), format}}, format, width, wrap);
    }
};

// Bounds of the drawn ink.
Rectangle ink(const TextLayout& layout, int w, int h, double scale = 1) {
    // The scale is applied while drawing, after the lines are laid out, so the canvas must be
    // enlarged by the caller: a word drawn at 4 on 480 by 160 matches 120 by 40 at 1.
    Canvas c(w, h);
    Matrix m;
    m.scale(scale, scale);
    c.paint([&](cairo_t* cr) { layout.draw(cr); }, m);
    return c.bitmap->getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false);
}

// The same lines, caret places, cursor steps and caret hits.
void expectSame(const TextLayout& got, const TextLayout& want, const std::string& text, const std::string& what) {
    // The asserts below leave only this helper and not the calling test, which goes on with its
    // next case. The trace tells which comparison failed.
    SCOPED_TRACE(what);
    ASSERT_EQ(got.lines().size(), want.lines().size());
    for (size_t i = 0; i < want.lines().size(); ++i) {
        const auto &g = got.lines()[i], &w = want.lines()[i];
        // Stops at the first line that starts elsewhere, because each line after it would only
        // repeat the same difference.
        ASSERT_EQ(g.begin, w.begin) << i;
        EXPECT_EQ(g.textEnd, w.textEnd) << i;
        EXPECT_EQ(g.end, w.end) << i;
        // Compared without tolerance: the shortcut has to arrive at the same numbers, not at close
        // ones.
        EXPECT_EQ(g.metrics.width, w.metrics.width) << i;
        EXPECT_EQ(g.metrics.x, w.metrics.x) << i;
        EXPECT_EQ(g.originX, w.originX) << i;
        EXPECT_EQ(g.top, w.top) << i;
    }
    EXPECT_EQ(got.textWidth(), want.textWidth());
    EXPECT_EQ(got.textHeight(), want.textHeight());
    // Moves on by whole characters, because an offset inside a multi-byte character is no caret
    // place. The end of the text is included, as the caret may stand behind the last character;
    // the loop then leaves before it steps over the terminator.
    for (size_t at = 0; at <= text.size(); at = size_t(g_utf8_next_char(text.data() + at) - text.data())) {
        ASSERT_EQ(got.caretX(at), want.caretX(at)) << at;
        ASSERT_EQ(got.nextCursor(at, true), want.nextCursor(at, true)) << at;
        ASSERT_EQ(got.previousCursor(at, true), want.previousCursor(at, true)) << at;
        ASSERT_EQ(got.nextCursor(at, false), want.nextCursor(at, false)) << at;
        ASSERT_EQ(got.previousCursor(at, false), want.previousCursor(at, false)) << at;
        if (at == text.size())
            break;
    }
    // One point left of the text, one within reach of it and one far to the right, each a pixel
    // below the line's top so that it hits that line.
    for (const auto& line : want.lines())
        for (double x : {-3.0, 40.0, 1000.0})
            ASSERT_EQ(got.caretAt(x, line.top + 1), want.caretAt(x, line.top + 1)) << line.begin;
}

// Pixels that differ between the two layouts drawn in a box `w` wide.
int differingPixels(const TextLayout& a, const TextLayout& b, int w) {
    // The canvas takes its height from the layout, with at least one pixel of text height plus
    // some spare, so an empty layout still gets a bitmap.
    auto pixels = [w](const TextLayout& l) {
        Canvas c(w, int(std::max(l.textHeight(), 1.0)) + 8);
        c.paint([&](cairo_t* cr) { l.draw(cr); });
        return c.bitmap;
    };
    const auto pa = pixels(a), pb = pixels(b);
    // Layouts of different height give canvases of different size, which cannot be compared pixel
    // by pixel. The -1 can't be mistaken for a count and fails a test that expects 0.
    if (pa->height() != pb->height())
        return -1;
    int differing = 0;
    for (int y = 0; y < pa->height(); ++y)
        for (int x = 0; x < pa->width(); ++x)
            differing += pa->getPixel32(x, y) != pb->getPixel32(x, y);
    return differing;
}

} // namespace

TEST(TextLayout, LinesArePlacedByTheMetricFormulas) {
    const TextFormat f(LiberationSans, 20);
    Laid one("Hello", f);
    ASSERT_EQ(one.layout.lines().size(), 1u);
    const auto& m = one.layout.lines()[0].metrics;
    EXPECT_NEAR(m.ascent, ascent(20), 1e-9);
    EXPECT_NEAR(m.descent, descent(20), 1e-9);
    EXPECT_EQ(m.leading, 0);
    // The gutter: an unindented line starts 2 pixels inside the box, and the first line's top is
    // at 2 as well.
    EXPECT_EQ(m.x, 2);
    EXPECT_NEAR(one.layout.textHeight(), ascent(20) + descent(20), 1e-9);
    EXPECT_NEAR(one.layout.textWidth(), m.width, 1e-9);
    EXPECT_GT(m.width, 40);

    for (double leading : {5.0, -3.0}) {
        TextFormat spaced = f;
        spaced.leading = leading;
        Laid three("a\nb\r\nc", spaced);
        const auto& lines = three.layout.lines();
        ASSERT_EQ(lines.size(), 3u);
        // With a leading of 5 the step is 27.34, which puts the tops at 2, 29.34 and 56.69. The
        // last line's own height includes the leading but the text height does not: 3 * 22.34 + 10
        // = 77.03. A negative leading pulls the lines together in the same way.
        const double step = ascent(20) + descent(20) + leading;
        EXPECT_NEAR(lines[1].top, 2 + step, 1e-9);
        EXPECT_NEAR(lines[2].top, 2 + 2 * step, 1e-9);
        EXPECT_NEAR(lines[2].metrics.height, step, 1e-9);
        EXPECT_NEAR(three.layout.textHeight(), 3 * (ascent(20) + descent(20)) + 2 * leading, 1e-9);
        EXPECT_EQ(lines[1].begin, 2u);
        EXPECT_EQ(lines[1].end, 5u);  // the "\r\n" closes line 1
    }
}

TEST(TextLayout, MixedSizesAndEmptyText) {
    const std::string text = "small BIG";
    TextLayout mixed;
    // The first run is "small " with its space, bytes 0 to 6, and the second is "BIG". The line
    // takes the ascent and descent of the larger run, about 27.16 and 6.36, so the big letters do
    // not reach into a neighbouring line.
    mixed.layout(text, {{0, 6, TextFormat(LiberationSans, 10)}, {6, 9, TextFormat(LiberationSans, 30)}},
                 TextFormat(LiberationSans, 10), 400, false);
    EXPECT_NEAR(mixed.lines()[0].metrics.ascent, ascent(30), 1e-9);
    EXPECT_NEAR(mixed.lines()[0].metrics.descent, descent(30), 1e-9);

    TextFormat spaced(LiberationSans, 16);
    spaced.leading = 4;
    // There is no character to measure, so the height comes from the default format. The leading
    // of 4 is left out because no second line follows.
    Laid empty("", spaced);
    ASSERT_EQ(empty.layout.lines().size(), 1u);
    EXPECT_EQ(empty.layout.lines()[0].metrics.width, 0);
    EXPECT_NEAR(empty.layout.lines()[0].metrics.ascent, ascent(16), 1e-9);
    EXPECT_NEAR(empty.layout.textHeight(), ascent(16) + descent(16), 1e-9);

    Laid trailing("x\n", spaced);  // a final break opens an empty last line
    EXPECT_EQ(trailing.layout.lines().size(), 2u);
}

TEST(TextLayout, WordWrapBreaksAtSpacesAndInsideLongWords) {
    const TextFormat f(LiberationSans, 14);
    Laid wrapped("the quick brown fox jumps over the lazy dog", f, 100, true);
    const auto& lines = wrapped.layout.lines();
    EXPECT_GT(lines.size(), 2u);
    // Of the 100 pixels the gutters take 2 on each side, which leaves 96 for text.
    for (const auto& l : lines)
        EXPECT_LE(l.metrics.width - 5, 96) << l.begin;  // a trailing space may hang over
    EXPECT_EQ(lines[1].begin, 10u);  // "the quick " | "brown fox "
    // Without a single space the text can only reach a third line by breaking between letters.
    Laid longWord("abcdefghijklmnopqrstuvwxyzabcdefghijklmnop", f, 100, true);
    EXPECT_GT(longWord.layout.lines().size(), 2u);
    // With wrapping off the width sets no limit, and the one line runs far beyond the 100 pixels.
    Laid unwrapped("the quick brown fox jumps over the lazy dog", f, 100, false);
    EXPECT_EQ(unwrapped.layout.lines().size(), 1u);
    EXPECT_GT(unwrapped.layout.textWidth(), 200);
}

TEST(TextLayout, AlignmentMarginsAndIndentByPixels) {
    // The ink centre is read for "center" only; the other cases carry -1 as a filler.
    struct Case { const char* align; double left, right, indent; double inkCentre; };
    const double w = 300;
    // "end" goes through the same checks as "right", since for left-to-right text the end of the
    // line is on the right.
    for (const Case& c : {Case{"left", 0, 0, 0, -1}, Case{"right", 0, 0, 0, -1}, Case{"center", 0, 0, 0, 150},
                          Case{"left", 30, 0, 20, -1}, Case{"right", 0, 40, 0, -1}, Case{"end", 0, 0, 0, -1}}) {
        TextFormat f(LiberationSans, 20, 0, {}, {}, {}, {}, {}, c.align, c.left, c.right, c.indent);
        Laid l("Wide", f, w);
        const Rectangle box = ink(l.layout, int(w), 40);
        const auto& m = l.layout.lines()[0].metrics;
        const std::string align = c.align;
        if (align == "left") {
            // A left margin of 30 and an indent of 20 add up with the gutter: the line starts at
            // 52.
            EXPECT_NEAR(m.x, 2 + c.left + c.indent, 1e-9);
            EXPECT_NEAR(box.x, m.x, 2) << align;
        } else if (align == "center") {
            EXPECT_NEAR(box.x + box.width / 2, c.inkCentre, 2);
        } else {
            // With a right margin of 40 the line must end at 300 - 2 - 40 = 258. The ink gets some
            // tolerance, as a glyph need not fill its advance width.
            EXPECT_NEAR(m.x + m.width, w - 2 - c.right, 1e-9);
            EXPECT_NEAR(box.right(), w - 2 - c.right, 3) << align;
        }
    }
}

TEST(TextLayout, CaretPositionsAndCharacterHits) {
    const TextFormat f(LiberationSans, 20);
    // The bytes are a0 b1, a space at 2, c3 d4, the break at 5, the emoji at 6 to 9 and z at 10.
    // The offsets below follow from that.
    const std::string text = "ab cd\n\xF0\x9F\x98\x80z";  // an emoji outside the basic plane
    Laid l(text, f);
    EXPECT_EQ(l.layout.caretX(0), 2);
    EXPECT_LT(l.layout.caretX(1), l.layout.caretX(2));
    EXPECT_EQ(l.layout.lineOf(6), 1);
    EXPECT_EQ(l.layout.nextCursor(6, false), 10u);  // over the whole 4-byte character
    EXPECT_EQ(l.layout.previousCursor(10, false), 6u);
    EXPECT_EQ(l.layout.nextCursor(5, false), 6u);      // across the line break
    EXPECT_EQ(l.layout.previousCursor(6, false), 5u);
    EXPECT_EQ(l.layout.nextCursor(0, true), 3u);       // to the next word
    EXPECT_EQ(l.layout.previousCursor(5, true), 3u);
    const double midB = (l.layout.caretX(1) + l.layout.caretX(2)) / 2;
    // charAt answers only for a point on a character and is empty elsewhere. caretAt below takes
    // points outside the text too and gives the nearest place on the line.
    EXPECT_EQ(l.layout.charAt(midB, 10), 1u);
    EXPECT_FALSE(l.layout.charAt(1, 10));    // in the gutter
    EXPECT_FALSE(l.layout.charAt(300, 10));  // beside the line
    EXPECT_FALSE(l.layout.charAt(10, 200));  // below the text
    // Far to the right of the first line the caret goes to 5, before the break. It must not go to
    // 6, which already belongs to the second line.
    EXPECT_EQ(l.layout.caretAt(300, 10), 5u);
    // The first line ends at about 24.3, so y = 40 is on the second one, and a point left of it
    // gives that line's start.
    EXPECT_EQ(l.layout.caretAt(-5, 40), 6u);
    // Just past the middle of the "b" the nearer place is behind it, so the offset is 2 and not 1.
    EXPECT_EQ(l.layout.caretAt(midB + 0.3, 10), 2u);
    EXPECT_EQ(l.layout.direction(), "ltr");
    // Digits do not fix a direction by themselves; the first strong character decides, here a
    // Hebrew letter, although it is not at the start.
    Laid rtl("123 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", f);  // digits, then Hebrew
    EXPECT_EQ(rtl.layout.direction(), "rtl");
}

TEST(TextLayout, CjkRendersWithGlyphsAndTextScalesAsVectors) {
    const TextFormat f(LiberationSans, 20);
    Laid cjk("中文字体", f);
    // Liberation Sans has no Chinese characters, so the glyphs must come from a fallback font. The
    // count would rise for characters that were drawn as placeholder boxes.
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(cjk.layout.lines()[0].pango->layout), 0);
    const Rectangle box = ink(cjk.layout, 200, 40);
    EXPECT_GT(box.width, 60);

    Laid word("Sharp", f);
    const Rectangle one = ink(word.layout, 120, 40, 1), four = ink(word.layout, 480, 160, 4);
    EXPECT_NEAR(four.width / one.width, 4, 0.15);
    // Drawn at 4x the glyph edges stay crisp: most ink pixels are solid.
    auto solidShare = [](const TextLayout& layout, int w, int h, double scale) {
        Canvas c(w, h);
        Matrix m;
        m.scale(scale, scale);
        c.paint([&](cairo_t* cr) { layout.draw(cr); }, m);
        return testing_canvas::solidShare(*c.bitmap);
    };
    EXPECT_GT(solidShare(word.layout, 480, 160, 4), solidShare(word.layout, 120, 40, 1) + 0.2);
}

TEST(TextLayout, BoldIsNeverSynthesised) {
    ASSERT_TRUE(FontRegistry::registerFont("Only Regular", "/usr/share/fonts/truetype/paratype/PTS55F.ttf"));
    // Uses the same regular file as "Only Regular", but here a second font is registered under the
    // name with " Bold" added, and a bold run is to pick that one up.
    ASSERT_TRUE(FontRegistry::registerFont("Pair", "/usr/share/fonts/truetype/paratype/PTS55F.ttf"));
    ASSERT_TRUE(FontRegistry::registerFont("Pair Bold", "/usr/share/fonts/truetype/paratype/PTS75F.ttf"));
    auto picture = [](const char* font, bool bold) {
        TextFormat f(font, 24);
        f.bold = bold;
        Laid l("Heavy", f);
        auto c = std::make_shared<Canvas>(160, 40);
        c->paint([&](cairo_t* cr) { l.layout.draw(cr); });
        return c;
    };
    // The loops use the size of the canvases made by picture, 160 by 40, and have to change
    // together with it.
    auto same = [](const Canvas& a, const Canvas& b) {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 160; ++x)
                if (a.at(x, y) != b.at(x, y))
                    return false;
        return true;
    };
    // Asking for bold where only a regular face is registered must give the very same pixels. The
    // second check shows that the comparison does see a real bold face.
    EXPECT_TRUE(same(*picture("Only Regular", false), *picture("Only Regular", true)));
    EXPECT_FALSE(same(*picture("Pair", false), *picture("Pair", true)));
}

TEST(TextLayout, RunsEditing) {
    namespace runs = platform::runs;
    const TextFormat a("A"), b("B");
    std::vector<TextRun> r{{0, 10, a}};
    // Bytes 3 to 5 give way to four new ones. The runs become 0 to 3 in A, 3 to 7 in B and 7 to 12
    // in A, the last one moved by the two bytes gained.
    runs::replace(r, 3, 5, 4, b);  // 10 bytes → 12
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1].begin, 3u);
    EXPECT_EQ(r[1].end, 7u);
    EXPECT_EQ(r[2].end, 12u);
    // With nothing inserted, format B leaves no run behind. What remains is A from 0 to 3 and from
    // 3 to 8, and equal neighbours must merge into one run.
    runs::replace(r, 3, 7, 0, b);  // removing the middle joins the two halves
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].end, 8u);
    TextFormat bold;
    bold.bold = true;
    // Splits the single run at 2 and 4. Only bold is set in the format applied, so the font of the
    // middle run stays "A".
    runs::apply(r, 2, 4, bold);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(runs::at(r, 2, {}).font, "A");
    EXPECT_TRUE(runs::at(r, 3, {}).bold.value_or(false));
    // Over bytes 0 to 4 half is bold and half is not, so bold comes back empty while the shared
    // font is still reported.
    EXPECT_FALSE(runs::common(r, 0, 4, {}).bold.has_value());
    EXPECT_EQ(runs::common(r, 0, 4, {}).font, "A");
    std::vector<TextRun> none;
    // An empty list has no run to split or extend, so the insertion has to create the first one.
    runs::replace(none, 0, 0, 3, b);
    EXPECT_EQ(none.size(), 1u);
}

// Long paragraphs shaped in pieces, and pieces kept through edits, give exactly the lines, caret places and pixels
// of each paragraph shaped whole.
TEST(TextLayout, LongParagraphsInPiecesMatchWholeParagraphs) {
    const TextFormat plain(LiberationSans, 14);
    TextFormat bold = plain, justified = plain, spaced = plain, indented = plain;
    bold.bold = true;
    justified.align = "justify";
    spaced.letterSpacing = 1.5;
    indented.indent = 30;
    // Adds whole parts until the length is reached, so the result may be longer than asked for but
    // never ends inside a multi-byte character.
    auto repeat = [](const std::string& part, size_t bytes) {
        std::string s;
        while (s.size() < bytes) s += part;
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        TextFormat format;
        double width;
    };
    const std::vector<Case> cases = {
        {"sentences", repeat("Keep the ball moving and talk to each other. ", 900), plain, 370},
        {"long words", repeat("a " + std::string(70, 'w') + " (b) [c] 10,5 \"q\" x-y ", 900), plain, 150},
        {"spaces and umlauts", repeat("Über   die Linie,  dann  zurück. ( Pässe )  ", 900), plain, 200},
        {"justified", repeat("Players warm up in pairs along the line. ", 900), justified, 300},
        {"letter spacing", repeat("Short passes, left foot, right foot. ", 900), spaced, 260},
        {"indent", repeat("One two three four five six. ", 500) + "\n" + repeat("Seven eight nine. ", 500), indented,
         240},
        {"right to left", repeat("abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D def ", 900), plain, 200},
    };
    // The first character boundary at or after byte `at`.
    auto boundary = [](const std::string& text, size_t at) {
        // Bytes of the form 10xxxxxx continue a character and are skipped. An offset on the second
        // byte of "ü" moves one byte on; one beyond the text is first cut to its length.
        at = std::min(at, text.size());
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
        return at;
    };
    // The bold stretch depends on the text's length, so the runs must be built again after each
    // edit. For 900 bytes of plain letters it lies from 300 to 500.
    auto runsOf = [&](const std::string& text, const TextFormat& f) {
        // A bold stretch across the middle of the text, so pieces also meet format changes.
        const size_t a = boundary(text, text.size() / 3), b = boundary(text, text.size() / 3 + 200);
        return std::vector<TextRun>{{0, a, f}, {a, b, [&] { TextFormat g = f; g.bold = true; return g; }()},
                                    {b, text.size(), f}};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = runsOf(c.text, c.format);
        // Larger than any text here, so nothing is split and the paragraph is shaped whole. The
        // call returns the former value, which the hook puts back when the case ends.
        const size_t kept = TextLayout::setPieceBytes(100000);
        const auto restore = testsupport::ScopedHook::restoring([kept] { TextLayout::setPieceBytes(kept); });
        TextLayout whole;
        whole.layout(c.text, runs, c.format, c.width, true);
        TextLayout::setPieceBytes(200);
        TextLayout pieces;
        pieces.layout(c.text, runs, c.format, c.width, true);
        // Makes sure the case has enough lines to be worth comparing before the exact checks
        // start.
        EXPECT_GT(pieces.lines().size(), 10u);
        expectSame(pieces, whole, c.text, "laid out");
        EXPECT_EQ(differingPixels(pieces, whole, int(c.width)), 0);

        // Edits at a piece's start, inside one, and removals that pull words back onto earlier lines.
        std::string text = c.text, before;
        // The edits build on each other, so each offset refers to the text as already changed. The
        // "sentences" text goes from 900 bytes to 901, 900, 870, 911 and 907.
        for (const auto& [at, remove, insert] : std::vector<std::tuple<size_t, size_t, std::string>>{
                 {400, 0, "x"}, {401, 1, ""}, {700, 30, ""}, {700, 0, std::string(40, 'k') + " "}, {3, 5, "Z"}}) {
            // After the loop this holds the text without the last edit, the one that put "Z" near
            // the start.
            before = text;
            const size_t from = boundary(text, at);
            // Both ends of the removal are moved to character boundaries, so an edit in the middle
            // of "ä" cannot leave broken UTF-8.
            text.replace(from, boundary(text, from + remove) - from, insert);
            const auto edited = runsOf(text, c.format);
            // Lays out again in the same object on purpose: only an object that has already held
            // the earlier text can have pieces to keep.
            pieces.layout(text, edited, c.format, c.width, true);
            // The setting is global, so it is raised for the reference only and lowered again
            // right after. Otherwise the next edit would be laid out unsplit and the test would
            // compare two whole paragraphs.
            TextLayout::setPieceBytes(100000);
            TextLayout fresh;
            fresh.layout(text, edited, c.format, c.width, true);
            TextLayout::setPieceBytes(200);
            expectSame(pieces, fresh, text, "edited at " + std::to_string(at));
        }
        // Set back to the text before the last edit, as a fitting search does: the kept shapes serve again.
        pieces.layout(before, runsOf(before, c.format), c.format, c.width, true);
        TextLayout::setPieceBytes(100000);
        TextLayout fresh;
        fresh.layout(before, runsOf(before, c.format), c.format, c.width, true);
        TextLayout::setPieceBytes(200);
        expectSame(pieces, fresh, before, "set back");
    }
}

// A short wrapped paragraph laid out unwrapped first gives exactly the wrapped layout: on one line when it fits with
// room to spare, wrapped when it does not (boxes from far too narrow to just wider than the line).
TEST(TextLayout, ShortParagraphsLaidOutUnwrappedMatchWrapped) {
    const TextFormat plain(LiberationSans, 14);
    TextFormat spaced = plain, indented = plain, hanging = plain, justified = plain, right = plain, big = plain;
    spaced.letterSpacing = 2;
    indented.indent = 25;
    hanging.indent = -15;
    justified.align = "justify";
    right.align = "right";
    big.size = 30;
    struct Case {
        const char* name;
        std::string text;
        TextFormat format;
    };
    const std::vector<Case> cases = {
        {"words", "Players warm up in pairs, then switch sides.", plain},
        {"one word", "Touchline", plain},
        {"trailing spaces", "Left foot   ", plain},
        {"tab", "Drill\t10 min", plain},
        {"soft hyphen", "Pass\xC2\xADing and mov\xC2\xADing", plain},
        {"line separator", "First\xE2\x80\xA8second", plain},
        {"letter spacing", "Short passes, left foot.", spaced},
        {"indent", "One two three four.", indented},
        {"hanging indent", "One two three four.", hanging},
        {"justified", "Players warm up in pairs.", justified},
        {"right", "Right foot only.", right},
        {"right to left", "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D def", plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bold run in the middle (and, for a larger size, in front) so runs meet at and inside words.
        const size_t third = std::min<size_t>(c.text.size(), 6);
        TextFormat bold = c.format;
        bold.bold = true;
        for (const auto& runs : {std::vector<TextRun>{{0, c.text.size(), c.format}},
                                 std::vector<TextRun>{{0, 2, big}, {2, third, bold}, {third, c.text.size(), c.format}}}) {
            // Returns the former setting, which the hook restores once this list of runs is done.
            const bool kept = platform::text_layout::setOneLineFirst(false);
            const auto restore =
                testsupport::ScopedHook::restoring([kept] { platform::text_layout::setOneLineFirst(kept); });
            TextLayout unwrapped;
            // Laid out without wrapping to learn how wide the text is on a single line; the box
            // widths below are derived from that.
            unwrapped.layout(c.text, runs, c.format, 2000, false);
            // The narrowest box that holds the line: the text, the gutters of 2 on each side and
            // the indent. An indent of 25 adds 25, but a hanging one of -15 adds nothing.
            const double natural = unwrapped.textWidth() + 4 + std::max(c.format.indent.value_or(0), 0.0);
            // The first three are too narrow when the line fills its natural width, the third by a
            // single pixel. The next ones fit with growing room, the closest by half a pixel,
            // where a wrong choice between one line and several would show first.
            for (double width : {30.0, natural * 0.6, natural - 1, natural + 0.5, natural + 8, natural + 20, 600.0}) {
                SCOPED_TRACE(width);
                platform::text_layout::setOneLineFirst(false);
                TextLayout wrapped;
                wrapped.layout(c.text, runs, c.format, width, true);
                platform::text_layout::setOneLineFirst(true);
                TextLayout first;
                first.layout(c.text, runs, c.format, width, true);
                expectSame(first, wrapped, c.text, "laid out");
                // The canvas is 10 pixels wider than the box, so ink that hangs over its edge,
                // such as a trailing space's neighbour, is compared too.
                EXPECT_EQ(differingPixels(first, wrapped, int(width) + 10), 0);
            }
        }
    }
}

// Small letter-spaced text at the window's scale, and tiny plain text such as a page preview's labels drawn small:
// every glyph keeps its own place, so equal letters stand equally far apart (glyphs put on whole pixels made gaps
// one pixel wider here and there inside a word), in the colour of its format; a run without spacing after it follows
// where the spaced run ends.
TEST(TextLayout, LetterSpacedGlyphsKeepTheirExactPlaces) {
    struct Case {
        const char* name;
        double size, spacing, scale;
        const char* text;
    };
    for (const Case k : {Case{"letter-spaced", 8, 0.5, 1.58, "IIIIIIIIIIII"},
                         Case{"tiny", 7, 0, 1.25, "I I I I I I I I I I I I"}}) {
        SCOPED_TRACE(k.name);
        TextFormat f(LiberationSans, k.size);
        f.letterSpacing = k.spacing;
        // Red ink on white takes away blue, so the blue byte below measures how much ink a pixel
        // holds, while red and green tell its colour.
        f.color = 0xFF0000;
        const std::string text = k.text;
        Laid spaced(text, f);
        Canvas c(200, 30);
        Matrix m;
        m.scale(k.scale, k.scale);
        c.paint([&](cairo_t* cr) { spaced.layout.draw(cr); }, m);
        c.keep(std::string("stems_") + k.name);
        // Each stem's centre: the ink-weighted mean of its columns (white between stems).
        std::vector<double> centres;
        double weight = 0, moment = 0;
        bool red = true;
        for (int x = 0; x < c.bitmap->width(); ++x) {
            double column = 0;
            for (int y = 0; y < c.bitmap->height(); ++y) {
                const uint32_t p = c.at(x, y);
                // A white pixel adds 0 and a fully red one 255, so partly covered edge pixels
                // count by their share.
                column += 255 - (p & 0xFF);
                // Only pixels more than about half covered are judged; paler edge pixels are mixed
                // with the white ground and would fail without the colour being wrong.
                if ((p & 0xFF) < 0x80) red = red && ((p >> 16) & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) < 0x80;
            }
            if (column > 0) {
                weight += column;
                // Weighting by ink gives a centre finer than a pixel: 100 at column 10 and 300 at
                // column 11 make 4300 / 400 = 10.75.
                moment += column * x;
            } else if (weight > 0) {
                // A stem is closed by the first empty column after it. The canvas must therefore
                // be wider than the text, or the last stem would not be recorded.
                centres.push_back(moment / weight);
                weight = moment = 0;
            }
        }
        // One centre for each "I". Stems that run into each other would give fewer and make the
        // distances below meaningless.
        ASSERT_EQ(centres.size(), std::ranges::count(text, 'I'));
        // The mean distance: twelve stems have eleven gaps. If it were 4.3, glyphs on whole pixels
        // would stand 4 or 5 apart, and both miss it by more than the 0.25 allowed.
        const double step = (centres.back() - centres.front()) / double(centres.size() - 1);
        for (size_t i = 1; i < centres.size(); ++i)
            EXPECT_NEAR(centres[i] - centres[i - 1], step, 0.25) << i;
        EXPECT_TRUE(red);
    }
    constexpr double kScale = 1.58;
    TextFormat f(LiberationSans, 8);
    f.letterSpacing = 0.5;

    // Spaced, then plain: the line's ink ends where its layout says.
    TextFormat plain(LiberationSans, 8);
    const std::string mixed = "IIIIII IIIIII";
    TextLayout both;
    // The spaced run takes the first seven bytes, the space included, so the plain letters start
    // right after spaced text.
    both.layout(mixed, {{0, 7, f}, {7, mixed.size(), plain}}, plain, 400, false);
    const Rectangle drawn = ink(both, 200, 30, kScale);
    const auto& line = both.lines()[0];
    // The ink is measured in scaled pixels and divided by the scale to compare it with the
    // layout's own units. If the plain run were placed without regard to the spacing before it,
    // the line would end too early.
    EXPECT_NEAR(drawn.right() / kScale, line.originX + line.metrics.width, 1.5);
    EXPECT_NEAR(drawn.x / kScale, line.originX, 1.5);
}
