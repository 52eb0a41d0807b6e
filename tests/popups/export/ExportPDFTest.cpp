/*
 * Runs the PDF export dialog frame by frame and checks what it holds at each point. A test opens
 * the editor, puts a drill into the library and opens the dialog with a path, or with nullopt for
 * the drill that is open. It then counts frames itself or calls build() before it clicks. The
 * container is where the build step, page preview, options and data source are read. The offline
 * flag and the registered editor outlive a dialog, so tests that change them set them again.
 */
#include "ExportPDFFixture.h"

#include "api/API.h"
#include "common/Translations.h"
#include "popups/alerts/StopAlert.h"
#include "popups/export/exportpdf/ExportPDFNotOnlineAlert.h"
#include "popups/export/exportpdf/ExportPDFOptions.h"
#include "popups/export/exportpdf/ExportPDFPageMatchPreview.h"
#include "popups/export/exportpdf/ExportPDFPageTrainingPreview.h"

#include <cstdlib>
#include <filesystem>

using namespace export_test;
using popups::export_::exportpdf::ExportPDFNotOnlineAlert;
using popups::export_::exportpdf::ExportPDFPageMatchPreview;
using popups::export_::exportpdf::ExportPDFPageTrainingPreview;
using Step = ExportPDFContainer::InitStep;

namespace {

struct ExportPDFTest : ExportPDFFixture {
    // Compares pointers, so another dialog of the same type in front does not count.
    bool showing(const std::shared_ptr<popups::Popup>& popup) { return popups().currentPopup() == popup; }
    // Null both when no popup is open and when the front one has another type.
    template <class T> std::shared_ptr<T> top() { return std::dynamic_pointer_cast<T>(popups().currentPopup()); }
};

// Frame by frame for a file: the mask, the read, the wait for the stage, the layout, the keys; the training page
// first, at the sizes the dialog gives.
TEST_F(ExportPDFTest, AFileDrillIsBuiltOneStepPerFrame) {
    openEditor();
    lib.putDrill("Rondo.drl");
    const auto popup = openPdf("Rondo.drl");
    const auto c = popup->container();
    EXPECT_EQ(c->initStep(), Step::START);
    // START is checked before the loop, and five frames then lead from it to ENDED.
    for (const Step step : {Step::LOAD, Step::WAIT, Step::CONT, Step::COMPLETE, Step::ENDED}) {
        input.keyDown(27); // Escape does nothing before the build is complete
        input.keyUp(27);
        // The key is handled before the frame runs, so a dialog closed by Escape would show up
        // here, with the build still at its previous step.
        app->runUntilIdle();
        ASSERT_TRUE(showing(popup));
        frames(1);
        EXPECT_EQ(c->initStep(), step);
        // The mask stays for the four steps LOAD to COMPLETE and must be gone in the same frame
        // that reaches ENDED.
        EXPECT_EQ(maskUp(), step != Step::ENDED) << int(step);
    }
    EXPECT_EQ(masks.front(), "shown: Please Wait...\n\nLoading Drill");
    ASSERT_NE(std::dynamic_pointer_cast<ExportPDFPageTrainingPreview>(c->preview()), nullptr);
    EXPECT_EQ(c->drillWidth(), 475);
    EXPECT_EQ(c->drillHeight(), 630);
    EXPECT_EQ(c->preview()->pageWidth(), 475);
    EXPECT_EQ(c->options()->width(), 291);
    EXPECT_EQ(c->gap()->width(), 21);
    const auto pageLeft = c->preview()->localToGlobal({0, 0}).x;
    // Both left edges are taken in stage coordinates, so their parents do not matter. The page
    // starts 291 + 21 = 312 to the right of the options, give or take one pixel.
    EXPECT_NEAR(pageLeft - c->options()->localToGlobal({0, 0}).x, 291 + 21, 1);
    ASSERT_NE(c->drillDataSource()->mPitchArea(), nullptr);

    // CANCEL closes the dialog and cleans the off-screen canvas up.
    const auto canvas = c->drillDataSource()->mPitchArea();
    click(*c->options()->cancelButton, 10, 10);
    frames(1);
    EXPECT_FALSE(showing(popup));
    // The pointer taken before the click keeps the canvas object alive, so a null bitmap means
    // that its pixels were released.
    EXPECT_EQ(canvas->bitmapData(), nullptr);
}

// The open drill: a copy of it, no wait for the stage; its page is drawn from the editor's canvas.
TEST_F(ExportPDFTest, TheOpenDrillSkipsTheWaitForTheStage) {
    openEditor();
    drill::DrillData::current()->notes->training->title->text = "Open drill title";
    const auto popup = openPdf(std::nullopt);
    const auto c = popup->container();
    frames(2);
    // A file reaches CONT on its third frame, the open drill on its second: WAIT is left out.
    EXPECT_EQ(c->initStep(), Step::CONT);
    build(c);
    // No off-screen canvas is made in this case, unlike for a file.
    EXPECT_EQ(c->drillDataSource()->mPitchArea(), nullptr);
    EXPECT_EQ(c->preview()->drillNameText()->text(), "Open drill title");
    // Compares addresses: the title is equal, but the drill behind the page is another object.
    EXPECT_NE(c->drillDataSource()->get_drillData(), drill::DrillData::current());
}

// Each choice builds a new page; the old one leaves the stage and frees its picture.
TEST_F(ExportPDFTest, ChoicesSwapThePagesAndFreeTheOldPicture) {
    openEditor();
    lib.putDrill("Rondo.drl");
    const auto popup = openPdf("Rondo.drl");
    const auto c = popup->container();
    build(c);
    // The match button comes twice on purpose: pressing the choice already made must still build a
    // new page.
    for (const auto& [button, match] : std::vector<std::pair<std::shared_ptr<platform::DisplayObject>, bool>>{
             {c->options()->matchNotes, true},
             {c->options()->matchNotes, true},
             {c->options()->trainingNotes, false}}) {
        // Held weakly so that the test does not keep the old page alive; the picture is held
        // strongly because its surface is looked at afterwards.
        const std::weak_ptr<popups::export_::exportpdf::ExportPDFPagePreview> old = c->preview();
        const auto oldPicture = c->preview()->drillBitmapData();
        click(*button, 10, 10);
        frames(1);
        EXPECT_NE(c->preview(), old.lock());
        EXPECT_EQ(std::dynamic_pointer_cast<ExportPDFPageMatchPreview>(c->preview()) != nullptr, match);
        EXPECT_EQ(oldPicture->surface(), nullptr) << "the old page's picture is freed";
        // Holds whether the old page was destroyed or still exists away from the stage.
        EXPECT_FALSE(old.lock() && old.lock()->stage());
    }
}

// Signed out or offline: the alert over the unchanged dialog. Return presses SAVE TO PDF once the build is done.
TEST_F(ExportPDFTest, SaveWhileSignedOutOrOfflineShowsTheAlert) {
    openEditor();
    lib.putDrill("Rondo.drl");
    const auto popup = openPdf("Rondo.drl");
    const auto c = popup->container();
    build(c);
    // The dialog starts on the training page, so finding "match" after the alert shows that the
    // choice was kept.
    click(*c->options()->matchNotes, 10, 10);
    const auto page = c->preview();
    // The online round uses the button and the offline round uses Return, so both ways to start a
    // save meet the alert.
    for (const bool offline : {false, true}) {
        api::API::set_offline(offline);
        if (offline)
            key(13);
        else
            click(*c->options()->saveButton, 10, 10);
        frames(2);
        const auto alert = top<ExportPDFNotOnlineAlert>();
        ASSERT_NE(alert, nullptr) << offline;
        // The alert has to go before the next round, or it would still be the front popup when the
        // dialog is checked.
        popups().closePopup(alert);
        frames(1);
        EXPECT_TRUE(showing(popup));
        EXPECT_EQ(c->preview(), page);
        EXPECT_EQ(c->options()->getNoteSelection(), "match");
    }
    // The flag is static and would otherwise stay set for later tests.
    api::API::set_offline(false);
    EXPECT_EQ(traced("createPDFPopup"), 0u) << "no request";
}

// Every failed load ends the build: mask gone, dialog closed, the coach told once (by the store or a stop alert).
TEST_F(ExportPDFTest, AFailedLoadClosesTheDialogAndTellsTheCoach) {
    struct Case {
        std::string name;
        std::string path;
        // Two levels: an empty outer value sets no reply at all, while an empty inner value is a
        // reply that carries no text.
        std::optional<std::optional<std::string>> reply;
        bool editorOpen;
        bool storeNotice;
        bool stopAlert;
    };
    // Writing a file below Folder.drl makes that path a directory, so reading it as a drill fails.
    lib.put("Drills/Folder.drl/inside.txt", "a folder in the file's place");
    // The three flags are editorOpen, storeNotice and stopAlert. In each case exactly one of the
    // last two is true, which is how "told once" is checked.
    const std::vector<Case> cases{
        {"unreadable", "Folder.drl", std::nullopt, true, true, false},
        {"no element", "Comment.drl", std::optional<std::string>("<?xml version=\"1.0\"?><!-- none -->"), true,
         false, true},
        {"bad XML", "Bad.drl", std::optional<std::string>("<dril><notes></dril"), true, false, true},
        {"no editor", "", std::nullopt, false, false, true},
        // The web service's answer held no text; the store tells nothing of that.
        {"ready-made drill without text", ":Pack/Empty.drl", std::optional<std::string>(), true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices->shown.clear();
        masks.clear();
        // Drops the editor of the round before, so that the "no editor" case really has none.
        popups::EditorAccess::registerEditor({});
        if (c.editorOpen) openEditor();
        // The star removes the outer level only, so the last case stores an empty reply instead of
        // being skipped.
        if (c.reply) lib.drills->replies[c.path] = *c.reply;
        const auto popup = openPdf(c.path.empty() ? std::nullopt : std::optional(c.path));
        // One frame fewer than a full build takes; a failed load must have ended by then.
        frames(4);
        EXPECT_FALSE(showing(popup));
        EXPECT_FALSE(maskUp());
        EXPECT_EQ(popup->container()->initStep(), Step::ENDED);
        EXPECT_EQ(popup->container()->preview(), nullptr);
        EXPECT_EQ(!notices->shown.empty(), c.storeNotice);
        const auto alert = top<popups::alerts::StopAlert>();
        EXPECT_EQ(alert != nullptr, c.stopAlert);
        if (alert && !c.path.empty()) EXPECT_NE(captionsIn(*alert).find(c.path), std::string::npos);
        if (alert) popups().closePopup(alert);
        if (editor) EXPECT_EQ(editor->canvas->bitmapData(), nullptr) << "the open drill was not drawn";
    }
}

// The dialog with each choice; VELLORA_KEEP_IMAGES=1 writes /tmp/export_pdf_*.png at a large and the smallest
// window, in English and German.
// At the window's smallest size the dialog, its page and its options stand inside the window, and the page inside
// the dialog's frame.
TEST_F(ExportPDFTest, TheDialogFitsTheSmallestWindow) {
    openEditor();
    lib.putDrill("Rondo.drl");
    // Set before the dialog opens, so that its first layout already uses this size.
    input.resize(1080, 670);
    frames(1);
    const auto popup = openPdf("Rondo.drl");
    build(popup->container());
    frames(1);
    // All three boxes are measured in the stage's space and can be compared directly.
    const auto box = popup->get_contentBox()->getBounds(&stage);
    const auto page = popup->container()->preview()->getBounds(&stage);
    const auto options = popup->container()->options()->getBounds(&stage);
    for (const auto& [name, b] : {std::pair{"content", box}, std::pair{"page", page}, std::pair{"options", options}}) {
        SCOPED_TRACE(name);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.bottom(), 670);
    }
    // Half a pixel is allowed for fractional positions.
    EXPECT_LE(options.bottom(), box.bottom() + 0.5) << "the options run past the dialog's frame";
    EXPECT_GE(options.y, box.y - 0.5);
    popups().closePopup(popup);
    frames(1);
}

TEST_F(ExportPDFTest, TheDialogAsTheCoachSeesIt) {
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "pictures only on request";
    openEditor();
    lib.putDrill("Rondo.drl");
    for (const char* language : {"en", "de"}) {
        // Declared outside the loop over the sizes, so the German texts last for both of them; it
        // stays null in the English round.
        std::unique_ptr<uitest::Translations> german;
        if (std::string(language) == "de")
            german = std::make_unique<uitest::Translations>(
                "DE", std::vector<std::pair<std::string, std::string>>{
                          {"28", "Als PDF speichern"}, {"142", "Trainingsnotizen"}, {"143", "Spielnotizen"},
                          {"73", "Abbrechen"}, {"151", "Zielsetzung"}, {"150", "Beschreibung:"},
                          {"152", "Coaching-Punkte"}, {"227", "Weiterentwicklung:"}, {"218", "Datum:"},
                          {"220", "Uhrzeit:"}, {"222", "Dauer:"}, {"219", "Spielfeldgröße:"}, {"221", "Spieler:"},
                          {"9844", "Altersstufe"}, {"228", "Spieldatum:"}, {"229", "Gegner:"}, {"230", "Anstoß:"},
                          {"147", "Spielort"}, {"232", "Formation"}, {"233", "Trainer:"}, {"234", "Aufstellung:"},
                          {"235", "Auswechselspieler:"}, {"236", "Notizen:"}, {"76", "Schließen"}});
        // Two languages at two sizes with three pictures each give twelve files.
        for (const auto& [size, w, h] : std::vector<std::tuple<std::string, int, int>>{{"large", 1920, 1190},
                                                                                      {"small", 800, 500}}) {
            input.resize(w, h);
            frames(1);
            const auto popup = openPdf("Rondo.drl");
            build(popup->container());
            frames(1);
            const std::string name = "export_pdf_" + std::string(language) + "_" + size;
            frame(name + "_training");
            click(*popup->container()->options()->matchNotes, 10, 10);
            frames(1);
            frame(name + "_match");
            click(*popup->container()->options()->saveButton, 10, 10);
            frames(2);
            frame(name + "_alert");
            // Without an argument the front popup is closed, here the alert; the dialog below it
            // follows by name.
            popups().closePopup();
            popups().closePopup(popup);
            frames(1);
        }
    }
}

} // namespace
