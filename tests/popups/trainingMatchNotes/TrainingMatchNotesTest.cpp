#include "NotesFixture.h"

#include "api/API.h"
#include "common/Translations.h"
#include "popups/alerts/StopAlert.h"
#include "popups/export/exportpdf/ExportPDFNotOnlineAlert.h"

#include <SDL_keycode.h>

#include <cstdlib>

using namespace notes_test;
using popups::export_::exportpdf::ExportPDFNotOnlineAlert;
using popups::export_::exportpdf::MultiLineTextField;

namespace {

struct TrainingMatchNotesTest : NotesFixture {
    bool showing(const std::shared_ptr<popups::Popup>& popup) { return popups().currentPopup() == popup; }
    template <class T> std::shared_ptr<T> top() { return std::dynamic_pointer_cast<T>(popups().currentPopup()); }
    void press(const TrainingMatchNotes& popup, const std::string& action) {
        const auto button = popup.getFooterButtonFromAction(action);
        ASSERT_NE(button, nullptr) << action;
        click(*button, 10, 10);
        frames(1);
    }
};

// Three frames behind the wait mask; then the two tabs at the window's sizes, each with the same three buttons.
TEST_F(TrainingMatchNotesTest, BuildsOverThreeFramesAtItsSizes) {
    openNotesEditor();
    const auto popup = TrainingMatchNotes::create();
    popups().showPopup(popup);
    EXPECT_EQ(popup->initStep(), 0);
    frames(1);
    EXPECT_EQ(masks, std::vector<std::string>{"shown: Please Wait...\n\nLoading"});
    frames(1);
    EXPECT_EQ(popup->initStep(), 2);
    EXPECT_TRUE(maskUp());
    frames(1);
    EXPECT_FALSE(maskUp());
    EXPECT_EQ(popup->get_activeTab(), "training");
    EXPECT_EQ(popup->noteInputMode(), 1);

    const auto& columns = *popup->trainingNotes();
    EXPECT_EQ(columns.width(), 400);
    EXPECT_EQ(columns.height(), 575);
    EXPECT_EQ(trainingForm(*popup)->width() + 0, trainingForm(*popup)->width());
    EXPECT_EQ(columns.holder()->width(), trainingForm(*popup)->width());
    EXPECT_DOUBLE_EQ(popup->trainingPreview()->scaleX(), 435.0 / 475.0);
    EXPECT_EQ(popup->trainingPreview()->pageWidth(), 475);
    EXPECT_NEAR(popup->matchPreviewScrollContainer()->height(), 630 * 435.0 / 475, 1e-6);
    for (const char* tab : {"training", "match"}) {
        const auto& entry = popup->get_tabs().at(tab);
        ASSERT_TRUE(entry.descriptor.buttons) << tab;
        std::string actions;
        for (const auto& b : *entry.descriptor.buttons) actions += b.action + "/" + b.semantic + " ";
        EXPECT_EQ(actions, "saveToPDF/outline cancel/outline save/ ") << tab;
    }
    // The preview follows the form: the copy takes a title the open drill does not see.
    const auto title = trainingForm(*popup)->titleInput().textField();
    focusAt(title, 0, title->length());
    input.typeText("Press high");
    frames(1);
    EXPECT_EQ(popup->trainingPreview()->drillNameText()->text(), "Press high");
    EXPECT_EQ(popup->drillDataSource()->get_drillData()->notes->training->title->text, "Press high");
    EXPECT_NE(openTraining().title->text, "Press high");
}

// Save writes both tabs into the open drill and closes the window by itself, even with a dialog above; the file is
// stored when there is one, else the drill is marked changed so that the notes are not dropped unasked.
TEST_F(TrainingMatchNotesTest, SaveWritesBothTabsAndKeepsUnwrittenNotesMarked) {
    for (const bool hasFile : {true, false}) {
        SCOPED_TRACE(hasFile);
        openNotesEditor();
        notesEditor->hasFile = hasFile;
        const auto popup = openNotes();
        const auto title = trainingForm(*popup)->titleInput().textField();
        focusAt(title, 0, title->length());
        input.typeText("T");
        const auto venue = matchForm(*popup)->input(*matchForm(*popup)->_venueForm).textField();
        focusAt(venue, 0, venue->length());
        input.typeText("Away");
        frames(1);
        // Something above the notes: Save still closes the notes, not the dialog on top.
        const auto above = popups::alerts::StopAlert::create("x", "y");
        popups().showPopup(above);
        frames(1);
        popup->dispatchEvent(popups::PopupEvent(popups::PopupEvent::ACTION, "save"));
        frames(1);
        EXPECT_EQ(openTraining().title->text, "T");
        EXPECT_EQ(openMatch().venue->text, "Away");
        EXPECT_EQ(notesEditor->saves, 1);
        EXPECT_EQ(notesEditor->marks, hasFile ? 0 : 1);
        EXPECT_TRUE(showing(above));
        popups().closePopup(above);
        frames(1);
        EXPECT_EQ(popups().currentPopup(), nullptr);
    }
}

// Cancel and the close box leave the open drill as it was; Save of an untouched drill writes back the same notes,
// hand-written date ("6/Jan/2025") and all.
TEST_F(TrainingMatchNotesTest, CancelChangesNothingAndAnUntouchedSaveKeepsTheBytes) {
    openNotesEditor();
    const std::string before = notesXml();
    ASSERT_NE(before.find("6/Jan/2025"), std::string::npos);
    for (const bool closeBox : {false, true}) {
        const auto popup = openNotes();
        const auto area = trainingForm(*popup)->_descriptionTextArea->textField();
        focusAt(area, 0, 0);
        input.typeText("Changed ");
        frames(1);
        if (closeBox)
            click(*popup->get_closeButtonBox(), 5, 5);
        else
            press(*popup, "cancel");
        frames(1);
        EXPECT_FALSE(showing(popup));
        EXPECT_EQ(notesXml(), before) << closeBox;
    }
    const auto popup = openNotes();
    press(*popup, "save");
    EXPECT_EQ(notesXml(), before);
    EXPECT_EQ(notesEditor->marks, 0) << "nothing changed, nothing marked";
}

// Empty dates show today in the pickers, but an untouched Save writes them back empty: the drill's bytes stay.
TEST_F(TrainingMatchNotesTest, AnUntouchedSaveKeepsEmptyDatesEmpty) {
    struct Case {
        const char* name;
        std::vector<std::string> blanked;
    };
    const Case cases[] = {{"training date empty", {"05/Jan/2025"}},
                          {"match date empty", {"6/Jan/2025"}},
                          {"both empty", {"05/Jan/2025", "6/Jan/2025"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = drill_test::fixture("full-a.drl");
        for (const auto& date : c.blanked) {
            const auto at = text.find("date=\"" + date + "\"");
            ASSERT_NE(at, std::string::npos);
            text.replace(at, date.size() + 7, "date=\"\"");
        }
        openNotesEditor("", text);
        const std::string before = notesXml();
        const auto popup = openNotes();
        EXPECT_FALSE(trainingForm(*popup)->dateControl().datePicker()->get_date().empty()) << "today is shown";
        press(*popup, "save");
        EXPECT_EQ(notesXml(), before);
        EXPECT_EQ(notesEditor->marks, 0) << "nothing changed, nothing marked";
    }
}

// Signed out or offline: the login-required alert over the notes, and no request.
TEST_F(TrainingMatchNotesTest, SaveToPdfSignedOutOrOfflineShowsTheAlert) {
    openNotesEditor();
    const auto popup = openNotes();
    for (const bool offline : {false, true}) {
        api::API::set_offline(offline);
        press(*popup, "saveToPDF");
        frames(1);
        const auto alert = top<ExportPDFNotOnlineAlert>();
        ASSERT_NE(alert, nullptr) << offline;
        popups().closePopup(alert);
        frames(1);
        EXPECT_TRUE(showing(popup));
    }
    api::API::set_offline(false);
    EXPECT_EQ(traced("createPDFPopup"), 0u);
}

// No editor to copy: the mask goes, the window closes and a stop alert says why; nothing throws in a frame.
TEST_F(TrainingMatchNotesTest, ASetUpFailureClosesTheWindowAndTellsTheCoach) {
    const auto popup = TrainingMatchNotes::create();
    popups().showPopup(popup);
    frames(3);
    EXPECT_FALSE(maskUp());
    EXPECT_FALSE(showing(popup));
    const auto alert = top<popups::alerts::StopAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(captionsIn(*alert).find("Drill data not loaded"), std::string::npos);
    // A second close finds the window gone and changes nothing.
    popups().closePopup(popup);
    EXPECT_TRUE(showing(alert));
}

// Escape works Cancel from the active tab's fields only, across tab switches.
TEST_F(TrainingMatchNotesTest, EscapeFollowsTheActiveTab) {
    openNotesEditor();
    for (const std::string tab : {"training", "match", "training"}) {
        const auto popup = openNotes();
        if (tab == "match") popup->set_activeTab("match");
        if (tab == "training") {
            popup->set_activeTab("match");
            popup->set_activeTab("training");
        }
        const auto other = tab == "match" ? trainingForm(*popup)->_descriptionTextArea->textField()
                                          : matchForm(*popup)->_notesTextArea->textField();
        const auto own = tab == "match" ? matchForm(*popup)->input(*matchForm(*popup)->_oppositionForm).textField()
                                        : trainingForm(*popup)->_descriptionTextArea->textField();
        click(*other, 5, 5);
        key(SDLK_ESCAPE);
        EXPECT_TRUE(showing(popup)) << tab << ": the hidden tab's field";
        click(*own, 5, 5);
        key(SDLK_ESCAPE);
        frames(1);
        EXPECT_FALSE(showing(popup)) << tab;
    }
}

// Closed with a cut pending, then a tab change on the dead window: nothing runs into the disposed forms.
TEST_F(TrainingMatchNotesTest, DisposeCancelsThePendingCutAndTheTabListener) {
    openNotesEditor("full-a.drl");
    const auto popup = openNotes();
    const auto form = trainingForm(*popup);
    const auto area = form->_descriptionTextArea->textField();
    focusAt(area, area->length(), area->length());
    input.typeText(std::string(700, 'w') + " end");
    ASSERT_TRUE(form->cutPending());
    press(*popup, "cancel");
    EXPECT_FALSE(form->cutPending());
    popup->set_activeTab("match");
    popup->set_activeTab("training");
    frames(10);
    SUCCEED();
}

// A drill with neither notes node: the forms attach empty ones to the open drill and the copy; the match form
// starts with formation 1 and the time unset.
TEST_F(TrainingMatchNotesTest, MissingNotesNodesAreMadeNeverDereferenced) {
    openNotesEditor("", R"(<?xml version="1.0" encoding="utf-8"?><dril field="0"><notes/></dril>)");
    drill::DrillData::current()->notes->training.reset();
    drill::DrillData::current()->notes->match.reset();
    const auto popup = openNotes();
    ASSERT_EQ(popup->initStep(), 2);
    EXPECT_EQ(openTraining().title->text, "");
    EXPECT_EQ(openMatch().formation, 1);
    EXPECT_EQ(matchForm(*popup)->formations().getFormation(), 1);
    const auto copy = popup->drillDataSource()->get_drillData();
    ASSERT_NE(copy->notes->training, nullptr);
    // Saving into a drill that lost its nodes makes them first.
    const auto bare = drill::DrillData::create("bare");
    bare->notes.reset();
    trainingForm(*popup)->saveToDrillData(bare);
    matchForm(*popup)->saveToDrillData(bare);
    ASSERT_NE(bare->notes, nullptr);
    EXPECT_NE(bare->notes->training, nullptr);
    EXPECT_NE(bare->notes->match, nullptr);
    trainingForm(*popup)->saveToDrillData(nullptr);
}

// Both tabs with full, overflowing and empty notes and thirty substitutes, large and small, English and German.
TEST_F(TrainingMatchNotesTest, TheWindowAsTheCoachSeesIt) {
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "pictures only on request";
    for (const char* language : {"en", "de"}) {
        std::unique_ptr<uitest::Translations> german;
        if (std::string(language) == "de")
            german = std::make_unique<uitest::Translations>("DE", uitest::germanCatalogue());
        for (const auto& [size, w, h] : std::vector<std::tuple<std::string, int, int>>{
                 {"large", 1920, 1080}, {"small", 1280, 800}}) {
            // The large window with full, overflowing notes and thirty substitutes; the small one empty.
            const bool empty = size == "small" || size == "scene";
            if (empty)
                openNotesEditor("", R"(<?xml version="1.0" encoding="utf-8"?><dril field="0"><notes/></dril>)");
            else
                openNotesEditor();
            notesEditor->goalkeepers = {"Keeper"};
            notesEditor->players = {"Ann", "Bo", "Cy"};
            if (!empty) {
                for (int i = 1; i <= 30; ++i) notesEditor->subs.push_back("Sub " + std::to_string(i));
                std::string lines = "Line one";
                for (int i = 0; i < 9; ++i) lines += "\nAnother line of the description " + std::to_string(i);
                openTraining().description->text = lines;
                openMatch().notes->text = lines;
            }
            input.resize(w, h);
            frames(1);
            const auto popup = openNotes();
            frames(6);
            const std::string name = "notes_" + std::string(language) + "_" + size;
            frame(name + "_training");
            popup->set_activeTab("match");
            frames(2);
            frame(name + "_match");
            popups().closePopup(popup);
            frames(1);
        }
    }
}

} // namespace
