/*
 * Drives the whole notes popup the way a coach would and checks three places against each other:
 * the form's inputs, the page preview with its copied drill data, and the drill open in the
 * editor. Edits must reach the first two at once and the open drill only through Save. The tests
 * open an editor first, then the popup, act through real input or through the controls, and let a
 * few frames run before reading results. Text that does not fit the page is cut after a short
 * delay, so the moment of reading matters in the mirroring test.
 */
#include "NotesFixture.h"

#include "platform/Clipboard.h"
#include "platform/InputEvent.h"
#include "platform/Utf16.h"

#include <SDL_keycode.h>

#include <functional>

using namespace notes_test;
using popups::export_::exportpdf::MultiLineTextField;

namespace {

struct NotesFormsTest : NotesFixture {
    // Clicks the footer button near its top left corner, then runs two frames so the popup can
    // react before the test goes on.
    void press(const TrainingMatchNotes& popup, const std::string& action) {
        click(*popup.getFooterButtonFromAction(action), 10, 10);
        frames(2);
    }
};

// Several numbers lie just past what the lists offer: playersNo 31 where the last index is 29,
// measurement 23 where it is 16, formation 80 where it is 74. Duration 99 is beyond 60. Of the
// levels 7 and 1 only 1 is an age group.
const char* kDamaged = R"(<?xml version="1.0" encoding="utf-8"?>
<dril field="0"><notes>
<training date="" duration="99" hour="40" level="7, 1" measurement="23" min="-3" playersNo="31">
<coachingPoints/><description/><objective/><progression/><title/></training>
<match date="not a date" formation="80" hour="2" min="70"><coachName/><notes/><opposition/><title/><venue/></match>
</notes></dril>)";

// Every field loads from the open drill and saves back; unlisted numbers of a damaged file survive a Save, an
// empty date shows today but is saved back empty, a date the picker cannot read is kept.
TEST_F(NotesFormsTest, FieldsRoundTripAndDamagedValuesSurvive) {
    openNotesEditor();
    {
        const auto popup = openNotes();
        const auto t = trainingForm(*popup);
        EXPECT_EQ(t->titleInput().textField()->text(), "Rondo 4v2 – “pressing”");
        EXPECT_EQ(t->durationControl().get_value(), 45);
        // This is the stored index, which prints as 14 players. The 16 on the next line is
        // likewise an index, that of "Full Pitch".
        EXPECT_EQ(t->numPlayersControl().get_value(), 13);
        EXPECT_EQ(t->pitchAreaControl().get_value(), 16);
        EXPECT_EQ(t->_ageGroups->get_value(), "0, 4");
        // The extra parentheses keep the comma in std::array<int, 2> from splitting the macro's
        // argument.
        EXPECT_EQ((t->timeControl().getValueByIndex()), (std::array<int, 2>{11, 31}));
        EXPECT_EQ(t->_coachingPointsTextArea->textField()->text(), "Keep ]]> the shape & <width>");
        EXPECT_EQ(t->dateControl().datePicker()->get_date(), "05/Jan/2025");
        const auto m = matchForm(*popup);
        EXPECT_EQ(m->formations().getFormation(), 74);
        EXPECT_EQ(m->input(*m->_coachNameForm).textField()->text(), "José Müller");
        EXPECT_EQ(m->_notesTextArea->textField()->text(), "Inner match notes");
        // Closes the first popup before another editor is opened; the inner scope also releases
        // the test's own pointers to it.
        popup->dispatchEvent(popups::PopupEvent(popups::PopupEvent::ACTION, "cancel"));
        frames(2);
    }
    openNotesEditor("", kDamaged);
    const auto popup = openNotes();
    const auto t = trainingForm(*popup);
    // No row matches 99, so nothing is selected. The control keeps the number itself, which is why
    // the saved duration further down is still 99.
    EXPECT_EQ(t->durationControl().list()->get_selectedIndex(), -1);
    EXPECT_EQ(t->_ageGroups->get_value(), "1");
    popup->dispatchEvent(popups::PopupEvent(popups::PopupEvent::ACTION, "save"));
    frames(1);
    const auto& training = openTraining();
    EXPECT_EQ(training.duration, 99);
    EXPECT_EQ(training.measurement, 23);
    EXPECT_EQ(training.playersNo, 31);
    EXPECT_EQ(training.hour, 40);
    EXPECT_EQ(training.min, -3);
    EXPECT_EQ(training.date, "") << "an untouched empty date stays empty";
    const auto& match = openMatch();
    EXPECT_EQ(match.date, "not a date");
    EXPECT_EQ(match.hour, 2);
    EXPECT_EQ(match.min, 70);
}

// A picked date replaces the stored one with the picker's text.
TEST_F(NotesFormsTest, AChangedDateIsThePickersText) {
    openNotesEditor();
    const auto popup = openNotes();
    auto& date = trainingForm(*popup)->dateControl();
    // Given without a leading zero on purpose: the saved text has one, which shows that it came
    // from the picker and was not passed through.
    date.datePicker()->set_date("7/Feb/2026");
    frames(1);
    popup->dispatchEvent(popups::PopupEvent(popups::PopupEvent::ACTION, "save"));
    frames(1);
    EXPECT_EQ(openTraining().date, "07/Feb/2026");
    // The match date was not touched, so it keeps its stored form without the leading zero.
    EXPECT_EQ(openMatch().date, "6/Jan/2025");
}

// Each change: one signal of its kind, the copy and the page updated, the open drill untouched.
TEST_F(NotesFormsTest, ChangesReachTheCopyAndThePageOnly) {
    openNotesEditor();
    const auto popup = openNotes();
    const auto t = trainingForm(*popup);
    int forms = 0, notes = 0;
    // The two signals divide the changes: picks in controls raise the first, typing in the notes
    // area the second. Counting both shows that a change does not raise the wrong one.
    t->formsChangedSignal->addListener([&] { ++forms; });
    t->notesChangedSignal->addListener([&] { ++notes; });
    t->durationControl().list()->set_selectedIndex(20);
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(notes, 0);
    EXPECT_EQ(popup->trainingPreview()->durationText()->text(), "20");
    // The popup works on its own copy of the drill. The copy has the new 20 while the open drill
    // still has 45, because nothing was saved.
    EXPECT_EQ(popup->drillDataSource()->get_drillData()->notes->training->duration, 20);
    EXPECT_EQ(openTraining().duration, 45);

    const auto m = matchForm(*popup);
    int matchForms = 0, matchNotes = 0;
    m->formsChangedSignal->addListener([&] { ++matchForms; });
    m->notesChangedSignal->addListener([&] { ++matchNotes; });
    // The stored formation, 74, is in another list, so this pick also clears that one and must
    // still give one signal.
    m->formations().formations()[3]->set_selectedIndex(0);
    EXPECT_EQ(matchForms, 1);
    const auto area = m->_notesTextArea->textField();
    // The caret goes to the end so that the typed character is appended.
    focusAt(area, area->length(), area->length());
    input.typeText("!");
    frames(1);
    EXPECT_EQ(matchNotes, 1);
    EXPECT_EQ(matchForms, 1);
    EXPECT_EQ(popup->matchPreview()->get_notesText(), "Inner match notes!");
    EXPECT_EQ(openMatch().notes->text, "Inner match notes");
}

// Every kind of edit is repeated in the page's field, with room left and in a full box: the field holds the
// area's text less what it left out, a refused part puts the caret back, and 125 ms later only the overflowing
// area takes the field's text, which the copy then holds too.
TEST_F(NotesFormsTest, EditsAreMirroredIntoThePageAndFullBoxesCut) {
    // The selection to set before the edit; -1 stands for the end of the text. A begin greater
    // than end makes a selection from right to left.
    struct Edit {
        const char* name;
        int begin, end;
        std::function<void(platform::Input&)> act;
    };
    const std::vector<Edit> edits{
        {"typing", -1, -1, [](platform::Input& in) { in.typeText("xy"); }},
        {"a paste", -1, -1,
         [](platform::Input& in) {
             platform::Clipboard::setText("pasted words here and more");
             in.keyDown(SDLK_v, platform::Mod::Ctrl);
         }},
        {"backspace", -1, -1, [](platform::Input& in) { in.keyDown(SDLK_BACKSPACE); }},
        {"forward delete", 2, 2, [](platform::Input& in) { in.keyDown(SDLK_DELETE); }},
        {"typing over a selection", 1, 4, [](platform::Input& in) { in.typeText("Q"); }},
        {"a selection deleted from its left", 4, 1, [](platform::Input& in) { in.keyDown(SDLK_DELETE); }},
        {"a selection deleted from its right", 1, 4, [](platform::Input& in) { in.keyDown(SDLK_BACKSPACE); }},
        {"an input-method commit", -1, -1, [](platform::Input& in) { in.imeCommit("日本"); }},
    };
    // Words of growing length, about 850 characters in all. The test takes the first 180, below
    // the objectives area's limit of 186, so the box is filled by its lines and not by the
    // character limit.
    const std::string longText = [] {
        std::string text;
        for (int i = 0; i < 120; ++i) text += "word" + std::to_string(i) + " ";
        return text;
    }();
    // Trailing blanks are ignored in the comparison because the blank before a refused part may be
    // left out with it.
    const auto rtrim = [](std::string text) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    };
    openNotesEditor();
    for (const bool full : {false, true}) {
        const auto popup = openNotes();
        const auto form = trainingForm(*popup);
        const auto area = form->_objectivesTextArea;
        const auto field = popup->trainingPreview()->objectiveTextField;
        // A copy taken before any edit, against which the description area is compared after each
        // one.
        const auto other = form->_descriptionTextArea->textField()->text();
        const auto& text = area->textField();
        for (const auto& edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + (full ? " (full box)" : " (room left)"));
            // A full box: the coach's text fills the field's two lines, so the area is cut first.
            text->setText(full ? longText.substr(0, 180) : "Win the ball");
            // Typing a blank and deleting it turns the text set from code into a real edit, which
            // the page then mirrors. The six frames leave time for the cut, so both fields start
            // out equal.
            focusAt(text, 0, 0);
            input.typeText(" ");
            input.keyDown(SDLK_BACKSPACE);
            frames(6);
            ASSERT_EQ(text->text(), field->text());
            // Worked out only now, because the cut may have shortened the text and moved its end.
            const int b = edit.begin < 0 ? text->length() : edit.begin;
            const int e = edit.end < 0 ? text->length() : edit.end;
            focusAt(text, b, e);
            edit.act(input);
            app->runUntilIdle();
            // Both texts are copied before the delayed cut. Later the two fields are equal again
            // and would no longer show what the page had refused.
            const std::string typed = text->text();
            const std::string kept = field->text();
            EXPECT_LE(field->numLines(), 2);
            // The field is the area's text with, at most, a run left out at the caret (and a blank before it).
            const int caret = text->caretIndex();
            // The caret counts UTF-16 units but the strings hold UTF-8 bytes, hence the
            // conversion: the two committed characters are 2 units and 6 bytes. Up to the caret
            // the two texts must agree, apart from blanks at the end.
            EXPECT_EQ(rtrim(kept.substr(0, platform::utf16::byteOffset(kept, caret))),
                      rtrim(typed.substr(0, platform::utf16::byteOffset(typed, caret))));
            // With room left nothing may be refused, so the whole texts must match even before the
            // cut.
            if (!full) EXPECT_EQ(kept, typed);
            frames(5); // past the cut
            EXPECT_EQ(text->text(), field->text());
            EXPECT_EQ(form->_descriptionTextArea->textField()->text(), other) << "only the overflowing area";
            EXPECT_EQ(popup->drillDataSource()->get_drillData()->notes->training->objective->text, field->text());
        }
        // Closes this popup so that the second round starts with new forms over the same drill.
        press(*popup, "cancel");
    }
}

// The character limits of the inputs.
TEST_F(NotesFormsTest, CharacterLimits) {
    openNotesEditor();
    const auto popup = openNotes();
    const auto t = trainingForm(*popup);
    const auto m = matchForm(*popup);
    // The limits differ by field: both titles take 100 characters, the other three single-line
    // match inputs 50, and the training areas have their own numbers.
    const std::vector<std::pair<std::shared_ptr<platform::TextField>, int>> limits{
        {t->titleInput().textField(), 100},          {t->_objectivesTextArea->textField(), 186},
        {t->_descriptionTextArea->textField(), 562}, {t->_coachingPointsTextArea->textField(), 485},
        {t->_progressFormTextArea->textField(), 292}, {m->input(*m->_titleForm).textField(), 100},
        {m->input(*m->_oppositionForm).textField(), 50}, {m->input(*m->_venueForm).textField(), 50},
        {m->input(*m->_coachNameForm).textField(), 50}};
    for (const auto& [field, limit] : limits) EXPECT_EQ(field->maxChars(), limit);
}

// The line-up is the pitch's goalkeepers then players, eleven at most and padded to eleven; every substitute is
// listed and stays inside the column's scroll range.
TEST_F(NotesFormsTest, LineUpAndSubstitutesFromThePitch) {
    struct Case {
        int goalkeepers, players, subs;
        std::vector<std::string> firstAndLast;
    };
    // With 2 goalkeepers and 12 players the eleven places go to G1, G2 and P1 to P9, so P9 is
    // last. Fifteen goalkeepers fill all places up to G11, and an empty pitch leaves blank boxes.
    const std::vector<Case> cases{{0, 0, 0, {"", ""}}, {2, 12, 5, {"G1", "P9"}}, {15, 0, 30, {"G1", "G11"}}};
    for (const auto& c : cases) {
        openNotesEditor();
        // The names must be in the editor before the popup is opened, as the forms are filled from
        // them then.
        for (int i = 1; i <= c.goalkeepers; ++i) notesEditor->goalkeepers.push_back("G" + std::to_string(i));
        for (int i = 1; i <= c.players; ++i) notesEditor->players.push_back("P" + std::to_string(i));
        for (int i = 1; i <= c.subs; ++i) notesEditor->subs.push_back("S" + std::to_string(i));
        const auto popup = openNotes();
        const auto m = matchForm(*popup);
        const auto& lineup = m->_teamLineUp->get_children();
        // The label is child 0, followed by the eleven boxes, so index 11 is the last place.
        ASSERT_EQ(lineup.size(), 12u);
        const auto name = [](const std::shared_ptr<platform::DisplayObject>& box) {
            return std::dynamic_pointer_cast<common::ui::components::form::RoundedTextInput>(box)->textField()->text();
        };
        EXPECT_EQ(name(lineup[1]), c.firstAndLast[0]);
        EXPECT_EQ(name(lineup[11]), c.firstAndLast[1]);
        EXPECT_EQ(m->_subs->get_children().size(), static_cast<std::size_t>(c.subs) + 1);
        // Every box lies inside the range the column scrolls over.
        const auto& holder = popup->matchNotes()->holder();
        const auto last = m->_subs->get_children().back();
        // Subtracting the holder's stage position gives the position inside the holder, whatever
        // the scroll offset, since both move together.
        const double bottom = last->localToGlobal({0, last->height()}).y - holder->localToGlobal({0, 0}).y;
        EXPECT_LE(bottom, holder->height()) << c.subs;
        const auto notesTop = m->_notesForm->localToGlobal({0, 0}).y - holder->localToGlobal({0, 0}).y;
        // The 1 tolerates a listing that reaches at most one pixel past the top of the notes.
        EXPECT_LE(bottom, notesTop + 1) << "the listings end above the notes";
        press(*popup, "cancel");
    }
}

// A long match page scrolls; the scroll bar follows each "update".
TEST_F(NotesFormsTest, MatchScrollRangeFollowsThePage) {
    openNotesEditor();
    // Twenty substitutes make the page taller than its view, so there is a scroll range to compare
    // from the start.
    notesEditor->subs.assign(20, "Substitute");
    const auto popup = openNotes();
    const auto& view = popup->matchPreviewScrollContainer();
    EXPECT_GT(view->get_maxScrollY(), 0);
    const double before = view->get_maxScrollY();
    const double pageBefore = popup->matchPreview()->backgroundHeight();
    const auto area = matchForm(*popup)->_notesTextArea->textField();
    focusAt(area, area->length(), area->length());
    // The stored notes are a single line, so five line breaks with a word after each make six.
    for (int i = 0; i < 5; ++i) {
        input.keyDown(SDLK_RETURN);
        input.typeText("line");
    }
    frames(1);
    EXPECT_EQ(popup->matchPreview()->notesTextField->numLines(), 6);
    // The page has to grow with the added lines first; the larger scroll range checked next
    // follows from its height.
    EXPECT_GT(popup->matchPreview()->backgroundHeight(), pageBefore);
    EXPECT_GT(view->get_maxScrollY(), before);
}

} // namespace
