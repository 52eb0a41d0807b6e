#include "../AccountFixture.h"
#include "../export/StandInEditor.h"

#include "common/ui/Shell.h"
#include "drill/DrillData.h"
#include "drill/TestFiles.h"
#include "drill/nodes/NotesNode.h"
#include "drill/nodes/TrainingNode.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "platform/DialogBackend.h"
#include "platform/Xml.h"
#include "popups/PopupEvent.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/CreatePDFPopup.h"
#include "popups/export/exportpdf/ExportPDFCreator.h"
#include "popups/trainingMatchNotes/NotesColumns.h"
#include "popups/trainingMatchNotes/TrainingMatchNotes.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using popups::export_::exportpdf::CreatePDFPopup;
using popups::export_::exportpdf::ExportPDFCreator;
using popups::trainingMatchNotes::TrainingMatchNotes;

// Save to PDF from the notes, signed in against the fake web service: the active tab's page is asked for, with
// the form's values as the preview shows them, and the PDF ends in the file chosen in the save dialog.
class NotesPdf : public accounttest::AccountFixture {
protected:
    std::shared_ptr<export_test::StandInEditor> editor;
    std::vector<testsupport::ScopedHook> hooks;

    void SetUp() override {
        AccountFixture::SetUp();
        // ASSERT ends SetUp when sign-in fails; gtest then skips the test body but still runs
        // TearDown, with no editor made yet.
        ASSERT_EQ(signIn(kCoach, kPassword), true);
        hooks.push_back(testsupport::ScopedHook::viaSetter(&editor::pitch::PitchArea::setObjectFactory,
                                                           std::make_shared<editor::pitch::StandardPitchObjects>()));
        editor = std::make_shared<export_test::StandInEditor>();
        // The drill is set on the canvas before the editor is registered, so the notes never meet
        // a registered editor without one.
        const auto drill = drill::DrillData::loadXml(platform::parseXml(drill_test::fixture("full-b.drl")), "Rondo");
        editor->canvas->setDrillDataX(*drill);
        popups::EditorAccess::registerEditor(editor);
        platform::ScriptedDialogs::reset();
        // The mask calls become no-ops here, since this test makes no claim about the mask.
        hooks.emplace_back(common::ui::Shell::showAsyncMask, [](bool, const std::optional<std::string>&) {});
        hooks.emplace_back(common::ui::Shell::hideAsyncMask, [] {});
        clearRequests();
        fake().control("POST", "/pdf/mode", {{"strict", true}});
    }
    // Popups are closed first, while the editor and the hooks they may rely on still exist. The
    // editor is unregistered before its canvas is cleaned up, and the null check covers a SetUp
    // that stopped early. The base fixture goes last, mirroring SetUp.
    void TearDown() override {
        while (popups().currentPopup()) popups().closePopup();
        platform::ScriptedDialogs::reset();
        popups::EditorAccess::registerEditor({});
        if (editor) editor->canvas->cleanup();
        hooks.clear();
        AccountFixture::TearDown();
    }
    // Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string,
    // so the signature check fails as an ordinary mismatch instead of throwing.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};

TEST_F(NotesPdf, EachTabAsksForItsPageAndTheFileHoldsThePdf) {
    for (const std::string tab : {"training", "match"}) {
        SCOPED_TRACE(tab);
        const std::string target = library() + "/" + tab + ".pdf";
        // The dialog's answer has to be queued before the action is dispatched, because nobody is
        // there to give one later.
        platform::ScriptedDialogs::push(platform::dialog::Accept{target});
        const auto notes = TrainingMatchNotes::create();
        popups().showPopup(notes);
        // At most five frames are spent on building; the ASSERT after the loop reports a popup
        // that never reached step 2, so the test cannot hang here.
        for (int i = 0; i < 5 && notes->initStep() != 2; ++i) advance(33);
        ASSERT_EQ(notes->initStep(), 2);
        advance(33);
        notes->set_activeTab(tab);
        // A title typed but not saved reaches the page through the copy.
        const auto title = notes->trainingNotes()->_form->titleInput().textField();
        // Setting the text from code stands in for typing, so the change event is dispatched by
        // hand; the form's copy follows that event.
        title->setText("Unsaved title");
        title->dispatchEvent(platform::Event(platform::Event::CHANGE, true)); // as an edit rises
        clearRequests();
        notes->dispatchEvent(popups::PopupEvent(popups::PopupEvent::ACTION, "saveToPDF"));
        const auto wait = top<CreatePDFPopup>();
        ASSERT_NE(wait, nullptr);
        const auto creator = std::dynamic_pointer_cast<ExportPDFCreator>(wait->_pdfCreator);
        ASSERT_NE(creator, nullptr);
        // The mode must follow the active tab: true on the first pass, false on the second.
        EXPECT_EQ(creator->trainingMode(), tab == "training");
        // The file appears some time after the event, so frames are advanced inside the condition
        // until it does.
        ASSERT_TRUE(pumpUntil([&] {
            advance(33);
            return std::filesystem::exists(target);
        }));
        // The wait proves only that the file exists, so a few more turns run before its content
        // and the popup on top are read.
        pump(3);
        EXPECT_EQ(read(target).substr(0, 5), "%PDF-");
        const auto received = fake().control("GET", "/pdf");
        ASSERT_FALSE(received.empty());
        // The last entry is the newest document, so the second pass does not read a request left
        // by the first.
        const auto& drill = received.back()["document"]["Drills"][0];
        EXPECT_EQ(drill["TrainingMode"], tab == "training");
        // The edit is made in the training form on both passes, so only the training page is
        // expected to carry the title.
        if (tab == "training") EXPECT_EQ(drill["Title"], "Unsaved title");
        // The open drill must not have the new title, since nothing was saved; only the copy may
        // hold it.
        EXPECT_NE(drill::DrillData::current()->notes->training->title->text, "Unsaved title");
        EXPECT_EQ(top<TrainingMatchNotes>(), notes) << "the notes stay open beneath";
        popups().closePopup(notes);
        advance(33);
    }
}

} // namespace
