/*
 * Drives the one-tab planner's PDF export from the Return key through the posted request to the
 * file on disk. The fixture signs in, fills a two-drill model and opens the planner, and it
 * empties the request log first so that posts() starts from nothing. Save dialogs are scripted: an
 * answer is queued before the key press and the recorded request is read afterwards. The last test
 * leaves the export alone and checks that the spinner follows values written on another thread.
 */
#include "../AccountFixture.h"
#include "support/FileSystemProbe.h"

#include "drill/DrillData.h"
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/DialogBackend.h"
#include "platform/Input.h"
#include "popups/sessionPlanner/CreatePDFPopup.h"
#include "popups/sessionPlanner/CreateSession.h"
#include "popups/sessionPlanner/CreateSessionSaveToPDF.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/SessionPlanner.h"
#include "sync/FileSystem.h"
#include "cloudclient/RemoteFileSystem.h"
#include "support/ScopedHook.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace popups::sessionPlanner;

// The one-tab planner over a two-drill session, signed in against the fake web service.
class PlannerPDF : public accounttest::AccountFixture {
protected:
    std::shared_ptr<DrillPitchImageCache> cache;
    std::shared_ptr<SessionModel> model = SessionModel::create();
    std::shared_ptr<SessionPlannerX> planner;

    void SetUp() override {
        AccountFixture::SetUp();
        ASSERT_EQ(signIn(kCoach, kPassword), true);
        platform::ScriptedDialogs::reset();
        cache = DrillPitchImageCache::create();
        model->name = "Pressing & cover";
        model->layout = "2";
        for (const char* n : {"1", "2"}) {
            auto entry = DrillVOModel::create(std::string("d") + n + ".drl");
            entry->drillData = drill::DrillData::create(std::string("d") + n);
            entry->drillData->notes->training->title->text = std::string("Drill ") + n;
            entry->imagePNGColorPath = std::string("/planner/") + n + ".png";
            // The picture is cached under the very path the entry carries; the two must stay equal
            // for a lookup by that path to find it.
            cache->cacheDrillPitch(*entry->imagePNGColorPath, [](int w, int h) {
                return std::make_shared<platform::BitmapData>(w, h, false, 0xFF2266AA);
            });
            entry->selectedNotes[LayoutType::Notes2] = {false, true, true, false};
            entry->selectedNotes[LayoutType::Notes4] = {true, true, true, true};
            model->drillVOModels.push_back(entry);
        }
        // Signing in has already talked to the service, so the log is emptied after it and before
        // the planner opens.
        clearRequests();
        fake().control("POST", "/pdf/mode", {{"strict", true}});
        planner = SessionPlannerX::open(model, [] {});
        ASSERT_TRUE(planner);
        frames(6);
    }
    // Undoes SetUp from the inside out: popups close and get frames to finish while the
    // application still runs, and the account fixture goes last.
    void TearDown() override {
        while (popups().currentPopup()) popups().closePopup();
        frames(6);
        planner.reset();
        platform::ScriptedDialogs::reset();
        DrillPitchImageCache::create();
        AccountFixture::TearDown();
    }
    void frames(int n) {
        // Six frames advance the application by 6 x 33 = 198.
        for (int i = 0; i < n; ++i) advance(33);
    }
    static void key(int code) {
        auto& input = platform::Application::current()->input();
        input.keyDown(code);
        input.keyUp(code);
    }
    std::size_t posts() {
        std::size_t n = 0;
        for (const auto& r : fake().requests("pdf"))
            if (r["method"] == "POST") ++n;
        return n;
    }
    // A name the service has not reported yet reads as 0, so this is false, not an error, until a
    // request is really being held.
    bool held(const std::string& name) { return fake().control("GET", "/faults/held").value(name, 0) > 0; }
    CreateSession& view() { return *planner->createSession; }
};

TEST_F(PlannerPDF, EnterOnThePanelSavesTheServicesPdfAndTheCoachStaysOnThePanel) {
    const std::string target = library() + "/Pressing.pdf";
    // The answer has to be queued before the key press, because the export asks for it while the
    // frames below run.
    platform::ScriptedDialogs::push(platform::dialog::Accept{target});
    key(SDLK_RETURN);
    // This wait comes first because requests()[0] is read further down; a failed assertion ends
    // the test before an empty list is indexed.
    ASSERT_TRUE(pumpUntil([&] {
        advance(50);
        return !platform::ScriptedDialogs::requests().empty();
    }));
    ASSERT_TRUE(pumpUntil([&] {
        advance(50);
        return std::filesystem::exists(target);
    }));
    const auto& request = platform::ScriptedDialogs::requests()[0];
    EXPECT_EQ(request.suggestedName, "Untitled.pdf");
    // Binary mode keeps the bytes as they are on disk, so they can be compared with what the
    // dialog was handed.
    std::ifstream in(target, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), request.bytes);
    EXPECT_TRUE(bytes.str().starts_with("%PDF-"));
    EXPECT_EQ(posts(), 1u);
    EXPECT_EQ(popups().currentPopup(), planner);
    EXPECT_TRUE(view().contains(view().createSessionSaveToPDF.get()));
}

TEST_F(PlannerPDF, CancellingCreatingPdfKeepsTheOneTabPanel) {
    // Holding the request at the service keeps the wait popup up long enough to be looked at and
    // cancelled; an immediate answer would race with the press.
    fake().addFault({{"action", "hold"}, {"path", "SessionToPDF"}, {"name", "held"}});
    key(SDLK_RETURN);
    ASSERT_TRUE(pumpUntil([&] {
        advance(20);
        return held("held");
    }));
    const auto wait = top<CreatePDFPopup>();
    ASSERT_TRUE(wait);
    look("planner_pdf_wait_large", 1920, 1190);
    look("planner_pdf_wait_small", 800, 500);
    press(wait, popups::PDFWaitPopup::cancelAction());
    frames(6);
    // The answer is let go only after the cancel, so it arrives with nobody waiting. The checks
    // below show that such a late answer opens no save dialog and leaves the planner on top.
    fake().control("POST", "/faults/release", {{"name", "held"}});
    pump(10);
    frames(6);
    EXPECT_EQ(popups().currentPopup(), planner);
    EXPECT_TRUE(view().contains(view().createSessionSaveToPDF.get()));
    EXPECT_TRUE(platform::ScriptedDialogs::requests().empty());
    EXPECT_EQ(posts(), 1u) << "the one post was already under way";
}

TEST_F(PlannerPDF, TheSpinnerFollowsCountersWrittenByOtherThreads) {
    const auto& spinner = planner->get_cloudSpinner();
    ASSERT_TRUE(spinner);
    struct Case {
        bool syncing;
        int requests;
        bool shown;
    };
    // Both values are static and would carry over into later tests, so they go back to idle when
    // the scope ends, even after a failed assertion.
    const auto idle = testsupport::ScopedHook::restoring([] {
        utils::FileSystemProbe::syncing = false;
        utils::RemoteFileSystem::activeRequestsCount = 0;
    });
    for (const Case c : {Case{true, 0, true}, Case{false, 0, false}, Case{false, 3, true}, Case{false, 0, false}}) {
        std::thread worker([c] {
            utils::FileSystemProbe::syncing = c.syncing;
            utils::RemoteFileSystem::activeRequestsCount = c.requests;
        });
        // Joining before the frames makes the worker's writes complete and visible to this thread,
        // so the expectation does not depend on timing.
        worker.join();
        frames(2);
        EXPECT_EQ(spinner->visible(), c.shown) << c.syncing << " " << c.requests;
    }
}

} // namespace
