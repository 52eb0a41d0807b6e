/*
 * Sends session PDF requests to a fake web service and compares what it received, what the creator
 * reports and what the wait dialog does with the result. The first fixture signs in, fills a model
 * and caches drill pictures; start() sends a request, whose single result lands in outcome while
 * the event loop is pumped. Faults added to the fake beforehand delay, cut or replace its replies.
 * The second fixture builds on the first and shows the dialog, with the answers of the save dialog
 * scripted. Many tests loop over cases on one fixture, so outcome, requests, faults and scripted
 * answers have to be cleared between rounds.
 */
#include "../AccountFixture.h"
#include "../PopupStage.h"

#include "constants/Typography.h"
#include "drill/DrillData.h"
#include "platform/BitmapData.h"
#include "platform/IoErrorEvent.h"
#include "platform/net/TransportConfig.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/SessionPDFCreator.h"
#include "LoadView.h"
#include "api/API.h"
#include "managers/PopupContainer.h"
#include "managers/ScreenFactory.h"
#include "platform/DialogBackend.h"
#include "popups/PopupEvent.h"
#include "popups/alerts/StopAlert.h"
#include "popups/sessionPlanner/CreatePDFPopup.h"
#include "utils/Base64.h"
#include "utils/EventUtils.h"
#include "support/ScopedHook.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace popups::sessionPlanner;
using Json = nlohmann::ordered_json;

// The session PDF request against the fake web service, signed in; the pictures come from the pitch-image cache.
class SessionPDFRequest : public accounttest::AccountFixture {
protected:
    std::shared_ptr<DrillPitchImageCache> cache;
    std::shared_ptr<SessionModel> model;
    std::vector<testsupport::ScopedHook> hooks;
    std::vector<std::string> outcome; // "complete" or "ioError <text>"

    void SetUp() override {
        AccountFixture::SetUp();
        // A failure here is fatal, and gtest then skips the test body, so no test runs on a model
        // that is still null.
        ASSERT_EQ(signIn(kCoach, kPassword), true);
        auto config = platform::net::transportConfig();
        // Short enough for a stalled reply to end the test soon, long enough for a loaded machine.
        config.timings.streamIdleMs = 3000;
        hooks.push_back(testsupport::ScopedHook::viaAccessors(&platform::net::transportConfig,
                                                              &platform::net::setTransportConfig, config));
        cache = DrillPitchImageCache::create();
        model = SessionModel::create();
        // The document travels in a form-encoded body, where a bare & or = would split the field
        // and a bare + would be read as a space. With the ü beyond ASCII, a slip in the encoding
        // changes the name that comes back.
        model->name = "Pressing & cover = +1 für alle";
        model->objective = "Win it back <fast>";
        model->date = "05/03/2024";
        model->hour = "09";
        model->min = "05";
        model->duration = "60 mins";
        model->layout = "2";
        // Comes after the sign-in, so that lookups() and posts() count from zero.
        clearRequests();
        fake().control("POST", "/pdf/mode", {{"strict", true}});
    }
    void TearDown() override {
        DrillPitchImageCache::create();
        AccountFixture::TearDown();
    }
    // A drill titled "Drill n" with all four notes; its 64 × 48 picture cached unless told otherwise.
    std::shared_ptr<DrillVOModel> addDrill(bool cached = true) {
        // The number is the position in the model and counts drills that are later left out too,
        // so with the second drill gone the next title is still "Drill 3".
        const std::string n = std::to_string(model->drillVOModels.size() + 1);
        auto entry = DrillVOModel::create("Drills/d" + n + ".drl");
        entry->drillData = drill::DrillData::create("d" + n);
        auto& training = *entry->drillData->notes->training;
        training.title->text = "Drill " + n;
        training.objective->text = "Objective " + n;
        training.description->text = "Description " + n;
        training.coachingPoints->text = "Coaching " + n;
        training.progression->text = "Progression " + n;
        // Serves as the key of the cached picture. A drill that is not cached keeps its path but
        // has no picture under it, and the stop icon is sent instead.
        entry->imagePNGColorPath = "/pdf/pictures/" + n + ".png";
        if (cached)
            cache->cacheDrillPitch(*entry->imagePNGColorPath, [](int w, int h) {
                return std::make_shared<platform::BitmapData>(w, h, false, 0xFF2266AA);
            });
        // The four flags stand for objective, description, coaching points and progression, in
        // that order; layout 2 therefore sends the middle two by default.
        entry->selectedNotes[LayoutType::Notes2] = {false, true, true, false};
        entry->selectedNotes[LayoutType::Notes4] = {true, true, true, true};
        model->drillVOModels.push_back(entry);
        return entry;
    }
    // The request is under way once create() returns; its result comes later, while the loop is
    // pumped, so listeners added here still catch it. The caller must keep the returned pointer,
    // because dropping it ends the request.
    std::shared_ptr<SessionPDFCreator> start(std::int64_t limitMs = utils::CreatePDF::TRANSFER_LIMIT_MS) {
        auto creator = SessionPDFCreator::create(model, limitMs);
        creator->addEventListener("complete", [this](platform::Event&) { outcome.push_back("complete"); });
        creator->addEventListener("ioError", [this](platform::Event& e) {
            outcome.push_back("ioError " + static_cast<platform::IoErrorEvent&>(e).text);
        });
        return creator;
    }
    // True as soon as outcome holds an entry, so one left from an earlier request would end the
    // wait at once. Clear outcome before starting the next.
    bool ended() { return pumpUntil([&] { return !outcome.empty(); }); }
    // The document the fake service accepted (in its strict order check) for a request run to its end.
    Json posted() {
        outcome.clear();
        auto creator = start();
        EXPECT_TRUE(ended());
        EXPECT_EQ(outcome, std::vector<std::string>{"complete"});
        // The fake keeps the documents of earlier requests, so the last one belongs to this run.
        // The result is null when nothing was received or the entry has no document.
        const auto received = fake().control("GET", "/pdf");
        return received.empty() ? Json() : received.back().value("document", Json());
    }
    std::vector<Json> posts() {
        std::vector<Json> out;
        for (const auto& r : fake().requests("pdf"))
            if (r["method"] == "POST") out.push_back(r);
        return out;
    }
    // Tells whether a request has reached the fake and is waiting under this name; a name the fake
    // does not list counts as 0.
    bool held(const std::string& name) { return fake().control("GET", "/faults/held").value(name, 0) > 0; }
    std::size_t lookups() {
        std::size_t n = 0;
        for (const auto& r : fake().requests())
            if (r["target"].get<std::string>().find("GetUserInfo") != std::string::npos) ++n;
        return n;
    }
    // Data that cannot be decoded gives 0 × 0, so the size comparison fails instead of the test
    // crashing on a null bitmap.
    static std::pair<int, int> jpegSize(const Json& base64) {
        const auto bitmap = utils::Base64::decodeToBitmapData(base64.get<std::string>());
        return bitmap ? std::pair{bitmap->width(), bitmap->height()} : std::pair{0, 0};
    }
};

TEST_F(SessionPDFRequest, OnePostOfTheDocumentAndTheSavedBytesAreTheReply) {
    addDrill();
    auto creator = start();
    ASSERT_TRUE(ended());
    EXPECT_EQ(outcome, std::vector<std::string>{"complete"});
    EXPECT_EQ(lookups(), 1u);
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["target"], utils::CreatePDF::SESSION_PATH);
    EXPECT_EQ(header(sent[0], "Content-Type").rfind("application/x-www-form-urlencoded", 0), 0u);
    // The PDF request carries no sign-in header; the account shows up in it as the UserID of the
    // document.
    EXPECT_EQ(header(sent[0], "Authorization"), "");
    const auto received = fake().control("GET", "/pdf");
    ASSERT_EQ(received.size(), 1u);
    ASSERT_TRUE(received[0].contains("document")) << received[0].dump(); // passed the strict check
    const auto& doc = received[0]["document"];
    EXPECT_EQ(doc["SessionSession"], model->name);
    EXPECT_EQ(doc["SessionTitle"], model->name);
    EXPECT_EQ(doc["SessionObjective"], model->objective);
    EXPECT_EQ(doc["UserID"], coachId);
    EXPECT_EQ(creator->pdfByteArray.view().substr(0, 5), "%PDF-");
    // "%%EOF" is 5 characters and one more byte ends the line, so nothing may follow it: with the
    // marker at offset 100 the length has to be 106.
    EXPECT_EQ(creator->pdfByteArray.length(), creator->pdfByteArray.view().rfind("%%EOF") + 6);
}

// Run through the service, so every document also passes its strict member order and types.
TEST_F(SessionPDFRequest, DocumentOfTheSession) {
    auto first = addDrill();
    auto gone = addDrill();
    // Four drills, each with its own gap: the first is whole, the second has no document, the
    // third no cached picture, and the fourth no title and no notes chosen for layout 2.
    gone->drillData = nullptr;
    auto uncached = addDrill(false);
    auto silent = addDrill();
    silent->selectedNotes[LayoutType::Notes2] = {};
    silent->drillData->notes->training->title = nullptr;
    struct Case {
        std::string layout, hour, min;
        int layoutNo;
        std::string time;
        Json firstNotes; // Objective, Description, CoachingPoints, Progression of the first drill
    };
    // The last case shows the fallbacks: a layout that is no number is sent as 0 but still uses
    // the note choices of layout 2, and an empty hour or minute becomes "N/A".
    const Case cases[] = {
        {"2", "09", "05", 2, "09:05", {"", "Description 1", "Coaching 1", ""}},
        {"1", "N/A", "N/A", 1, "N/A:N/A", {"Objective 1", "Description 1", "Coaching 1", "Progression 1"}},
        {"x", "", "", 0, "N/A:N/A", {"", "Description 1", "Coaching 1", ""}},
    };
    for (const auto& c : cases) {
        model->layout = c.layout;
        model->hour = c.hour;
        model->min = c.min;
        const auto doc = posted();
        EXPECT_EQ(doc["LayoutNo"], c.layoutNo) << c.layout;
        EXPECT_EQ(doc["SessionTime"], c.time) << c.layout;
        EXPECT_EQ(doc["UserID"], coachId);
        EXPECT_EQ(doc["ImageWidth"], 100);
        EXPECT_EQ(doc["ImageHeight"], 100);
        EXPECT_EQ(doc["PartialColors"], false);
        EXPECT_EQ(doc["ID"], "SessionPDF");
        EXPECT_EQ(doc["LanguageCode"], constants::Typography::LANG);
        EXPECT_EQ(doc["SessionDuration"], "60 mins");
        const auto& drills = doc["Drills"];
        ASSERT_EQ(drills.size(), 3u) << "the drill without a document is left out";
        EXPECT_EQ(drills[0]["Title"], "Drill 1");
        EXPECT_EQ(drills[1]["Title"], "Drill 3");
        const Json notes = {drills[0]["Objective"], drills[0]["Description"], drills[0]["CoachingPoints"],
                            drills[0]["Progression"]};
        EXPECT_EQ(notes, c.firstNotes) << c.layout;
        EXPECT_EQ(jpegSize(drills[0]["ImageData"]),
                  (std::pair{DrillPitchImageCache::PICTURE_WIDTH, DrillPitchImageCache::PICTURE_HEIGHT}));
        EXPECT_EQ(jpegSize(drills[1]["ImageData"]), (std::pair{320, 240})) << "the stop icon";
        // Layout 1 sends the notes chosen under Notes4, where the fourth drill still has all its
        // flags on, so its description is empty just for the other two layouts.
        if (c.layout != "1") {
            EXPECT_EQ(drills[2]["Title"], "d4") << "a drill without a notes title goes by its name";
            EXPECT_EQ(drills[2]["Description"], "");
        }
    }
    model->drillVOModels.clear();
    // A session without drills still sends the member, as an empty array and not as null.
    EXPECT_EQ(posted()["Drills"], Json::array());
}

TEST_F(SessionPDFRequest, RepliesThatAreNoPdfFail) {
    addDrill();
    struct Case {
        Json fault;
        std::string outcome;
    };
    // The expected text is compared as a prefix. A reset or stalled connection is held to
    // "ioError" alone, since the rest of that text comes from the transport. The trickle is the
    // good case: a reply cut into pieces of 61 bytes must still be put together as a PDF.
    const Case cases[] = {
        {{{"action", "trickle"}, {"chunk", 61}, {"ms", 1}}, "complete"},
        {{{"action", "reply"}, {"status", 500}, {"body", "<html>down</html>"}, {"contentType", "text/html"}},
         "ioError status 500"},
        {{{"action", "reply"}, {"status", 200}, {"body", "<html>portal</html>"}, {"contentType", "text/html"}},
         "ioError the reply is no PDF"},
        {{{"action", "reply"}, {"status", 200}, {"body", ""}}, "ioError empty reply"},
        {{{"action", "reset"}}, "ioError"},
        {{{"action", "stall"}}, "ioError"},
    };
    for (const auto& c : cases) {
        outcome.clear();
        // A copy, because the case is const and its fault is also printed when a check fails.
        auto fault = c.fault;
        // Limits the fault to the PDF service, so that the account lookup before it still
        // succeeds.
        fault["front"] = "pdf";
        fake().addFault(fault);
        auto creator = start();
        ASSERT_TRUE(ended()) << c.fault.dump();
        ASSERT_EQ(outcome.size(), 1u);
        EXPECT_EQ(outcome[0].substr(0, c.outcome.size()), c.outcome) << c.fault.dump();
        if (c.outcome == "complete") EXPECT_EQ(creator->pdfByteArray.view().substr(0, 5), "%PDF-");
    }
}

TEST_F(SessionPDFRequest, AWholeTransferLimitEndsATrickleThatNeverStops) {
    addDrill();
    // One byte each 150 ms stays far below the idle limit of 3000 ms set in SetUp, so the idle
    // check cannot end this transfer and the limit for the whole transfer has to.
    fake().addFault({{"action", "trickle"}, {"chunk", 1}, {"ms", 150}, {"front", "pdf"}});
    auto creator = start(600);
    // The limit runs on the application's clock.
    ASSERT_TRUE(pumpUntil([&] {
        // Each poll moves that clock by 50 ms, so the limit of 600 is reached after 12 polls,
        // however fast the machine runs them.
        advance(50);
        return !outcome.empty();
    }));
    EXPECT_EQ(outcome, std::vector<std::string>{"ioError no reply within the time limit"});
}

TEST_F(SessionPDFRequest, WithoutAUsableAccountNothingIsPosted) {
    addDrill();
    const std::string ok = R"({"Success":true,"UserInfo":{"id":)";
    struct Case {
        Json fault;
    };
    // An id of 0, a missing id, a missing UserInfo, two error statuses and a cut connection must
    // end alike: with the NO_ACCOUNT text and without a post.
    const Case cases[] = {
        {{{"action", "reply"}, {"status", 200}, {"body", ok + R"(0}})"}}},
        {{{"action", "reply"}, {"status", 200}, {"body", R"({"Success":true,"UserInfo":{"name":"x"}})"}}},
        {{{"action", "reply"}, {"status", 200}, {"body", R"({"Success":true})"}}},
        {{{"action", "reply"}, {"status", 401}, {"body", R"({"Message":"denied"})"}}},
        {{{"action", "reply"}, {"status", 500}, {"body", "oops"}}},
        {{{"action", "reset"}}},
    };
    for (const auto& c : cases) {
        outcome.clear();
        clearRequests();
        // The faults below are added with times -1, so the one from the round before is removed
        // before the next is set.
        fake().control("DELETE", "/faults");
        auto fault = c.fault;
        fault["path"] = "GetUserInfo";
        fault["times"] = -1;
        fake().addFault(fault);
        auto creator = start();
        ASSERT_TRUE(ended()) << c.fault.dump();
        EXPECT_EQ(outcome, std::vector<std::string>{std::string("ioError ") + utils::CreatePDF::NO_ACCOUNT});
        EXPECT_TRUE(posts().empty()) << c.fault.dump();
    }
}

TEST_F(SessionPDFRequest, CancelStopsTheLookupAndTheTransfer) {
    addDrill();
    fake().addFault({{"action", "hold"}, {"path", "GetUserInfo"}, {"name", "lookup"}});
    auto creator = start();
    ASSERT_TRUE(pumpUntil([&] { return held("lookup"); }));
    creator->cancel();
    fake().control("POST", "/faults/release", {{"name", "lookup"}});
    // Gives the released answer time to arrive; without it the check for no posts would pass
    // before a late answer could do harm.
    pump(10);
    EXPECT_TRUE(posts().empty());

    // Each hold in this test has its own name, because a name that was released once would not
    // hold the next request.
    fake().addFault({{"action", "hold"}, {"front", "pdf"}, {"name", "transfer"}});
    auto sending = start();
    ASSERT_TRUE(pumpUntil([&] { return held("transfer"); }));
    sending->cancel();
    // Checked before the loop is pumped again: cancel() closes the connection itself and does not
    // wait for the reply.
    EXPECT_FALSE(sending->_urlStream->connected());
    fake().control("POST", "/faults/release", {{"name", "transfer"}});
    pump(10);
    // A client dropped mid-transfer ends cleanly too.
    fake().addFault({{"action", "hold"}, {"front", "pdf"}, {"name", "dropped"}});
    auto dropped = start();
    ASSERT_TRUE(pumpUntil([&] { return held("dropped"); }));
    // This was the last pointer to the creator, so it is destroyed while its request is still
    // open.
    dropped.reset();
    fake().control("POST", "/faults/release", {{"name", "dropped"}});
    pump(10);
    // Covers all three requests, as outcome is not cleared in this test: neither cancelling nor
    // dropping a creator may report "complete" or "ioError".
    EXPECT_TRUE(outcome.empty());
    EXPECT_EQ(sending->pdfByteArray.length(), 0u);
}

// The text must be one unbroken line padded to a multiple of 4. A JPEG starts with the bytes FF D8
// and ends with FF D9, so these four show that the image is whole at both ends.
TEST(CreatePDFImage, JpegOfQuality80InBase64) {
    platform::BitmapData bitmap(1, 1, false, 0xFF336699);
    const auto text = utils::CreatePDF::convertBitmapDataToBase64String(bitmap);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(text.size() % 4, 0u);
    // Text that cannot be decoded becomes an empty vector, which the size check stops before the
    // bytes are indexed.
    const auto bytes = utils::Base64::decodeToByteArray(text).value_or(std::vector<std::uint8_t>{});
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes.back(), 0xD9);
}

// The wait dialog shown as the planner shows it, with the planner's own action listener beside the dialog's.
class SessionPDFWaitPopup : public SessionPDFRequest {
protected:
    std::vector<std::string> plannerActions;
    // The test owns the dialog too, so it can still look at the creator after the dialog has
    // closed. A test that needs the dialog gone has to reset this pointer.
    std::shared_ptr<CreatePDFPopup> popup;

    void SetUp() override {
        SessionPDFRequest::SetUp();
        // The scripted answers and recorded requests are static and outlive a test, so they are
        // cleared here and again in TearDown.
        platform::ScriptedDialogs::reset();
        addDrill();
    }
    void TearDown() override {
        popup.reset();
        platform::ScriptedDialogs::reset();
        SessionPDFRequest::TearDown();
    }
    // No further call is needed to start the request. The listener records the actions that reach
    // the planner, which lets tests tell a pressed Cancel from a dialog closed in another way.
    void open() {
        popup = CreatePDFPopup::create("Creating PDF", "Please wait...", model);
        popups().showPopup(popup);
        utils::EventUtils::addManagedDisplayObjectEventListener(
            *popup, popups::PopupEvent::ACTION,
            [this](platform::Event& e) { plannerActions.push_back(static_cast<popups::PopupEvent&>(e).action); });
    }
    // Looks at the top dialog alone, so it is also false while another dialog covers this one.
    bool showing() const { return popups().currentPopup() == popup; }
    // The texts of the stop alert on top ("" without one), which is then closed.
    std::string takeStopAlert() {
        // A top popup of another kind gives a null cast and stays open. The captions are read
        // before the alert is closed, and closing it leaves the next round without a leftover
        // dialog.
        const auto alert = std::dynamic_pointer_cast<popups::alerts::StopAlert>(popups().currentPopup());
        if (!alert) return "";
        const auto text = popuptest::PopupStage::captionsIn(*alert);
        popups().closePopup(alert);
        return text;
    }
    static bool masked() {
        const auto* view = LoadView::get_instance();
        return view && view->asyncMask() && view->asyncMask()->visible();
    }
    // Frames until the dialog is gone and nothing waits any more.
    bool settled() {
        // The dialog closes before the save dialog opens, so its absence alone does not mean the
        // work is done; the mask has to be gone as well.
        return pumpUntil([&] {
            advance(50);
            return !showing() && !masked();
        });
    }
};

TEST_F(SessionPDFWaitPopup, APdfReplyIsOfferedAsUntitledAndTheBytesGoAfterTheAnswer) {
    const std::string target = library() + "/Session.pdf";
    struct Case {
        platform::dialog::Answer answer;
        bool written;
        std::string alert;
    };
    const Case cases[] = {{platform::dialog::Accept{target}, true, ""},
                          {platform::dialog::Cancel{}, false, ""},
                          {platform::dialog::Fail{"No space left on device", target}, false, "No space left"}};
    for (const auto& c : cases) {
        // Removed first, so that the file's existence afterwards is decided by this round's
        // answer.
        std::filesystem::remove(target);
        platform::ScriptedDialogs::reset();
        // Queued before the dialog opens, because the save dialog is answered from the script when
        // the reply comes in.
        platform::ScriptedDialogs::push(c.answer);
        open();
        ASSERT_TRUE(pumpUntil([&] { return !platform::ScriptedDialogs::requests().empty(); }));
        EXPECT_FALSE(showing()) << "closed before the save dialog opens";
        ASSERT_TRUE(settled());
        const auto& request = platform::ScriptedDialogs::requests()[0];
        EXPECT_EQ(request.suggestedName, "Untitled.pdf");
        EXPECT_TRUE(request.bytes.starts_with("%PDF-"));
        // The creator gives up its bytes whichever answer came: accepted, cancelled or failed.
        EXPECT_EQ(popup->_pdfCreator->pdfByteArray.length(), 0u);
        EXPECT_EQ(std::filesystem::exists(target), c.written);
        if (c.written) {
            std::ifstream in(target, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            EXPECT_EQ(bytes.str(), request.bytes);
        }
        const auto alert = takeStopAlert();
        EXPECT_EQ(alert.empty(), c.alert.empty()) << alert;
        if (!c.alert.empty()) {
            EXPECT_NE(alert.find(c.alert), std::string::npos) << alert;
            // The failure alert names file and folder on their own, next to the reason given by
            // the system.
            EXPECT_NE(alert.find("File: Session.pdf"), std::string::npos) << alert;
            EXPECT_NE(alert.find("Folder: " + library()), std::string::npos) << alert;
        }
        // The planner hears nothing when the dialog closes by itself; an action reaches it when
        // the coach presses Cancel.
        EXPECT_TRUE(plannerActions.empty());
    }
}

TEST_F(SessionPDFWaitPopup, AFailedRequestClosesTheWaitAndTellsTheCoach) {
    int loginAlerts = 0;
    // Stands in for the login alert: it counts the calls and returns null, so no dialog is left on
    // screen for takeStopAlert() to find.
    managers::ScreenFactory::registerMaker(managers::ScreenFactory::EXPORT_PDF_NOT_ONLINE_ALERT,
                                           [&](const std::any&) -> std::shared_ptr<platform::DisplayObject> {
                                               ++loginAlerts;
                                               return nullptr;
                                           });
    // Runs on an early return from a failed ASSERT too. The maker refers to the local loginAlerts
    // and must not stay registered after this test.
    const auto maker = testsupport::ScopedHook::restoring([] {
        managers::ScreenFactory::unregisterMaker(managers::ScreenFactory::EXPORT_PDF_NOT_ONLINE_ALERT);
        api::API::set_offline(false);
    });
    struct Case {
        Json fault;
        bool offline;
        bool stopAlert, loginAlert;
    };
    // A failed post and a failed lookup both lead to the stop alert. Being offline leads to the
    // login alert instead and needs no fault, hence the null.
    const Case cases[] = {
        {{{"action", "reply"}, {"status", 500}, {"body", "<html>down</html>"}, {"front", "pdf"}}, false, true, false},
        {{{"action", "reply"}, {"status", 500}, {"body", "oops"}, {"path", "GetUserInfo"}}, false, true, false},
        {nullptr, true, false, true},
    };
    for (const auto& c : cases) {
        loginAlerts = 0;
        clearRequests();
        if (!c.fault.is_null()) fake().addFault(c.fault);
        api::API::set_offline(c.offline);
        open();
        ASSERT_TRUE(settled()) << c.fault.dump();
        api::API::set_offline(false);
        EXPECT_TRUE(platform::ScriptedDialogs::requests().empty());
        const auto alert = takeStopAlert();
        EXPECT_EQ(alert.find("The PDF could not be made.") != std::string::npos, c.stopAlert) << alert;
        EXPECT_EQ(loginAlerts, c.loginAlert ? 1 : 0);
    }
}

TEST_F(SessionPDFWaitPopup, CancelAndTheCloseBoxStopTheRequest) {
    struct Case {
        const char* held; // the request held open when the dialog goes
        bool byCancel;
    };
    // Both ways of closing are tried at both stages: during the account lookup and during the PDF
    // transfer.
    const Case cases[] = {{"GetUserInfo", true}, {"GetUserInfo", false}, {"SessionToPDF", true}, {"SessionToPDF", false}};
    for (const auto& c : cases) {
        plannerActions.clear();
        clearRequests();
        fake().control("DELETE", "/faults"); // a released name stays released until then
        fake().addFault({{"action", "hold"}, {"path", c.held}, {"name", "held"}});
        open();
        ASSERT_TRUE(pumpUntil([&] { return held("held"); })) << c.held;
        // Taken in the first round alone. Comparing addresses works because c is a reference into
        // cases; a copy would never match.
        if (&c == &cases[0]) look("session_pdf_wait", 1080, 670);
        if (c.byCancel) press(popup, popups::PDFWaitPopup::cancelAction());
        else popups().closePopup(popup);
        EXPECT_FALSE(showing());
        popup.reset(); // the answer comes to a dialog that is gone
        fake().control("POST", "/faults/release", {{"name", "held"}});
        pump(10);
        // A dialog closed during the lookup must never post. With the transfer held, the post had
        // already reached the service, so it is counted once.
        EXPECT_EQ(posts().size(), std::string(c.held) == "GetUserInfo" ? 0u : 1u) << c.held;
        EXPECT_TRUE(platform::ScriptedDialogs::requests().empty());
        EXPECT_FALSE(masked());
        EXPECT_EQ(takeStopAlert(), "");
        // Pressing Cancel sends the planner one action, while closing the popup from outside sends
        // none.
        EXPECT_EQ(plannerActions, c.byCancel ? std::vector<std::string>{popups::PDFWaitPopup::cancelAction()}
                                             : std::vector<std::string>{})
            << c.held;
    }
}

TEST_F(SessionPDFWaitPopup, TheReplyClosesTheWaitDialogEvenUnderAnotherDialog) {
    fake().addFault({{"action", "hold"}, {"front", "pdf"}, {"name", "reply"}});
    // The reply leads to a save dialog in this test too, and this answers it.
    platform::ScriptedDialogs::push(platform::dialog::Cancel{});
    open();
    ASSERT_TRUE(pumpUntil([&] { return held("reply"); }));
    auto above = popups::alerts::StopAlert::create("Other", "Another dialog");
    popups().showPopup(above);
    fake().control("POST", "/faults/release", {{"name", "reply"}});
    ASSERT_TRUE(pumpUntil([&] { return !platform::ScriptedDialogs::requests().empty(); }));
    // Walks the whole stack, since showing() would be false anyway with the other dialog on top.
    for (const auto& container : popups().get_popupStack()) EXPECT_NE(container->getPopup(), popup);
    EXPECT_EQ(popups().currentPopup(), above);
    popups().closePopup(above);
}

} // namespace
