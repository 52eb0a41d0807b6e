#include "platform/TextField.h"

#include "platform/Canvas.h"
#include "platform/Clipboard.h"
#include "platform/FocusEvent.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/RenderContext.h"
#include "platform/Stage.h"
#include "platform/TextEvent.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Event;
using platform::KeyboardEvent;
using platform::MouseEvent;
using platform::Rectangle;
using platform::Stage;
using platform::TextField;
using platform::TextFormat;
using testing_canvas::Canvas;

namespace {

const std::string Liberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// A field on a stage, focused, typed into through the same hooks the input layer uses.
struct Fixture {
    std::shared_ptr<Stage> stage = Stage::create(400, 300);
    std::shared_ptr<TextField> field = TextField::create();
    int changes = 0;
    std::vector<std::string> log;

    explicit Fixture(bool input = true) {
        field->setDefaultTextFormat(TextFormat(Liberation, 20));
        if (input)
            field->setType("input");
        field->setWidth(300);
        field->setHeight(40);
        stage->addChild(field);
        stage->setFocus(field.get());
        field->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
    }
    void key(uint32_t code, bool ctrl = false, bool shift = false) {
        KeyboardEvent e(KeyboardEvent::KEY_DOWN);
        e.keyCode = code;
        e.ctrlKey = ctrl;
        e.shiftKey = shift;
        field->dispatchEvent(e);
    }
    void mouse(const char* type, double x, double y, bool down = true, bool shift = false) {
        MouseEvent e(type);
        e.localX = x;
        e.localY = y;
        e.buttonDown = down;
        e.shiftKey = shift;
        field->dispatchEvent(e);
    }
    // Centre of character i.
    std::pair<double, double> at(int i) const {
        const Rectangle r = *field->getCharBoundaries(i);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    std::pair<int, int> selection() const { return {field->selectionBeginIndex(), field->selectionEndIndex()}; }
};

constexpr uint32_t Backspace = 8, Enter = 13, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
                   Delete = 46, A = 65, C = 67, V = 86, X = 88;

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
        const auto m = f->getLineMetrics(0);
        EXPECT_NEAR(f->height(), m.ascent + m.descent + 4, 1e-9) << leading;
        EXPECT_NEAR(f->width(), f->textWidth() + 4, 1e-9);
        f->setText("one\ntwo\nthree");
        EXPECT_NEAR(f->height(), 3 * (m.ascent + m.descent) + 2 * leading + 4, 1e-9);
        EXPECT_EQ(f->numLines(), 3);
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
        const double expectedX = m == "left" ? 100 : m == "center" ? 100 + (100 - w) / 2 : 100 + (100 - w);
        EXPECT_NEAR(f->x(), expectedX, 1e-9) << mode;
    }
    auto wrapped = TextField::create();  // with wordWrap the width stays
    wrapped->setWordWrap(true);
    wrapped->setAutoSize("left");
    wrapped->setText("a long text that has to wrap over several lines in a narrow box");
    EXPECT_EQ(wrapped->width(), 100);
    EXPECT_GT(wrapped->numLines(), 3);
    auto empty = TextField::create();
    EXPECT_EQ(empty->numLines(), 1);
    EXPECT_EQ(empty->textWidth(), 0);
}

TEST(TextField, WrapAndAlignmentByPixels) {
    auto f = TextField::create();
    f->setWidth(200);
    f->setHeight(200);
    f->setWordWrap(true);
    f->setDefaultTextFormat(TextFormat(Liberation, 16, 0x000000, {}, {}, {}, {}, {}, "right"));
    f->setText("right aligned words wrapping inside a box");
    EXPECT_GT(f->numLines(), 1);
    const Rectangle box = ink(*f, 200, 200);
    EXPECT_NEAR(box.right(), 198, 2);
    EXPECT_GT(box.height, 2 * 16);
    f->setTextFormat(TextFormat({}, {}, {}, {}, {}, {}, {}, {}, "left"));
    const Rectangle left = ink(*f, 200, 200);
    EXPECT_NEAR(left.x, 2, 2);
    f->setBorder(true);
    f->setBackground(true);
    f->setBackgroundColor(0x00FF00);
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
    EXPECT_FALSE(f->getCharBoundaries(7));
    EXPECT_TRUE(f->getCharBoundaries(6));
    EXPECT_EQ(f->htmlText(), "ab<br>c&amp;d<b>e</b>");
    f->setText("<b>not markup</b>");
    EXPECT_EQ(f->text(), "<b>not markup</b>");
    EXPECT_FALSE(f->getTextFormat().bold.has_value());
    f->setText("x\r\ny\rz");  // every break style breaks, the text keeps them
    EXPECT_EQ(f->numLines(), 3);
    EXPECT_EQ(f->text(), "x\r\ny\rz");
    const auto [cx, cy] = std::pair{f->getCharBoundaries(0)->x + 1, f->getCharBoundaries(0)->y + 2};
    EXPECT_EQ(f->getCharIndexAtPoint(cx, cy), 0);
    EXPECT_EQ(f->getCharIndexAtPoint(90, cy), -1);
}

TEST(TextField, DefaultFormatRestylesOnlyWhatItSets) {
    auto f = TextField::create();
    f->setText("bold then plain");
    TextFormat bold;
    bold.bold = true;
    f->setTextFormat(bold, 0, 4);
    TextFormat red;
    red.color = 0xFF0000;
    f->setDefaultTextFormat(red);
    EXPECT_EQ(f->getTextFormat(0, 4).color, 0xFF0000u);
    EXPECT_TRUE(f->getTextFormat(0, 4).bold.value_or(false));
    EXPECT_EQ(f->getTextFormat(10, 12).color, 0xFF0000u);
    EXPECT_FALSE(f->getTextFormat().bold.has_value());  // mixed over the whole text
    EXPECT_EQ(f->defaultTextFormat().color, 0xFF0000u);
    f->setTextFormat(red, 5);  // one character only
    f->setTextColor(0x0000FF);
    EXPECT_EQ(f->textColor(), 0x0000FFu);
    EXPECT_EQ(f->getTextFormat().color, 0x0000FFu);
}

TEST(TextField, RestrictAppliesToTypingAndPasting) {
    struct Case { const char* restrict; const char* typed; const char* kept; };
    const Case cases[] = {
        {"0-9", "a1b2", "12"},     {"^0-9", "a1b2", "ab"},         {"", "abc", ""},
        {"A-Z^Q", "AQZ", "AZ"},    {"\\-\\^\\\\", "-^\\a", "-^\\"}, {"a-z^m-o", "lmnop", "lp"},
        {"^ ", "a b", "ab"},       {"äö", "aäö", "äö"},
    };
    for (const Case& c : cases) {
        Fixture typing, pasting;
        typing.field->setRestrict(c.restrict);
        typing.field->onTextInput(c.typed);
        EXPECT_EQ(typing.field->text(), c.kept) << c.restrict;
        pasting.field->setRestrict(c.restrict);
        platform::Clipboard::setText(c.typed);
        pasting.key(V, true);
        EXPECT_EQ(pasting.field->text(), c.kept) << c.restrict << " (paste)";
    }
    Fixture code;  // text set by code is never restricted
    code.field->setRestrict("0-9");
    code.field->setText("abc");
    EXPECT_EQ(code.field->text(), "abc");
}

TEST(TextField, MaxCharsTruncatesUserTextOnly) {
    Fixture x;
    x.field->setMaxChars(5);
    x.field->setText("abcdefg");  // code is not limited
    EXPECT_EQ(x.field->length(), 7);
    x.field->setText("abc");
    x.field->setSelection(3, 3);
    x.field->onTextInput("defgh");
    EXPECT_EQ(x.field->text(), "abcde");
    x.field->onTextInput("z");
    EXPECT_EQ(x.field->text(), "abcde");
    x.field->setSelection(0, 2);  // a selection makes room
    platform::Clipboard::setText("XYZ");
    x.key(V, true);
    EXPECT_EQ(x.field->text(), "XYcde");
    Fixture pair;
    pair.field->setMaxChars(4);
    pair.field->setText("abc");
    pair.field->setSelection(3, 3);
    pair.field->onTextInput("\xF0\x9F\x98\x80");  // needs two units; only one is left
    EXPECT_EQ(pair.field->text(), "abc");
    pair.field->setMaxChars(5);
    pair.field->onTextInput("\xF0\x9F\x98\x80");
    EXPECT_EQ(pair.field->length(), 5);
}

TEST(TextField, ChangeOnlyForUserEdits) {
    Fixture x;
    x.field->setText("hello");
    x.field->setHtmlText("<b>hello</b>");
    x.field->replaceText(0, 1, "J");
    x.field->replaceSelectedText("!");
    EXPECT_EQ(x.changes, 0);
    x.field->setSelection(2, 2);
    x.field->onTextInput("y");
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
    x.field->onTextInput("q");
    EXPECT_EQ(x.field->text(), before);
    EXPECT_EQ(x.changes, 6);
}

TEST(TextField, CaretAndSelectionMoves) {
    Fixture x;
    x.field->setText("hello big world");
    x.field->setSelection(0, 0);
    struct Step { uint32_t key; bool ctrl, shift; int begin, end, caret; };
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
    x.key(Backspace, true);  // a word
    EXPECT_EQ(x.field->text(), "hello big ");
    x.key(Home);
    x.key(Delete);
    EXPECT_EQ(x.field->text(), "ello big ");

    Fixture pair;  // the caret never rests inside a surrogate pair
    pair.field->setText("a\xF0\x9F\x98\x80z");
    pair.field->setSelection(2, 2);
    EXPECT_EQ(pair.field->caretIndex(), 1);
    pair.key(Right);
    EXPECT_EQ(pair.field->caretIndex(), 3);
    pair.key(Backspace);
    EXPECT_EQ(pair.field->text(), "az");

    Fixture lines;
    lines.field->setMultiline(true);
    lines.field->setHeight(200);
    lines.field->setText("first\nsecond");
    lines.field->setSelection(2, 2);
    lines.key(Down);
    EXPECT_EQ(lines.field->getLineIndexOfChar(lines.field->caretIndex()), 1);
    lines.key(Up);
    EXPECT_EQ(lines.field->caretIndex(), 2);
    lines.key(End);
    lines.key(Enter);
    EXPECT_EQ(lines.field->text(), "first\n\nsecond");
    Fixture single;  // Enter inserts nothing without multiline
    single.field->setText("one");
    single.key(Enter);
    EXPECT_EQ(single.field->text(), "one");
}

TEST(TextField, MouseSelectsAndPasswordsNeverCopy) {
    Fixture x;
    x.field->setText("select these words");
    const auto [x2, y2] = x.at(2);
    const auto [x5, y5] = x.at(5);
    x.mouse(MouseEvent::MOUSE_DOWN, x2 - 3, y2);
    x.mouse(MouseEvent::MOUSE_MOVE, x5 + 3, y5);
    x.mouse(MouseEvent::MOUSE_UP, x5 + 3, y5, false);
    EXPECT_EQ(x.selection(), std::make_pair(2, 6));
    x.mouse(MouseEvent::MOUSE_MOVE, 2, y5, false);  // released: no more selecting
    EXPECT_EQ(x.selection(), std::make_pair(2, 6));
    x.mouse(MouseEvent::MOUSE_DOWN, x5 + 3, y5, true, true);  // shift extends from the anchor
    EXPECT_EQ(x.selection(), std::make_pair(2, 6));
    const auto [x9, y9] = x.at(9);
    x.mouse(MouseEvent::MOUSE_DOWN, x9, y9);
    x.mouse(MouseEvent::MOUSE_UP, x9, y9, false);
    x.mouse(MouseEvent::MOUSE_DOWN, x9, y9);  // double press: the word
    EXPECT_EQ(x.selection(), std::make_pair(7, 12));
    x.key(C, true);
    EXPECT_EQ(platform::Clipboard::getText(), "these");

    Fixture secret;
    secret.field->setText("hunter2");
    const double plain = secret.field->textWidth();
    secret.field->setDisplayAsPassword(true);
    EXPECT_EQ(secret.field->text(), "hunter2");
    EXPECT_NE(secret.field->textWidth(), plain);  // measured as bullets
    platform::Clipboard::setText("before");
    secret.key(A, true);
    secret.key(C, true);
    secret.key(X, true);
    EXPECT_EQ(platform::Clipboard::getText(), "before");
    EXPECT_EQ(secret.field->text(), "hunter2");
    secret.field->setDisplayAsPassword(false);
    EXPECT_EQ(secret.field->textWidth(), plain);
}

TEST(TextField, FocusEventsAndLeavingTheStage) {
    auto stage = Stage::create(400, 300);
    auto a = TextField::create(), b = TextField::create();
    a->setType("input");
    stage->addChild(a);
    stage->addChild(b);
    std::vector<std::string> log;
    for (auto* f : {a.get(), b.get()})
        for (const char* type : {platform::FocusEvent::FOCUS_IN, platform::FocusEvent::FOCUS_OUT})
            f->addEventListener(type, [&log, f, a = a.get()](Event& e) {
                log.push_back(e.type() + (f == a ? "@a" : "@b"));
            });
    std::vector<std::pair<bool, Rectangle>> textInput;
    stage->textInputSink = [&](bool on, Rectangle r) { textInput.emplace_back(on, r); };
    stage->setFocus(a.get());
    ASSERT_FALSE(textInput.empty());
    EXPECT_TRUE(textInput.back().first);
    EXPECT_GT(textInput.back().second.height, 5);  // the caret box
    stage->setFocus(b.get());
    EXPECT_FALSE(textInput.back().first);  // a dynamic field takes no text input
    stage->setFocus(a.get());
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
    x.field->onTextInput("ignored");
    EXPECT_EQ(x.field->text(), "");
    x.field->setType("input");
    x.field->onTextEditing("にほ", 2);
    EXPECT_EQ(x.field->text(), "");  // the pre-edit is only shown
    EXPECT_GT(x.field->textWidth(), 10);
    x.key(Backspace);  // keys wait while composing
    x.field->onTextInput("日本");
    EXPECT_EQ(x.field->text(), "日本");
    EXPECT_EQ(x.changes, 1);
    EXPECT_EQ(x.field->caretIndex(), 2);
    x.field->setType("dynamic");
    x.field->onTextInput("x");
    EXPECT_EQ(x.field->text(), "日本");
}

TEST(TextField, LinksDispatchAndOpenOnlyWebAddresses) {
    std::vector<std::string> opened;
    TextField::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    Fixture x(false);
    x.field->setHtmlText("<a href=\"event:drill\">A</a> <a href=\"https://example.org\">B</a> "
                         "<a href=\"file:///etc/passwd\">C</a>");
    std::vector<std::string> links;
    x.field->addEventListener(platform::TextEvent::LINK, [&](Event& e) {
        links.push_back(static_cast<platform::TextEvent&>(e).text);
    });
    for (int i : {0, 2, 4}) {
        const auto [cx, cy] = x.at(i);
        x.mouse(MouseEvent::CLICK, cx, cy, false);
    }
    EXPECT_EQ(links, (std::vector<std::string>{"drill", "https://example.org", "file:///etc/passwd"}));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});
    x.field->addEventListener(platform::TextEvent::LINK, [](Event& e) { e.preventDefault(); });
    const auto [bx, by] = x.at(2);
    x.mouse(MouseEvent::CLICK, bx, by, false);
    EXPECT_EQ(opened.size(), 1u);
    TextField::setUrlOpener(nullptr);
}

TEST(TextField, KeepsTheCaretVisible) {
    Fixture x;
    x.field->setMultiline(true);
    x.field->setHeight(60);
    x.field->setText("1\n2\n3\n4\n5\n6");
    EXPECT_GT(x.field->maxScrollV(), 1);
    EXPECT_EQ(x.field->scrollV(), 1);
    x.key(End, true);
    EXPECT_EQ(x.field->bottomScrollV(), 6);
    EXPECT_EQ(x.field->scrollV(), x.field->maxScrollV());
    x.key(Home, true);
    EXPECT_EQ(x.field->scrollV(), 1);

    Fixture wide;
    wide.field->setWidth(60);
    wide.field->setText("a long single line of text");
    wide.key(End);
    EXPECT_GT(wide.field->scrollH(), 0);
    EXPECT_LE(wide.field->caretRect(wide.field->caretIndex()).x, 60);
}
