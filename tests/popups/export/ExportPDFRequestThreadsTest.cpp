/*
 * Runs the whole PDF export against a fake web service: signing in, copying the open drill,
 * looking up the account, posting the document and saving the returned PDF. The first fixture
 * prepares a drill source and drives the creator directly, collecting its events in outcome. The
 * second builds on it and goes through the export dialog, with scripted answers for the save
 * dialog and a record of the busy mask. Web replies and application frames advance separately, so
 * waits on the full path pump the one and advance the other. Setup order matters: the drill must
 * be on a registered editor's canvas before the source copies it.
 */
#include "../AccountFixture.h"
#include "StandInEditor.h"

#include "drill/DrillData.h"
#include "drill/TestFiles.h"
#include "drill/nodes/NotesNode.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "platform/IoErrorEvent.h"
#include "platform/Xml.h"
#include "popups/export/DrillDataSource.h"
#include "common/ui/Shell.h"
#include "platform/DialogBackend.h"
#include "popups/alerts/StopAlert.h"
#include "popups/export/exportpdf/CreatePDFPopup.h"
#include "popups/export/exportpdf/ExportPDFContainer.h"
#include "popups/export/exportpdf/ExportPDFCreator.h"
#include "popups/export/exportpdf/ExportPDFOptions.h"
#include "popups/export/exportpdf/ExportPDFPopup.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include "utils/Base64.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using popups::export_::DrillDataSource;
using popups::export_::exportpdf::CreatePDFPopup;
using popups::export_::exportpdf::ExportPDFContainer;
using popups::export_::exportpdf::ExportPDFCreator;
using popups::export_::exportpdf::ExportPDFPopup;
using Json = nlohmann::ordered_json;

// The drill PDF request against the fake web service, signed in, for a copy of the drill open on a stand-in
// editor's canvas.
class ExportPDFRequest : public accounttest::AccountFixture {
protected:
    std::shared_ptr<export_test::StandInEditor> editor;
    std::shared_ptr<DrillDataSource> source;
    std::vector<std::string> outcome; // "complete" or "ioError <text>"
    // Optional so that SetUp can install the factory after signing in and TearDown can end it at a
    // chosen point, once the canvas has been cleaned up.
    std::optional<testsupport::ScopedHook> objects;

    void SetUp() override {
        AccountFixture::SetUp();
        ASSERT_EQ(signIn(kCoach, kPassword), true);
        // Set before the canvas is given the drill, so the objects on the pitch are made by the
        // standard factory.
        objects.emplace(testsupport::ScopedHook::viaSetter(&editor::pitch::PitchArea::setObjectFactory,
                                                           std::make_shared<editor::pitch::StandardPitchObjects>()));
        editor = std::make_shared<export_test::StandInEditor>();
        const auto drill = drill::DrillData::loadXml(platform::parseXml(drill_test::fixture("full-b.drl")), "Rondo");
        editor->canvas->setDrillDataX(*drill);
        popups::EditorAccess::registerEditor(editor);
        source = DrillDataSource::create("");
        // The callback is ignored because a copy of the open drill answers null even on success;
        // the check on get_drillData() is what shows that the copy exists.
        source->loadDrillData([](std::shared_ptr<drill::DrillData>) {});
        ASSERT_NE(source->get_drillData(), nullptr);
        // Drops the requests made by signing in, so later counts cover the export alone.
        clearRequests();
        fake().control("POST", "/pdf/mode", {{"strict", true}});
    }
    void TearDown() override {
        popups::EditorAccess::registerEditor({});
        editor->canvas->cleanup();
        objects.reset();
        AccountFixture::TearDown();
    }
    std::shared_ptr<ExportPDFCreator> start(bool training) {
        const auto drill = source->get_drillData();
        // Creating the creator is enough to set the request going; nothing else here starts it.
        // The listeners are added afterwards, so they rely on the outcome arriving later, while
        // the test pumps.
        auto creator = ExportPDFCreator::create(source, drill->notes->match, drill->notes->training, training, drill,
                                                475, 630 * 0.55);
        creator->addEventListener("complete", [this](platform::Event&) { outcome.push_back("complete"); });
        creator->addEventListener("ioError", [this](platform::Event& e) {
            outcome.push_back("ioError " + static_cast<platform::IoErrorEvent&>(e).text);
        });
        return creator;
    }
    // The document the fake service accepted in its strict order and type check.
    Json posted(bool training) {
        // Outcome and requests are cleared for each page, so the lookups and posts counted by the
        // caller belong to this one request.
        outcome.clear();
        clearRequests();
        auto creator = start(training);
        EXPECT_TRUE(pumpUntil([&] { return !outcome.empty(); }));
        // Comparing the whole list also catches a second event or an error that comes with the
        // completion.
        EXPECT_EQ(outcome, std::vector<std::string>{"complete"});
        EXPECT_EQ(creator->pdfByteArray.view().substr(0, 5), "%PDF-");
        const auto received = fake().control("GET", "/pdf");
        // The newest document is the last in the list. If none was received this returns a null
        // value, and the caller's check for "Drills" fails instead of reading from an empty list.
        return received.empty() ? Json() : received.back().value("document", Json());
    }
};

// One account lookup, then one post to the drill method of the document for the chosen page; both pages' values
// go whichever was chosen, and the picture is a JPEG of 4 times the height it was given.
TEST_F(ExportPDFRequest, OneLookupThenOnePostOfTheChosenPage) {
    auto& notes = *source->get_drillData()->notes;
    notes.training->title->text = "Practice <b>title</b>";
    notes.match->title->text = "Team & co";
    for (const bool training : {true, false}) {
        const auto document = posted(training);
        ASSERT_TRUE(document.contains("Drills")) << document.dump();
        std::size_t lookups = 0, posts = 0;
        for (const auto& r : fake().requests())
            if (r["target"].get<std::string>().find("GetUserInfo") != std::string::npos) ++lookups;
        for (const auto& r : fake().requests("pdf"))
            if (r["method"] == "POST" && r["target"] == ExportPDFCreator::DRILL_PATH) ++posts;
        EXPECT_EQ(lookups, 1u);
        EXPECT_EQ(posts, 1u);
        const auto& drill = document["Drills"][0];
        // The title travels as plain data: the tags and the ampersand arrive unchanged, not
        // stripped or escaped.
        EXPECT_EQ(drill["Title"], training ? "Practice <b>title</b>" : "Team & co");
        EXPECT_EQ(drill["TrainingMode"], training);
        EXPECT_EQ(drill["UserID"], coachId);
        const auto picture = utils::Base64::decodeToBitmapData(drill["ImageData"].get<std::string>());
        ASSERT_NE(picture, nullptr);
        // The height 630 * 0.55 = 346.5 is cut to 346 before scaling, so the picture is 4 * 346 =
        // 1384 high; scaling first would give 1386. The width follows from the cut height, 346 /
        // 0.75 * 4 = 1845.33, cut to 1845, and not from the 475 passed to the creator.
        EXPECT_EQ(picture->height(), static_cast<int>(4 * static_cast<int>(630 * 0.55)));
        EXPECT_EQ(picture->width(), static_cast<int>(static_cast<int>(630 * 0.55) / 0.75 * 4));
    }
}

// Save from the export dialog, signed in: the wait dialog, then the save dialog, and the chosen file holds the
// fake's PDF; a failing service, a refused write, a dismissed dialog and Cancel each end cleanly.
class ExportPDFWaitPopup : public ExportPDFRequest {
protected:
    std::vector<std::string> masks;
    // Keeps the hooks in place for the length of a test. Their functions write to masks through
    // this fixture, so they must be gone before it is.
    std::vector<testsupport::ScopedHook> maskHooks;

    void SetUp() override {
        ExportPDFRequest::SetUp();
        platform::ScriptedDialogs::reset();
        maskHooks.emplace_back(common::ui::Shell::showAsyncMask,
                               [this](bool, const std::optional<std::string>&) { masks.push_back("shown"); });
        maskHooks.emplace_back(common::ui::Shell::hideAsyncMask, [this] { masks.push_back("hidden"); });
    }
    // Dialogs are closed while the mask hooks still stand, so a mask change caused by closing is
    // still recorded here and doesn't reach the real shell.
    void TearDown() override {
        while (popups().currentPopup()) popups().closePopup();
        platform::ScriptedDialogs::reset();
        maskHooks.clear();
        ExportPDFRequest::TearDown();
    }
    std::shared_ptr<ExportPDFPopup> built() {
        auto popup = ExportPDFPopup::create(std::nullopt);
        popups().showPopup(popup);
        // The container builds itself in steps over several frames. At most 20 frames of 33 ms are
        // given, and running out is not reported here; it would show in the caller's checks.
        for (int i = 0; i < 20 && popup->container()->initStep() != ExportPDFContainer::InitStep::ENDED; ++i)
            advance(33);
        return popup;
    }
    static std::string texts(const platform::DisplayObject& root) {
        std::string out;
        // The bar after each text keeps neighbouring fields apart, so a search can't match across
        // two of them.
        if (const auto* field = dynamic_cast<const platform::TextField*>(&root)) out += field->text() + "|";
        if (const auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&root))
            for (const auto& child : c->children()) out += texts(*child);
        return out;
    }
    std::size_t drillPosts() {
        std::size_t n = 0;
        // Counts a post to any path of the PDF service, so a stray one would show up as well.
        for (const auto& r : fake().requests("pdf"))
            if (r["method"] == "POST") ++n;
        return n;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};

TEST_F(ExportPDFWaitPopup, SaveEndsInTheChosenFileHoldingThePdf) {
    const std::string target = library() + "/Chosen.pdf";
    // The answer is queued before the export starts, because the save dialog is answered during
    // the frames pumped below.
    platform::ScriptedDialogs::push(platform::dialog::Accept{target});
    const auto exporter = built();
    exporter->container()->createPDFPopup();
    const auto wait = top<CreatePDFPopup>();
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(texts(*wait).find("Please wait..."), std::string::npos);
    const auto creator = std::dynamic_pointer_cast<ExportPDFCreator>(wait->_pdfCreator);
    ASSERT_NE(creator, nullptr);
    EXPECT_TRUE(creator->trainingMode());
    ASSERT_TRUE(pumpUntil([&] {
        advance(33); // the application's passes answer the save dialog
        return std::filesystem::exists(target) && masks.back() == "hidden";
    }));
    pump(3);
    const auto& requests = platform::ScriptedDialogs::requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].suggestedName, "Untitled.pdf");
    EXPECT_EQ(read(target).substr(0, 5), "%PDF-");
    // The file must hold exactly the bytes handed to the save dialog, not just something that
    // begins like a PDF.
    EXPECT_EQ(read(target), requests[0].bytes);
    EXPECT_EQ(drillPosts(), 1u);
    EXPECT_EQ(masks.back(), "hidden");
    EXPECT_EQ(top<ExportPDFPopup>(), exporter) << "the export dialog stays open beneath";
}

TEST_F(ExportPDFWaitPopup, FailuresAndCancelEndWithoutAFile) {
    enum Kind { SERVICE_FAILS, WRITE_FAILS, DISMISSED, CANCEL_DURING_LOOKUP };
    struct Case {
        const char* name;
        Kind kind;
        // The post follows the account lookup, so cancelling during the lookup leaves 0. A service
        // failure still counts 1: the request went out and was not sent again.
        std::size_t posts;
        std::string alert; // a part of the stop alert's text, "" for none
        std::size_t saveDialogs;
    };
    const std::vector<Case> cases{
        {"the service fails", SERVICE_FAILS, 1, "could not be made", 0},
        {"the write fails", WRITE_FAILS, 1, "disk full", 1},
        {"the save dialog is dismissed", DISMISSED, 1, "", 1},
        {"Cancel during the lookup", CANCEL_DURING_LOOKUP, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so scripted answers, recorded requests and masks are
        // emptied before each one.
        platform::ScriptedDialogs::reset();
        clearRequests();
        masks.clear();
        switch (c.kind) {
        case SERVICE_FAILS:
            fake().addFault({{"action", "reply"}, {"status", 500}, {"body", "down"}, {"front", "pdf"}});
            break;
        case WRITE_FAILS:
            platform::ScriptedDialogs::push(platform::dialog::Fail{"disk full", library() + "/Full.pdf"});
            break;
        case DISMISSED: platform::ScriptedDialogs::push(platform::dialog::Cancel{}); break;
        case CANCEL_DURING_LOOKUP:
            fake().addFault({{"action", "hold"}, {"path", "GetUserInfo"}, {"name", "lookup"}});
            break;
        }
        const auto exporter = built();
        exporter->container()->createPDFPopup();
        const auto wait = top<CreatePDFPopup>();
        ASSERT_NE(wait, nullptr);
        if (c.kind == CANCEL_DURING_LOOKUP) {
            // Waits until the service is really holding the lookup. Pressing Cancel earlier could
            // come before the request was sent and would test a different moment.
            ASSERT_TRUE(pumpUntil([&] { return fake().control("GET", "/faults/held").value("lookup", 0) > 0; }));
            press(wait, CreatePDFPopup::cancelAction());
            // Released after the cancel, so the lookup's reply comes late; the post count of 0
            // below shows that it no longer leads to a request.
            fake().control("POST", "/faults/release", {{"name", "lookup"}});
        }
        // The result of this wait is not checked here; if it runs out, the separate checks below
        // say which part is wrong.
        pumpUntil([&] {
            advance(33);
            return top<CreatePDFPopup>() == nullptr && platform::ScriptedDialogs::requests().size() >= c.saveDialogs &&
                   (masks.empty() || masks.back() == "hidden");
        });
        // Extra passes give a late post, dialog or alert time to appear before anything is
        // counted.
        pump(10);
        EXPECT_EQ(top<CreatePDFPopup>(), nullptr);
        EXPECT_EQ(drillPosts(), c.posts);
        EXPECT_EQ(platform::ScriptedDialogs::requests().size(), c.saveDialogs);
        const auto alert = top<popups::alerts::StopAlert>();
        // An alert must be there exactly when the case names a text, so an unexpected alert fails
        // the case as well.
        EXPECT_EQ(alert != nullptr, !std::string(c.alert).empty());
        if (alert) {
            EXPECT_NE(texts(*alert).find(c.alert), std::string::npos) << texts(*alert);
            if (c.kind == WRITE_FAILS) {
                // The path is shown split into file name and folder, so the coach can see where
                // the write was refused.
                EXPECT_NE(texts(*alert).find("File: Full.pdf"), std::string::npos) << texts(*alert);
                EXPECT_NE(texts(*alert).find("Folder: " + library()), std::string::npos) << texts(*alert);
            }
            // The alert lies above the export dialog, which has to be on top again for the check
            // that follows.
            popups().closePopup(alert);
        }
        EXPECT_TRUE(masks.empty() || masks.back() == "hidden");
        EXPECT_EQ(top<ExportPDFPopup>(), exporter);
        popups().closePopup(exporter);
        pump(2);
    }
}

// VELLORA_KEEP_IMAGES=1 writes /tmp/export_pdf_wait_*.png of the wait dialog over the export dialog.
TEST_F(ExportPDFWaitPopup, TheWaitDialogAsTheCoachSeesIt) {
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "pictures only on request";
    // Holding the lookup keeps the wait dialog open while both pictures are taken; without it the
    // export could move on between them.
    fake().addFault({{"action", "hold"}, {"path", "GetUserInfo"}, {"name", "lookup"}});
    const auto exporter = built();
    exporter->container()->createPDFPopup();
    look("export_pdf_wait_large", 1920, 1190);
    look("export_pdf_wait_small", 800, 500);
    fake().control("POST", "/faults/release", {{"name", "lookup"}});
}

} // namespace
