/*
 * Drives text fields with keys, typed text, mouse presses and IME strings sent through the
 * application's input object, then reads back text, selection, caret, scroll position and the
 * number of change events. The fixture keeps one headless application with one focused field;
 * tests about formats, line queries or pixels mostly create a bare field instead. Between cases
 * the fixture swaps in a fresh field on the same stage, so the application lives on while the
 * field's state and the change counter start anew. Pixel tests draw a field and measure the box
 * around everything that is not white.
 */
#include "platform/TextField.h"

#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/Canvas.h"
#include "platform/Clipboard.h"
#include "platform/FocusEvent.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/RenderContext.h"
#include "platform/Stage.h"
#include "platform/TextEvent.h"
#include "support/ScopedHook.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cmath>

using platform::Application;
using platform::BackendKind;
using platform::Event;
using platform::KeyboardEvent;
using platform::MouseEvent;
using platform::Rectangle;
using platform::Stage;
using platform::TextField;
using platform::TextFormat;
using testing_canvas::Canvas;
namespace Mod = platform::Mod;

namespace {

// Given to TextFormat as the font, so the tests that use it name one exact file and not a family
// the system would have to resolve.
const std::string Liberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// A focused field at the stage origin on the headless application, driven through the real input path.
struct Fixture {
    // Declared before the field, so it is destroyed after it: the stage is still there when the
    // fixture lets go of its field.
    std::shared_ptr<Application> app =
        Application::create({.width = 400, .height = 300, .backend = BackendKind::Headless});
    std::shared_ptr<TextField> field = TextField::create();
    // Raised by a listener that captures this fixture's address, so a fixture must stay where it
    // was built; a copy's field would go on counting into the first one.
    int changes = 0;

    explicit Fixture(bool input = true) { setUp(input); }
    // One application at a time: later cases of a test take a fresh field instead of a second fixture.
    void reset(bool input = true) {
        // The old field has to leave the stage while the pointer to it is still held. After the
        // swap below nothing here could name it for removal.
        app->stage().removeChild(field);
        field = TextField::create();
        changes = 0;
        setUp(input);
    }
    // Focus is given after the field is on the stage, and the change listener comes last, so
    // nothing done here can show up in the counter. Without input the field keeps the type it was
    // created with, which ignores typing.
    void setUp(bool input) {
        field->setDefaultTextFormat(TextFormat(Liberation, 20));
        if (input)
            field->setType("input");
        field->setWidth(300);
        field->setHeight(40);
        app->stage().addChild(field);
        app->stage().setFocus(field.get());
        field->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
    }
    // Sends the press and its release with the same modifiers, so no key stays held for the next
    // step. Ctrl and Shift are separate bits and may be combined, as in Ctrl+Shift+Right.
    void key(int32_t sdlKey, bool ctrl = false, bool shift = false) {
        const unsigned mods = (ctrl ? Mod::Ctrl : Mod::None) | (shift ? Mod::Shift : Mod::None);
        app->input().keyDown(sdlKey, mods);
        app->input().keyUp(sdlKey, mods);
    }
    // The text goes in as one string and not key by key, so filters such as restrict and the
    // length limit meet several characters in one insertion.
    void type(const std::string& text) { app->input().typeText(text); }
    // Centre of character i.
    std::pair<double, double> at(int i) const {
        // Index i must name a character that has a box, because the optional is dereferenced
        // unchecked. The result is in field coordinates; it serves as a mouse position on the
        // stage only because the field sits at the stage origin.
        const Rectangle r = *field->getCharBoundaries(i);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The two indexes come in text order and do not tell which end the caret is on. After
    // Ctrl+Shift+Home from 10 this gives 0 and 10 while the caret is at 0, so tests read
    // caretIndex as well.
    std::pair<int, int> selection() const { return {field->selectionBeginIndex(), field->selectionEndIndex()}; }
};

constexpr int32_t Backspace = SDLK_BACKSPACE, Enter = SDLK_RETURN, End = SDLK_END, Home = SDLK_HOME,
                  Left = SDLK_LEFT, Up = SDLK_UP, Right = SDLK_RIGHT, Down = SDLK_DOWN, Delete = SDLK_DELETE,
                  A = SDLK_a, C = SDLK_c, V = SDLK_v, X = SDLK_x;

// Draws the field's own content without its placement on the stage and returns the bounds of the
// pixels that differ from opaque white. That relies on the canvas starting out white and on the
// field having no background of its own.
Rectangle ink(TextField& f, int w, int h) {
    Canvas c(w, h);
    c.paint([&](cairo_t* cr) {
        platform::RenderContext ctx{cr};
        f.renderOwnContent(ctx);
    });
    return c.bitmap->getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false);
}

} // namespace

TEST(TextField, AutoSizeHeightMatchesTheLineMetrics) {
    for (double leading : {0.0, 6.0, -2.0}) {
        auto f = TextField::create();
        TextFormat fmt(Liberation, 17);
        fmt.leading = leading;
        f->setDefaultTextFormat(fmt);
        f->setText("Line one");
        f->setAutoSize("left");
        // Taken from the one-line text and used again for three lines below: font and size stay
        // the same, so the ascent and descent still hold.
        const auto m = f->getLineMetrics(0);
        EXPECT_NEAR(f->height(), m.ascent + m.descent + 4, 1e-9) << leading;
        EXPECT_NEAR(f->width(), f->textWidth() + 4, 1e-9);
        f->setText("one\ntwo\nthree");
        // Leading counts between lines only, so three lines take it twice. At size 17 a line is
        // about 18.99 high; with a leading of 6 that gives 56.98 + 12 + 4 = 72.98. The 4 is the
        // gutter, 2 on each side.
        EXPECT_NEAR(f->height(), 3 * (m.ascent + m.descent) + 2 * leading + 4, 1e-9);
        EXPECT_EQ(f->numLines(), 3);
        // Three lines have the indexes 0 to 2, and asking for metrics beyond them throws.
        // getLineOffset answers -1 in the same situation.
        EXPECT_THROW(f->getLineMetrics(3), std::out_of_range);
    }
    // The edge autoSize names stays put.
    for (const char* mode : {"left", "center", "right"}) {
        auto f = TextField::create();
        f->setDefaultTextFormat(TextFormat(Liberation, 12));
        f->setX(100);
        f->setAutoSize(mode);
        f->setText("grow");
        const double w = f->width();
        const std::string m = mode;
        // A new field is 100 wide, so it spans 100 to 200 before it shrinks. If the text needed a
        // width of 40, "center" would move x to 130 and "right" to 160, keeping the middle at 150
        // or the right edge at 200.
        const double expectedX = m == "left" ? 100 : m == "center" ? 100 + (100 - w) / 2 : 100 + (100 - w);
        EXPECT_NEAR(f->x(), expectedX, 1e-9) << mode;
    }
    auto wrapped = TextField::create();  // with wordWrap the width stays
    wrapped->setWordWrap(true);
    wrapped->setAutoSize("left");
    wrapped->setText("a long text that has to wrap over several lines in a narrow box");
    // 100 is the width a field has when created. Under word wrap autoSize must leave it alone,
    // since the width decides where the lines break.
    EXPECT_EQ(wrapped->width(), 100);
    EXPECT_GT(wrapped->numLines(), 3);
    auto empty = TextField::create();
    // Text without characters still counts as one line of zero width, which gives the caret a line
    // to stand on.
    EXPECT_EQ(empty->numLines(), 1);
    EXPECT_EQ(empty->textWidth(), 0);
}

TEST(TextField, WrapAndAlignmentByPixels) {
    auto f = TextField::create();
    f->setWidth(200);
    f->setHeight(200);
    f->setWordWrap(true);
    // The empty braces leave the attributes between colour and alignment unset, so the field falls
    // back on its defaults for them.
    f->setDefaultTextFormat(TextFormat(Liberation, 16, 0x000000, {}, {}, {}, {}, {}, "right"));
    f->setText("right aligned words wrapping inside a box");
    EXPECT_GT(f->numLines(), 1);
    const Rectangle box = ink(*f, 200, 200);
    // The box is 200 wide with a gutter of 2, so right-aligned lines end at 198. The tolerance
    // covers the blank margin that belongs to the last glyph.
    EXPECT_NEAR(box.right(), 198, 2);
    EXPECT_GT(box.height, 2 * 16);
    // Only the alignment carries a value here, so the same text moves to the other side without a
    // new font, size or colour being asked for.
    f->setTextFormat(TextFormat({}, {}, {}, {}, {}, {}, {}, {}, "left"));
    const Rectangle left = ink(*f, 200, 200);
    EXPECT_NEAR(left.x, 2, 2);
    f->setBorder(true);
    f->setBackground(true);
    f->setBackgroundColor(0x00FF00);
    // The ink helper is of no use once a background fills the box, because every pixel inside then
    // differs from white. Single pixels are read instead.
    Canvas c(200, 200);
    c.paint([&](cairo_t* cr) {
        platform::RenderContext ctx{cr};
        f->renderOwnContent(ctx);
    });
    EXPECT_EQ(c.at(0, 100), 0xFF000000u);     // border on the box edge
    EXPECT_EQ(c.at(199, 199), 0xFF000000u);
    EXPECT_EQ(c.at(150, 190), 0xFF00FF00u);   // background inside
}

TEST(TextField, TextHtmlAndLineQueries) {
    auto f = TextField::create();
    // The break tag becomes one "\n" and the entity one "&", which gives a0 b1 \n2 c3 &4 d5 e6:
    // seven characters, with the second line starting at 3 and only index 6 bold.
    f->setHtmlText("ab<br>c&amp;d<b>e</b>");
    EXPECT_EQ(f->text(), "ab\nc&de");
    EXPECT_EQ(f->length(), 7);
    EXPECT_EQ(f->numLines(), 2);
    EXPECT_EQ(f->getLineOffset(1), 3);
    EXPECT_EQ(f->getLineOffset(2), -1);
    EXPECT_EQ(f->getLineLength(0), 3);  // the break belongs to its line
    EXPECT_EQ(f->getLineText(1), "c&de");
    EXPECT_EQ(f->getLineIndexOfChar(4), 1);
    EXPECT_TRUE(f->getTextFormat(6, 7).bold.value_or(false));
    // Index 7 is one past the last character and has no box, so callers must test the optional
    // before they use it.
    EXPECT_FALSE(f->getCharBoundaries(7));
    EXPECT_TRUE(f->getCharBoundaries(6));
    EXPECT_EQ(f->htmlText(), "ab<br>c&amp;d<b>e</b>");
    // Plain text is taken literally, tags included, and the bold that the markup had brought must
    // be gone afterwards.
    f->setText("<b>not markup</b>");
    EXPECT_EQ(f->text(), "<b>not markup</b>");
    EXPECT_FALSE(f->getTextFormat().bold.has_value());
    f->setText("x\r\ny\rz");  // every break style breaks, the text keeps them
    // "\r\n" counts as one break and the lone "\r" as another, so six characters make three lines.
    EXPECT_EQ(f->numLines(), 3);
    EXPECT_EQ(f->text(), "x\r\ny\rz");
    // One pixel right and two down from the corner of the first character's box, which is a point
    // surely inside it.
    const auto [cx, cy] = std::pair{f->getCharBoundaries(0)->x + 1, f->getCharBoundaries(0)->y + 2};
    EXPECT_EQ(f->getCharIndexAtPoint(cx, cy), 0);
    // x = 90 is inside the field but far to the right of the single "x" on that line. The query
    // answers -1 there and does not snap to the nearest character.
    EXPECT_EQ(f->getCharIndexAtPoint(90, cy), -1);
}

TEST(TextField, DefaultFormatRestylesOnlyWhatItSets) {
    auto f = TextField::create();
    f->setText("bold then plain");
    TextFormat bold;
    bold.bold = true;
    // The end index is exclusive: 0 to 4 covers the four letters of "bold".
    f->setTextFormat(bold, 0, 4);
    TextFormat red;
    red.color = 0xFF0000;
    f->setDefaultTextFormat(red);
    EXPECT_EQ(f->getTextFormat(0, 4).color, 0xFF0000u);
    EXPECT_TRUE(f->getTextFormat(0, 4).bold.value_or(false));
    EXPECT_EQ(f->getTextFormat(10, 12).color, 0xFF0000u);
    // Called without a range, the query covers the whole text, and an attribute comes back empty
    // when its characters disagree on it.
    EXPECT_FALSE(f->getTextFormat().bold.has_value());  // mixed over the whole text
    EXPECT_EQ(f->defaultTextFormat().color, 0xFF0000u);
    f->setTextFormat(red, 5);  // one character only
    // Must win over every colour set so far, the red default as well as the red given to character
    // 5, so that the whole text reports one blue.
    f->setTextColor(0x0000FF);
    EXPECT_EQ(f->textColor(), 0x0000FFu);
    EXPECT_EQ(f->getTextFormat().color, 0x0000FFu);
    // The same text set again is plain again: range formats and the markup's go.
    f->setText("bold then plain");
    // The string equals the current one, so setText must not return early on equal text; otherwise
    // the range format would survive.
    EXPECT_FALSE(f->getTextFormat(0, 4).bold.has_value());
    f->setHtmlText("<b>bold</b> then plain");
    f->setText("bold then plain");
    EXPECT_FALSE(f->getTextFormat(0, 4).bold.has_value());
    // The formats of the old text go, but the blue from setTextColor belongs to the default format
    // and colours the new text too.
    EXPECT_EQ(f->getTextFormat(0, 4).color, 0x0000FFu);
}

TEST(TextField, RangeFormatAnswersTheDefaultsForAttributesNoSpanSet) {
    auto f = TextField::create();
    f->setText("abc");
    TextFormat red;
    red.color = 0xFF0000;
    // With an index and no end only the "a" turns red. The later cases need the "b" and "c"
    // without any colour of their own.
    f->setTextFormat(red, 0);
    TextFormat big;
    big.size = 20;
    big.align = "right";
    // Sets size and alignment but no colour. A query on "b" must therefore still find the initial
    // black, and on "a" the red from its span.
    f->setDefaultTextFormat(big);
    struct Case {
        int begin, end;
        std::optional<uint32_t> color;
        std::optional<double> size;
        std::optional<std::string> align;
    };
    const Case cases[] = {
        {1, 3, 0x000000, 20, "right"},    // the colour no span set
        {0, 1, 0xFF0000, 20, "right"},
        {0, 3, std::nullopt, 20, "right"}, // red beside the default black
        {2, -1, 0x000000, 20, "right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.begin) + "-" + std::to_string(c.end));
        const TextFormat got = f->getTextFormat(c.begin, c.end);
        EXPECT_EQ(got.color, c.color);
        EXPECT_EQ(got.size, c.size);
        EXPECT_EQ(got.align, c.align);
        EXPECT_FALSE(got.bold.has_value()) << "set by neither the text nor the default";
    }
    const TextFormat empty = TextField::create()->getTextFormat();
    EXPECT_EQ(empty.color, 0x000000u);
    EXPECT_EQ(empty.size, 12);
    EXPECT_EQ(empty.align, "left");
}

TEST(TextField, RestrictAppliesToTypingAndPasting) {
    struct Case { const char* restrict; const char* typed; const char* kept; };
    // A caret switches between allowing and excluding, so "A-Z^Q" keeps A and Z but drops Q, and a
    // leading caret starts from everything allowed. A backslash makes "-", "^" or itself literal.
    // With "a-z^m-o", typing "lmnop" leaves "lp".
    const Case cases[] = {
        {"0-9", "a1b2", "12"},     {"^0-9", "a1b2", "ab"},         {"", "abc", ""},
        {"A-Z^Q", "AQZ", "AZ"},    {"\\-\\^\\\\", "-^\\a", "-^\\"}, {"a-z^m-o", "lmnop", "lp"},
        {"^ ", "a b", "ab"},       {"äö", "aäö", "äö"},
    };
    Fixture x;
    for (const Case& c : cases) {
        x.reset();
        x.field->setRestrict(c.restrict);
        x.type(c.typed);
        EXPECT_EQ(x.field->text(), c.kept) << c.restrict;
        // A second fresh field keeps the pasted result from being added to what was typed before.
        x.reset();
        x.field->setRestrict(c.restrict);
        platform::Clipboard::setText(c.typed);
        x.key(V, true);
        EXPECT_EQ(x.field->text(), c.kept) << c.restrict << " (paste)";
    }
    x.reset();  // text set by code is never restricted
    x.field->setRestrict("0-9");
    x.field->setText("abc");
    EXPECT_EQ(x.field->text(), "abc");
}

TEST(TextField, MaxCharsTruncatesUserTextOnly) {
    Fixture x;
    x.field->setMaxChars(5);
    x.field->setText("abcdefg");  // code is not limited
    EXPECT_EQ(x.field->length(), 7);
    x.field->setText("abc");
    x.field->setSelection(3, 3);
    // With three of five characters used only two more fit, so "defgh" is cut to "de" instead of
    // being refused as a whole.
    x.type("defgh");
    EXPECT_EQ(x.field->text(), "abcde");
    x.type("z");
    EXPECT_EQ(x.field->text(), "abcde");
    // Replacing "ab" in the full "abcde" frees two places, so X and Y go in and Z is dropped.
    x.field->setSelection(0, 2);  // a selection makes room
    platform::Clipboard::setText("XYZ");
    x.key(V, true);
    EXPECT_EQ(x.field->text(), "XYcde");
    x.reset();
    x.field->setMaxChars(4);
    x.field->setText("abc");
    x.field->setSelection(3, 3);
    // The character takes two UTF-16 units, and 3 + 2 exceeds 4. It is dropped whole, as keeping
    // one unit would leave half a pair. With a limit of 5 it fits and the length becomes 5.
    x.type("\xF0\x9F\x98\x80");  // needs two units; only one is left
    EXPECT_EQ(x.field->text(), "abc");
    x.field->setMaxChars(5);
    x.type("\xF0\x9F\x98\x80");
    EXPECT_EQ(x.field->length(), 5);
}

TEST(TextField, ChangeOnlyForUserEdits) {
    Fixture x;
    x.field->setText("hello");
    x.field->setHtmlText("<b>hello</b>");
    x.field->replaceText(0, 1, "J");
    x.field->replaceSelectedText("!");
    EXPECT_EQ(x.changes, 0);
    // From here each user edit adds one: typing makes 1, Backspace 2, Delete 3, cutting the whole
    // text 4, pasting it back 5 and the last Backspace 6. Select all and the arrow key add
    // nothing.
    x.field->setSelection(2, 2);
    x.type("y");
    EXPECT_EQ(x.changes, 1);
    x.key(Backspace);
    x.key(Delete);
    EXPECT_EQ(x.changes, 3);
    x.key(A, true);
    x.key(X, true);
    EXPECT_EQ(x.changes, 4);
    EXPECT_EQ(x.field->text(), "");
    x.key(V, true);
    EXPECT_EQ(x.changes, 5);
    x.key(Backspace, false);
    x.key(Left);  // moves are no edits
    EXPECT_EQ(x.changes, 6);
    // A prevented "textInput" drops the insertion.
    x.field->addEventListener(platform::TextEvent::TEXT_INPUT, [](Event& e) { e.preventDefault(); });
    const std::string before = x.field->text();
    x.type("q");
    EXPECT_EQ(x.field->text(), before);
    EXPECT_EQ(x.changes, 6);
}

TEST(TextField, CaretAndSelectionMoves) {
    Fixture x;
    x.field->setText("hello big world");
    x.field->setSelection(0, 0);
    struct Step { uint32_t key; bool ctrl, shift; int begin, end, caret; };
    // Each step starts from the state the one before left, so their order matters. The words begin
    // at 0, 6 and 10. Left after the selection 6 to 10 goes to 6, not 9: a plain arrow only
    // collapses a selection to its edge. In the same way Right turns 0 to 10 into 10.
    const Step steps[] = {
        {Right, false, false, 1, 1, 1},   {Right, true, false, 6, 6, 6},   {Right, true, true, 6, 10, 10},
        {Left, false, false, 6, 6, 6},    {End, false, true, 6, 15, 15},   {Home, false, false, 0, 0, 0},
        {End, true, false, 15, 15, 15},   {Left, true, false, 10, 10, 10}, {Home, true, true, 0, 10, 0},
        {Right, false, false, 10, 10, 10}, {A, true, false, 0, 15, 15},
    };
    for (const Step& s : steps) {
        x.key(s.key, s.ctrl, s.shift);
        EXPECT_EQ(x.selection(), std::make_pair(s.begin, s.end)) << "key " << s.key;
        EXPECT_EQ(x.field->caretIndex(), s.caret) << "key " << s.key;
    }
    x.field->setSelection(15, 15);
    // From index 15 this removes back to the start of the word at 10 and keeps the space before
    // it.
    x.key(Backspace, true);  // a word
    EXPECT_EQ(x.field->text(), "hello big ");
    x.key(Home);
    x.key(Delete);
    EXPECT_EQ(x.field->text(), "ello big ");

    x.reset();  // the caret never rests inside a surrogate pair
    x.field->setText("a\xF0\x9F\x98\x80z");
    // The pair occupies units 1 and 2, so index 2 lies in its middle and the caret is put back to
    // 1. Right then jumps to 3, and Backspace removes both units at once.
    x.field->setSelection(2, 2);
    EXPECT_EQ(x.field->caretIndex(), 1);
    x.key(Right);
    EXPECT_EQ(x.field->caretIndex(), 3);
    x.key(Backspace);
    EXPECT_EQ(x.field->text(), "az");

    x.reset();
    x.field->setMultiline(true);
    x.field->setHeight(200);
    x.field->setText("first\nsecond");
    x.field->setSelection(2, 2);
    x.key(Down);
    EXPECT_EQ(x.field->getLineIndexOfChar(x.field->caretIndex()), 1);
    // Going down and up again must return to the column it started from, index 2.
    x.key(Up);
    EXPECT_EQ(x.field->caretIndex(), 2);
    // End stops at index 5, before the line's own break. Enter there adds a second "\n", which
    // leaves an empty line between the two words.
    x.key(End);
    x.key(Enter);
    EXPECT_EQ(x.field->text(), "first\n\nsecond");
    x.reset();  // Enter inserts nothing without multiline
    x.field->setText("one");
    x.key(Enter);
    EXPECT_EQ(x.field->text(), "one");
}

TEST(TextField, MouseSelectsAndPasswordsNeverCopy) {
    Fixture x;
    x.field->setText("select these words");
    // Three pixels left of the centre of character 2 puts the caret in front of it, and three
    // right of the centre of character 5 puts it behind. The drag therefore selects 2 to 6.
    const auto [x2, y2] = x.at(2);
    const auto [x5, y5] = x.at(5);
    x.app->input().mouseDown(x2 - 3, y2);
    x.app->input().mouseMove(x5 + 3, y5);
    x.app->input().mouseUp(x5 + 3, y5);
    EXPECT_EQ(x.selection(), std::make_pair(2, 6));
    x.app->input().mouseMove(2, y5);  // released: no more selecting
    EXPECT_EQ(x.selection(), std::make_pair(2, 6));
    x.app->input().mouseDown(x5 + 3, y5, 1, Mod::Shift);  // shift extends from the anchor
    x.app->input().mouseUp(x5 + 3, y5, 1, Mod::Shift);
    EXPECT_EQ(x.selection(), std::make_pair(2, 6));
    // Index 9 is inside "these", which covers 7 to 12 with an exclusive end. The space after the
    // word is not selected.
    const auto [x9, y9] = x.at(9);
    x.app->input().doubleClick(x9, y9);  // the word
    EXPECT_EQ(x.selection(), std::make_pair(7, 12));
    x.key(C, true);
    EXPECT_EQ(platform::Clipboard::getText(), "these");

    x.reset();
    x.field->setText("hunter2");
    const double plain = x.field->textWidth();
    x.field->setDisplayAsPassword(true);
    EXPECT_EQ(x.field->text(), "hunter2");
    EXPECT_NE(x.field->textWidth(), plain);  // measured as bullets
    // A known text in the clipboard shows whether copy or cut wrote to it. The field's text is
    // checked as well, because a cut that copies nothing must not delete either.
    platform::Clipboard::setText("before");
    x.key(A, true);
    x.key(C, true);
    x.key(X, true);
    EXPECT_EQ(platform::Clipboard::getText(), "before");
    EXPECT_EQ(x.field->text(), "hunter2");
    x.field->setDisplayAsPassword(false);
    EXPECT_EQ(x.field->textWidth(), plain);
}

TEST(TextField, PressFocusesBeforeMouseDown) {
    Fixture x;
    auto other = TextField::create();
    other->setType("input");
    // Placed clear of the first field, which ends at y = 40. The press at (20, 110) falls within
    // this one, from y 100 to 130.
    other->setY(100);
    other->setHeight(30);
    x.app->stage().addChild(other);
    std::vector<std::string> log;
    x.field->addEventListener(platform::FocusEvent::FOCUS_OUT, [&](Event&) { log.push_back("focusOut@first"); });
    other->addEventListener(platform::FocusEvent::FOCUS_IN, [&](Event&) { log.push_back("focusIn@other"); });
    other->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) {
        // Reads the focus while the event is being delivered; looking after the press could not
        // tell which came first.
        log.push_back(x.app->stage().focus() == other.get() ? "mouseDown, focused" : "mouseDown, not focused");
    });
    x.app->input().mouseDown(20, 110);
    x.app->input().mouseUp(20, 110);
    EXPECT_EQ(log, (std::vector<std::string>{"focusOut@first", "focusIn@other", "mouseDown, focused"}));
    x.type("typed");
    EXPECT_EQ(other->text(), "typed");
    EXPECT_EQ(x.field->text(), "");
}

TEST(TextField, FocusEventsAndLeavingTheStage) {
    // A stage without an application is enough here: focus is set directly and no input is sent.
    auto stage = Stage::create(400, 300);
    auto a = TextField::create(), b = TextField::create();
    a->setType("input");
    stage->addChild(a);
    stage->addChild(b);
    std::vector<std::string> log;
    // The listeners hold raw pointers. A shared pointer to the field captured in the field's own
    // listener would keep it alive for good.
    for (auto* f : {a.get(), b.get()})
        for (const char* type : {platform::FocusEvent::FOCUS_IN, platform::FocusEvent::FOCUS_OUT})
            f->addEventListener(type, [&log, f, a = a.get()](Event& e) {
                log.push_back(e.type() + (f == a ? "@a" : "@b"));
            });
    std::vector<std::pair<bool, Rectangle>> textInput;
    // Receives whether text input is wanted and where the caret is, for placing an input method's
    // window.
    stage->textInputSink = [&](bool on, Rectangle r) { textInput.emplace_back(on, r); };
    stage->setFocus(a.get());
    ASSERT_FALSE(textInput.empty());
    EXPECT_TRUE(textInput.back().first);
    EXPECT_GT(textInput.back().second.height, 5);  // the caret box
    stage->setFocus(b.get());
    EXPECT_FALSE(textInput.back().first);  // a dynamic field takes no text input
    stage->setFocus(a.get());
    // Removing the focused field has to send its focusOut and clear the stage's focus, or the
    // stage would keep pointing at a field that has left it.
    stage->removeChild(a);
    EXPECT_EQ(log, (std::vector<std::string>{"focusIn@a", "focusOut@a", "focusIn@b", "focusOut@b", "focusIn@a",
                                             "focusOut@a"}));
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_TRUE(a->takesFocusOnPress());
    b->setSelectable(false);
    EXPECT_FALSE(b->takesFocusOnPress());
}

TEST(TextField, TypeSwitchesAtRunTimeAndImeComposes) {
    Fixture x(false);
    x.type("ignored");
    EXPECT_EQ(x.field->text(), "");
    x.field->setType("input");
    // The composed text changes the measured width but not text(), so code that reads the field
    // sees only committed characters.
    x.app->input().imeCompose("にほ", 2);
    EXPECT_EQ(x.field->text(), "");  // the pre-edit is only shown
    EXPECT_GT(x.field->textWidth(), 10);
    // Were this key handled, it could edit the text under the composition. The change count of
    // exactly 1 after the commit shows that it did nothing.
    x.key(Backspace);  // keys wait while composing
    x.app->input().imeCommit("日本");
    EXPECT_EQ(x.field->text(), "日本");
    EXPECT_EQ(x.changes, 1);
    EXPECT_EQ(x.field->caretIndex(), 2);
    x.field->setType("dynamic");
    x.type("x");
    EXPECT_EQ(x.field->text(), "日本");
}

TEST(TextField, LinksDispatchAndOpenOnlyWebAddresses) {
    std::vector<std::string> opened;
    // The opener is set for the class and not for one field. The list it writes to is declared
    // before the hook and so outlives it.
    const auto opener = testsupport::ScopedHook::viaSetter(&TextField::setUrlOpener,
                                                           [&](const std::string& url) { opened.push_back(url); });
    Fixture x(false);
    x.field->setHtmlText("<a href=\"event:drill\">A</a> <a href=\"https://example.org\">B</a> "
                         "<a href=\"file:///etc/passwd\">C</a>");
    std::vector<std::string> links;
    x.field->addEventListener(platform::TextEvent::LINK, [&](Event& e) {
        links.push_back(static_cast<platform::TextEvent&>(e).text);
    });
    // The text reads "A B C", so the links are at the even indexes with spaces between them.
    for (int i : {0, 2, 4}) {
        const auto [cx, cy] = x.at(i);
        x.app->input().click(cx, cy);
    }
    // Each link sends its event, with the "event:" prefix taken off the first. Only the https
    // address goes on to the opener; the file address ends with the event.
    EXPECT_EQ(links, (std::vector<std::string>{"drill", "https://example.org", "file:///etc/passwd"}));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});
    // Joins the first listener instead of replacing it. Preventing the default stops the opening,
    // so the count stays at 1.
    x.field->addEventListener(platform::TextEvent::LINK, [](Event& e) { e.preventDefault(); });
    const auto [bx, by] = x.at(2);
    x.app->input().click(bx, by);
    EXPECT_EQ(opened.size(), 1u);
}

TEST(TextField, KeepsTheCaretVisible) {
    Fixture x;
    x.field->setMultiline(true);
    // At size 20 a line is about 22.3 high, so six lines need some 134 pixels and cannot fit into
    // 60.
    x.field->setHeight(60);
    x.field->setText("1\n2\n3\n4\n5\n6");
    EXPECT_GT(x.field->maxScrollV(), 1);
    EXPECT_EQ(x.field->scrollV(), 1);
    x.key(End, true);
    // Scroll positions count lines from 1, so 6 is the last line and 1 the unscrolled top.
    EXPECT_EQ(x.field->bottomScrollV(), 6);
    EXPECT_EQ(x.field->scrollV(), x.field->maxScrollV());
    x.key(Home, true);
    EXPECT_EQ(x.field->scrollV(), 1);

    x.reset();
    x.field->setWidth(60);
    x.field->setText("a long single line of text");
    x.key(End);
    EXPECT_GT(x.field->scrollH(), 0);
    // The text is far wider than 60, so this holds only if the caret's box already has the
    // horizontal scroll taken off.
    EXPECT_LE(x.field->caretRect(x.field->caretIndex()).x, 60);
}

TEST(TextField, DrawnIntoBitmapsAtTheTargetScale) {
    auto f = TextField::create();
    f->setDefaultTextFormat(TextFormat(Liberation, 16));
    f->setAutoSize("left");
    f->setText("Sharp text");
    f->setX(300);  // its own placement, turn and alpha do not matter
    f->setRotation(30);
    f->setAlpha(0.2);
    platform::BitmapData one(100, 30), four(400, 120);
    one.draw(*f);
    platform::Matrix m;
    m.scale(4, 4);
    four.draw(*f, m);
    const Rectangle a = one.getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false);
    const Rectangle b = four.getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false);
    EXPECT_GT(a.width, 40);
    EXPECT_NEAR(b.width / a.width, 4, 0.2);
    EXPECT_NEAR(b.x, 4 * a.x, 4);
    // Laid out again at the target size, not an enlarged small picture.
    EXPECT_GT(testing_canvas::solidShare(four), testing_canvas::solidShare(one) + 0.2);
    platform::BitmapData clipped(400, 120);
    // The clip is in pixels of the target and is not scaled with the matrix, which would let ink
    // reach 80.
    const Rectangle clip{0, 0, 20, 120};
    clipped.draw(*f, m, nullptr, "normal", &clip);
    EXPECT_LE(clipped.getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false).right(), 20);
}
