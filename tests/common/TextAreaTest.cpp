/*
 * Types, pastes, deletes and scrolls in a text area and checks the record it keeps of the last
 * edit, the caret's position and the scroll offset. That record holds where the edit began, how
 * far the caret moved and what was added. The area compares the caret with the position it last
 * tracked, so a test must let a frame pass after placing the caret and before editing. Scrolling
 * lives in an inner container that has to be updated after the text changes.
 */
#include "UiStage.h"

#include "common/ui/components/form/TextArea.h"
#include "platform/Clipboard.h"
#include "platform/InputEvent.h"
#include "platform/Stage.h"

#include <SDL_keycode.h>

using common::ui::components::form::TextArea;

namespace {

struct TextAreaTest : uitest::UiStage {
    std::shared_ptr<TextArea> area = show(TextArea::create(200, 100), 10, 10);
    // What the area had recorded when an owner's "change" listener ran.
    std::vector<std::tuple<int, int, std::string>> seen;

    // Copies the record during the event itself, which proves that it is already filled in when an
    // owner's listener runs.
    TextAreaTest() {
        area->addEventListener(platform::Event::CHANGE, [this] {
            seen.emplace_back(area->addedTextIndex(), area->addedTextLen(), area->addedText());
        });
    }
    // The order matters: the text must exist before a selection can be set in it, and the log is
    // cleared last so that events from the setup are not taken for edits.
    void startWith(const std::string& text, int begin, int end) {
        area->set_value(text);
        stage.setFocus(area->textField());
        area->textField()->setSelection(begin, end);
        app->runFrames(1); // the caret is tracked once a frame
        seen.clear();
    }
};

TEST_F(TextAreaTest, EachEditRecordsWhereWhatAndHowFarBeforeOwnersHearIt) {
    struct Step {
        const char* name;
        const char* text;
        int begin, end;
        std::function<void(platform::Input&)> edit;
        std::tuple<int, int, std::string> last;
    };
    // The record is start, caret movement and text. Typing a, b, c after "hello" ends with {7, 1,
    // "c"}, since each letter is its own edit, while a paste is one edit of 3. Backspace moves the
    // caret by -1; delete leaves it in place, hence 0. Lengths count characters, not bytes.
    const std::vector<Step> steps = {
        {"typing one at a time", "hello", 5, 5,
         [](platform::Input& in) { in.typeText("a"), in.typeText("b"), in.typeText("c"); }, {7, 1, "c"}},
        {"a paste", "hello", 5, 5,
         [](platform::Input& in) { platform::Clipboard::setText("abc"), in.keyDown(SDLK_v, platform::Mod::Ctrl); },
         {5, 3, "abc"}},
        {"backspace at the end", "hello", 5, 5, [](platform::Input& in) { in.keyDown(SDLK_BACKSPACE); }, {5, -1, ""}},
        {"backspace inside", "hello", 3, 3, [](platform::Input& in) { in.keyDown(SDLK_BACKSPACE); }, {3, -1, ""}},
        {"delete inside", "hello", 2, 2, [](platform::Input& in) { in.keyDown(SDLK_DELETE); }, {2, 0, ""}},
        {"delete at the end changes nothing", "hello", 5, 5, [](platform::Input& in) { in.keyDown(SDLK_DELETE); },
         {-9, -9, "none"}},
        {"a selection replaced", "hello", 1, 4, [](platform::Input& in) { in.typeText("XY"); }, {1, 2, "XY"}},
        {"multi-byte text", "añb", 3, 3, [](platform::Input& in) { in.typeText("é€"); }, {3, 2, "é€"}},
    };
    for (const auto& s : steps) {
        startWith(s.text, s.begin, s.end);
        const int before = area->textField()->caretIndex();
        s.edit(input);
        // -9 marks a step that must not dispatch a change at all, so there is no record to
        // compare.
        if (std::get<0>(s.last) == -9) {
            EXPECT_TRUE(seen.empty()) << s.name;
            continue;
        }
        ASSERT_FALSE(seen.empty()) << s.name;
        auto expected = s.last;
        // A selection's caret sits at one of its ends: the record starts from wherever that was.
        if (s.begin != s.end) {
            // Replacing 1 to 4 of "hello" by "XY" leaves the caret at 3. From a start of 1 that is
            // +2 with the text "XY"; from 4 it is -1, and a movement that is not positive records
            // no text.
            std::get<0>(expected) = before;
            std::get<1>(expected) = area->textField()->caretIndex() - before;
            if (std::get<1>(expected) <= 0) std::get<2>(expected).clear();
        }
        EXPECT_EQ(seen.back(), expected) << s.name;
    }
}

TEST_F(TextAreaTest, CaretPointAfterTheLastCharacterLeavesTheTextAlone) {
    for (const std::string text : {"abc", "a~_~b", "line\nnext"}) {
        area->set_value(text);
        area->setCaretIndex(area->textField()->length());
        // Asks for a point where no character exists yet; finding it must leave neither extra text
        // nor a moved caret behind.
        const auto point = area->getCaretPos();
        EXPECT_EQ(area->get_value(), text);
        EXPECT_EQ(area->textField()->caretIndex(), area->textField()->length());
        // The next character starts where the caret stood.
        stage.setFocus(area->textField());
        // Typing a real character reveals the true position, which may differ from the answer by
        // up to 1 px.
        input.typeText("W");
        const auto box = area->textField()->getCharBoundaries(area->textField()->length() - 1);
        ASSERT_TRUE(box) << text;
        EXPECT_NEAR(box->x, point.x, 1) << text;
        EXPECT_NEAR(box->y, point.y, 1) << text;
    }
    area->set_value("abcdef");
    area->textField()->setSelection(1, 3);
    // The query must also leave a selection as it was, not collapse it to a caret.
    area->getCaretPos();
    EXPECT_EQ(area->textField()->selectionBeginIndex(), 1);
    EXPECT_EQ(area->textField()->selectionEndIndex(), 3);
}

TEST_F(TextAreaTest, UpAndDownScrollOneRowOnlyAtTheVisibleEdges) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "row " + std::to_string(i) + "\n";
    startWith(text, 0, 0);
    // The container has to take in the new text height before any row can count as visible or
    // hidden.
    area->scrollContainer()->update();
    const double h = area->getTextInputRowHeight();
    ASSERT_GT(h, 0);
    input.keyDown(SDLK_UP); // first visible row, unscrolled: stays at 0
    EXPECT_DOUBLE_EQ(area->scrollContainer()->get_scrollY(), 0);

    const int bottom = area->getBottomScrollRow();
    // getLineOffset turns a row into the index of its first character. From here Down lands on the
    // bottom visible row, so no scrolling is needed.
    area->setCaretIndex(area->textField()->getLineOffset(bottom - 1)); // a row above the bottom one
    input.keyDown(SDLK_DOWN);
    EXPECT_DOUBLE_EQ(area->scrollContainer()->get_scrollY(), 0);
    area->setCaretIndex(area->textField()->getLineOffset(bottom + 1));
    input.keyDown(SDLK_DOWN); // the caret moved onto the last visible row first, or already was below it
    // One row down is a negative offset of one row height; the tolerance absorbs floating-point
    // error.
    EXPECT_NEAR(area->scrollContainer()->get_scrollY(), -h, 1e-6);
    // After that scroll the top visible row is no longer row 0, so Up there has to bring the
    // previous row back into view.
    area->setCaretIndex(area->textField()->getLineOffset(area->getTopScrollRow()));
    input.keyDown(SDLK_UP);
    EXPECT_NEAR(area->scrollContainer()->get_scrollY(), 0, 1e-6);
}

TEST_F(TextAreaTest, WheelScrollsTheContainerAndValueWritesKeepTheRecord) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "row " + std::to_string(i) + "\n";
    startWith("hello", 5, 5);
    input.typeText("!");
    const auto record = seen.back();
    // Writing the value from code is not an edit, so the record of the typed "!" must remain.
    area->set_value(text);
    EXPECT_EQ(std::make_tuple(area->addedTextIndex(), area->addedTextLen(), area->addedText()), record);
    area->scrollContainer()->update();
    input.wheel(60, 60, -3);
    app->runFrames(10); // the container eases towards the wheel's target
    EXPECT_LT(area->scrollContainer()->get_scrollY(), 0);
}

TEST_F(TextAreaTest, APressAnywhereFocusesAndEnterBreaksTheLineWithoutComplete) {
    int completes = 0;
    area->addEventListener(platform::Event::COMPLETE, [&] { ++completes; });
    // The area covers y 10 to 110, so this press lands 5 px above its lower edge and must still
    // focus the text field.
    input.click(12, 105); // the bottom margin
    EXPECT_EQ(stage.focus(), area->textField().get());
    input.typeText("a");
    // Return adds a line, giving two, and must neither complete nor activate the area.
    input.keyDown(SDLK_RETURN);
    input.typeText("b");
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(area->get_activated());
    EXPECT_EQ(area->textField()->numLines(), 2);
}

} // namespace
