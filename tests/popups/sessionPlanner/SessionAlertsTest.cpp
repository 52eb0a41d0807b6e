/*
 * Shows the missing-drills question and the no-session notice on a stage, then clicks or types
 * into them and checks rows, answers, titles and closing. showMissing() puts up the question and
 * gathers what it answers in the fixture's list, with a mark on an answer that arrives after the
 * popup has gone. showsText() searches the tree of display objects, so titles can be checked even
 * on an alert that was created but not shown.
 */
#include "../PopupStage.h"
#include "common/Translations.h"
#include "popups/sessionPlanner/alerts/MissingDrillsEvent.h"
#include "popups/sessionPlanner/alerts/MissingDrillsInSessionAlert.h"
#include "popups/sessionPlanner/alerts/MissingDrillsListItem.h"
#include "popups/sessionPlanner/alerts/PleaseSelectSessionFile.h"

#include "platform/TextField.h"

#include <gtest/gtest.h>

namespace {

using popups::sessionPlanner::alerts::MissingDrillsEvent;
using popups::sessionPlanner::alerts::MissingDrillsInSessionAlert;
using popups::sessionPlanner::alerts::MissingDrillsListItem;
using popups::sessionPlanner::alerts::PleaseSelectSessionFile;

// Whether a text field under the object shows exactly this text (the title in the header).
bool showsText(const platform::DisplayObject& object, const std::string& text) {
    // Compares the whole text, so a longer caption that contains the wanted one does not count. A
    // field with other text falls through to the container check, and an object without children
    // ends its branch.
    if (const auto* field = dynamic_cast<const platform::TextField*>(&object); field && field->text() == text) return true;
    const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object);
    if (!container) return false;
    for (int i = 0; i < container->numChildren(); ++i)
        if (showsText(*container->getChildAt(i), text)) return true;
    return false;
}

struct SessionAlertsTest : popuptest::PopupStage {
    // Filled by the listener of each alert that showMissing() creates; a test that compares
    // several cases clears it between them.
    std::vector<std::string> answers;
    // An answer is normally stored as the bare action, such as "yes". If no popup is up by then it
    // becomes "yes after closing", so a comparison with the expected list fails when the alert
    // closes before it answers.
    std::shared_ptr<MissingDrillsInSessionAlert> showMissing(const std::vector<std::string>& drills) {
        auto alert = MissingDrillsInSessionAlert::create(drills);
        alert->addEventListener(MissingDrillsEvent::ACTION, [this](MissingDrillsEvent& e) {
            // Heard while the alert still shows.
            answers.push_back(e.action + (popups().currentPopup() ? "" : " after closing"));
        });
        popups().showPopup(alert);
        frames(1);
        return alert;
    }
};

// Short lists are filled up with blank rows: three drills give three captions and one empty row,
// no drills give four empty rows, and six drills give six rows.
TEST_F(SessionAlertsTest, MissingDrillsListHasAtLeastFourRowsInOrder) {
    // Stands third in its list, so the checks show that a long caption neither widens its own row
    // from 734 nor pushes the fourth one down from y = 150, which is 3 times 50.
    const std::string longName = "Warm-ups/A very long folder name/" + std::string(120, 'x') + ".drl";
    for (const std::vector<std::string>& drills : std::vector<std::vector<std::string>>{
             {}, {"a.drl", "b/c.drl", longName}, {"1.drl", "2.drl", "3.drl", "4.drl"},
             {"1.drl", "2.drl", "3.drl", "4.drl", "5.drl", "6.drl"}}) {
        SCOPED_TRACE(drills.size());
        const auto alert = showMissing(drills);
        const auto& rows = alert->missingDrillsList()->_listItems;
        ASSERT_EQ(rows.size(), std::max<std::size_t>(4, drills.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto row = std::dynamic_pointer_cast<MissingDrillsListItem>(rows[i]);
            EXPECT_EQ(row->caption(), i < drills.size() ? drills[i] : "");
            EXPECT_DOUBLE_EQ(row->y(), 50.0 * static_cast<double>(i));
            EXPECT_DOUBLE_EQ(row->width(), 734);
        }
        if (drills.size() == 6) frame("missing-drills-6");
        popups().closePopup();
    }
}

TEST_F(SessionAlertsTest, YesNoReturnEscapeAnswerOnceAndCloseTheCloseBoxAnswersNothing) {
    struct Case {
        const char* what;
        std::function<void(const std::shared_ptr<MissingDrillsInSessionAlert>&)> act;
        std::vector<std::string> expected;
    };
    // Return counts as Yes and Escape as No. The close box closes the alert without an event, so
    // code that opens this question cannot count on getting an answer.
    const std::vector<Case> cases{
        {"Yes", [this](const auto& a) { click(*a->getFooterButtonFromAction("yes"), 10, 15); }, {"yes"}},
        {"No", [this](const auto& a) { click(*a->getFooterButtonFromAction("no"), 10, 15); }, {"no"}},
        {"Return", [this](const auto&) { key(13); }, {"yes"}},
        {"Escape", [this](const auto&) { key(27); }, {"no"}},
        {"close box", [this](const auto& a) { click(*a->get_closeButtonBox(), 14, 14); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        c.act(showMissing({"a.drl"}));
        frames(2);
        EXPECT_EQ(popups().currentPopup(), nullptr);
        // Comparing the whole list also catches a second answer, which would show up as "yes",
        // "yes".
        EXPECT_EQ(answers, c.expected);
    }
}

TEST_F(SessionAlertsTest, NoSessionAlertHasItsOwnCloseIdAndEveryKeyCloses) {
    // Two alerts of the same class get different close actions, so the button has to be looked up
    // with the action of its own alert, as at the end of this test.
    const auto first = PleaseSelectSessionFile::create("Open Session File");
    const auto second = PleaseSelectSessionFile::create("Save Session File to PDF");
    EXPECT_NE(first->get_closeAction(), second->get_closeAction());
    EXPECT_TRUE(first->get_closeAction().ends_with(": close"));
    // Return and Escape. The alert is created inside the loop because the key press closes it.
    for (const int keyCode : {13, 27}) {
        SCOPED_TRACE(keyCode);
        const auto alert = PleaseSelectSessionFile::create("Edit Session File");
        popups().showPopup(alert);
        frames(1);
        key(keyCode);
        frames(2);
        EXPECT_EQ(popups().currentPopup(), nullptr);
    }
    popups().showPopup(first);
    frames(1);
    EXPECT_TRUE(showsText(*first, "Open Session File"));
    frame("no-session-alert");
    click(*first->getFooterButtonFromAction(first->get_closeAction()), 10, 15);
    EXPECT_EQ(popups().currentPopup(), nullptr);
}

TEST_F(SessionAlertsTest, TitlesFollowTheLanguage) {
    // Has to run before the translations below are in force. The alert is not shown here, so the
    // title must be in place from creation.
    EXPECT_TRUE(showsText(*MissingDrillsInSessionAlert::create({}), "Session Builder"));
    uitest::Translations german("de", {{"9977", "Trainingsplaner"}, {"79", "Ja"}, {"80", "Nein"}});
    // Created after the translations are set, as the caption and the button label are expected in
    // German from the start.
    const auto alert = showMissing({"Aufwärmen/Rondo mit sehr langem Namen.drl"});
    EXPECT_TRUE(showsText(*alert, "Trainingsplaner"));
    EXPECT_EQ(alert->getFooterButtonFromAction("yes")->get_label(), "Ja");
    frame("missing-drills-de");
}

// For looking at: VELLORA_KEEP_IMAGES=1 writes /tmp/session_alerts_*.png.
TEST_F(SessionAlertsTest, LargeSmallEnglishGerman) {
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "only for looking at";
    // Builds both alerts anew on each call, so that they take the language in force at that
    // moment.
    const auto look = [this](const std::string& prefix) {
        for (const auto& [name, popup] : std::vector<std::pair<std::string, std::shared_ptr<popups::Popup>>>{
                 {"missing", MissingDrillsInSessionAlert::create({"Aufwärmen/Rondo 4 gegen 2.drl", "Spielformen/7v7.drl",
                                                                  "a.drl", "b.drl", "c.drl"})},
                 {"select", PleaseSelectSessionFile::create("Sitzungsdatei öffnen")}}) {
            popups().showPopup(popup);
            frames(40);
            frame(prefix + "_" + name);
            popups().closePopup(popup);
            frames(10);
        }
    };
    for (const auto& [size, w, h] : std::vector<std::tuple<std::string, int, int>>{{"large", 1920, 1190}, {"small", 800, 500}}) {
        input.resize(w, h);
        app->runUntilIdle();
        look("session_alerts_en_" + size);
        // Ends with the loop pass, which puts the small English pictures back into English after
        // the large German ones.
        uitest::Translations german("DE", {{"9977", "Trainingseinheiten-Planer"}, {"79", "Ja"}, {"80", "Nein"},
                                           {"76", "Schließen"}, {"185", "Bitte wählen Sie mindestens eine Einheit aus."},
                                           {"606", "Die folgenden Übungen fehlen in dieser Einheit, weil die Dateien "
                                                   "umbenannt oder in einen anderen Ordner verschoben wurden.\n\nIst es "
                                                   "in Ordnung, diese Einheit ohne die fehlenden Übungen zu laden?"}});
        look("session_alerts_de_" + size);
    }
}

} // namespace
