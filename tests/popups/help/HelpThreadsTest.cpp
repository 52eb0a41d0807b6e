/*
 * Runs the help popups against a fake service and checks what they show, send and trace. Tests set
 * up faults on the fake, show a popup, pump the event loop until the expected state appears, and
 * then read the widgets, the requests the fake recorded and the captured trace lines. One test
 * covers FAQ replies, one covers replies that arrive too late, and two cover the support message
 * from form to multipart request and result panel. Cases in a loop share one fixture, so each
 * round resets the state it depends on before opening its popup.
 */
#include "popups/AccountFixture.h"

#include "LoadView.h"
#include "api/API.h"
#include "language/LanguageManager.h"
#include "platform/MouseEvent.h"
#include "platform/TextEvent.h"
#include "platform/Trace.h"
#include "popups/help/AttachFile.h"
#include "popups/help/Help.h"
#include "popups/help/HelpFAQ.h"
#include "popups/help/HelpMain.h"
#include "popups/help/HelpMessageForm.h"
#include "popups/help/HelpMessageInformation.h"
#include "popups/help/HelpMessagePopup.h"
#include "store/Store.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using popups::help::Help;
using popups::help::HelpMessageForm;
using popups::help::HelpMessageInformation;
using popups::help::HelpMessagePopup;

class HelpThreads : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // The sink captures this and appends to lines, so it must be released while the fixture is
        // still alive; TearDown clears the hooks before anything else.
        hooks.push_back(testsupport::scopedTraceSink([this](const std::string& line) { lines.push_back(line); }));
        // Puts the API back online even when a failed ASSERT leaves a test before its end.
        hooks.push_back(testsupport::ScopedHook::restoring([] { api::API::set_offline(false); }));
    }
    void TearDown() override {
        hooks.clear();
        AccountFixture::TearDown();
    }
    std::shared_ptr<Help> openHelp() {
        auto help = Help::create();
        popups().showPopup(help);
        return help;
    }
    bool traced(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Keeps the fake's order, so index 0 is the earliest support request since the last
    // clearRequests().
    std::vector<nlohmann::ordered_json> supportRequests() {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& r : fake().requests())
            if (r["target"].get<std::string>().find("SendSupportEmail") != std::string::npos) out.push_back(r);
        return out;
    }
    static bool masked() {
        auto* view = LoadView::get_instance();
        // A view that does not exist counts as not masked.
        return view && view->asyncMask()->visible();
    }
    void signInWithAccount() {
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_EQ(signIn(kCoach, kPassword), std::optional<bool>(true));
        // This cached account is where the Username of a support request is expected to come from;
        // its email is the value the payload is compared with.
        store::Store::get_instance()->put(
            "profile.cache.userAccount",
            {{"Success", true}, {"UserInfo", {{"email", kCoach}, {"firstName", "Sam"}, {"lastName", "Striker"}}}});
    }
    // Fills the form and presses Send; waits for the result panel.
    std::shared_ptr<HelpMessageInformation> send(const std::shared_ptr<HelpMessagePopup>& popup, bool logs) {
        auto form = popup->get_form();
        // The padding is deliberate: the payload is later expected to hold "Sam Striker" without
        // the outer spaces.
        form->_fullNameInput->set_value("  Sam Striker ");
        form->_emailInput->set_value("sam@example.com");
        form->_messageInput->set_value("The pitch stays blank.\nSteps: open, draw.");
        // toggle() flips the box, so it is called only when the current state differs from the
        // wanted one.
        if (logs != form->get_logs()) form->_logsCheckbox->toggle();
        form->_sendButton->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
        // The wait ends at once if a result panel is already present, so a second send needs the
        // first panel to be gone. A timeout is not reported here; callers get null and must assert
        // on it.
        pumpUntil([&] { return popup->get_info() != nullptr; });
        return popup->get_info();
    }
    std::vector<std::string> lines;
    std::vector<testsupport::ScopedHook> hooks;
};

TEST_F(HelpThreads, FaqRepliesGiveThePagesAndTheTrace) {
    struct Case {
        const char* name;
        nlohmann::json fault;    // null: the fake's own list
        bool list;               // a FAQ page exists
        std::size_t questions;   // on the start page
        const char* trace;       // null: no "Help: " line
    };
    // An empty list is a valid reply and leaves no trace, while a reply without Faqs does leave
    // one. In the mixed list the number and the string are skipped, so four entries give two
    // questions. A reset connection gives no FAQ page and no Help line, yet the main page still
    // appears.
    const Case cases[] = {
        {"the fake's list", nullptr, true, 2, nullptr},
        {"an empty list", {{"action", "reply"}, {"status", 200}, {"body", R"({"Success":true,"Faqs":[]})"}}, true, 0, nullptr},
        {"no Faqs", {{"action", "reply"}, {"status", 200}, {"body", R"({"Success":true})"}}, true, 0, "Help: "},
        {"records and others", {{"action", "reply"}, {"status", 200},
          {"body", R"({"Success":true,"Faqs":[3,{"Question":"B","DisplayOrder":2.9},"x",{"Question":"A","DisplayOrder":true}]})"}},
         true, 2, nullptr},
        {"Success false", {{"action", "reply"}, {"status", 200},
          {"body", R"({"Success":false,"Notifications":[{"Title":"Down","Details":"for maintenance"}]})"}}, true, 0, "Help: "},
        {"an error with messages", {{"action", "reply"}, {"status", 400},
          {"body", R"({"Message":"Bad","ModelState":{"code":["Unknown language."]}})"}}, true, 0, "Unknown language."},
        {"no reply", {{"action", "reset"}}, false, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        api::API::set_offline(false);
        // Removes the previous case's fault, which would otherwise match this case's GetFaqs
        // request too.
        fake().control("DELETE", "/faults");
        lines.clear();
        if (!c.fault.is_null()) {
            // The table is const, so the path is added to a copy.
            auto fault = c.fault;
            fault["path"] = "GetFaqs";
            fake().addFault(fault);
        }
        auto help = openHelp();
        // Has to be an ASSERT, because the checks below dereference the main page.
        ASSERT_TRUE(pumpUntil([&] { return help->get_mainContent() != nullptr; }));
        EXPECT_EQ(help->get_faqContent() != nullptr, c.list);
        EXPECT_EQ(help->get_mainContent()->_faqList.size(), c.questions);
        bool helpLine = false;
        // Looks for the tag with its leading colon, which is stricter than the plain text search
        // in traced().
        for (const auto& line : lines) helpLine |= line.find(": Help: ") != std::string::npos;
        EXPECT_EQ(helpLine, c.trace != nullptr);
        if (c.trace) {
            EXPECT_TRUE(traced(c.trace));
        }
        // Only the mixed list has both a fault and two questions.
        if (c.questions == 2 && !c.fault.is_null()) {
            EXPECT_EQ(help->get_mainContent()->_faqList[0]->get_caption(), "A");  // true sorts as 1, 2.9 as 2
        }
        if (c.fault.is_null()) {
            EXPECT_EQ(help->get_mainContent()->_faqList[0]->get_caption(), "How do I draw a drill?");
            EXPECT_NE(fake().requests().back()["target"].get<std::string>().find("/api/help/GetFaqs/EN"), std::string::npos);
        }
        popups().closePopup(help);
        pump();
    }
}

TEST_F(HelpThreads, AReplyForAReplacedRequestOrAClosedWindowIsDropped) {
    // The path names EN only, so the later DE request is answered while the English one stays
    // held.
    fake().addFault({{"action", "hold"}, {"name", "faqs"}, {"path", "GetFaqs/EN"}, {"times", -1}});
    auto help = openHelp();
    // Lets the English request go out before the language changes; otherwise there would be no
    // older reply to drop.
    pump();
    platform::TextEvent change(language::LanguageManager::CHANGE, false, false, "DE");
    help->changeLanguageHandler(change);
    ASSERT_TRUE(pumpUntil([&] { return help->get_mainContent() != nullptr; }));
    EXPECT_NE(help->get_mainContent()->_faqList[1]->get_caption().find("(DE)"), std::string::npos);
    fake().control("POST", "/faults/release", {{"name", "faqs"}});
    pump(10);
    // The English reply has been released by now; had it been accepted, the caption would have
    // lost its (DE) mark.
    EXPECT_NE(help->get_mainContent()->_faqList[1]->get_caption().find("(DE)"), std::string::npos);
    popups().closePopup(help);
    pump();

    // Closed while its request waits: the late reply builds nothing.
    fake().control("DELETE", "/faults");
    fake().addFault({{"action", "hold"}, {"name", "late"}, {"path", "GetFaqs/EN"}});
    auto second = openHelp();
    pump();
    popups().closePopup(second);
    // A weak pointer keeps the test from extending the popup's life. Either outcome is accepted
    // below: the popup is gone, or it is still held somewhere but has no main page.
    std::weak_ptr<Help> gone = second;
    second.reset();
    fake().control("POST", "/faults/release", {{"name", "late"}});
    // Both English replies have come back (and were dropped).
    const auto ended = [&] {
        // The log is read afresh on each call, since pumpUntil repeats the count while replies are
        // still arriving.
        std::istringstream lines(apiLog());
        std::size_t count = 0;
        for (std::string line; std::getline(lines, line);)
            if (line.find("GetFaqs/EN: ") != std::string::npos && line.find(" bytes: ") != std::string::npos) ++count;
        return count;
    };
    // Without this wait the null check below could pass simply because the late reply had not come
    // in yet.
    EXPECT_TRUE(pumpUntil([&] { return ended() >= 2; }));
    if (auto still = gone.lock()) {
        EXPECT_EQ(still->get_mainContent(), nullptr);
    }
}

TEST_F(HelpThreads, SupportRequestsReachTheServicePartByPart) {
    // Holds one line of an earlier account, the sign-out marker and one line after it. Only the
    // last line may be sent.
    const std::string log = "2026-01-01 [API] GET other account: {\"email\":\"old@example.com\"}\n" +
                            std::string(api::API::SIGN_OUT_LOG_LINE) + "\n2026-01-02 [API] GET mine\n";
    struct Case {
        const char* name;
        bool signedIn;
        bool offline;
        bool logs;
        const char* logFile;     // null: no api.log
        const char* attachment;  // file name in the library; null: none
        std::string bytes;
        std::vector<std::string> parts;
    };
    // The explicit length keeps the zero byte; built from the bare literal, the string would stop
    // after 8 of its 10 bytes.
    const std::string binary("\x89PNG\r\n\x1a\n\0\xff", 10);
    // The parts are listed in sending order, with data last in every case; the payload check
    // relies on that.
    const Case cases[] = {
        {"signed out, nothing attached", false, false, false, nullptr, nullptr, "", {"data"}},
        {"signed in, log and a text file", true, false, true, "log", "notes.txt", "line one\r\nline two",
         {"logs", "attachment", "data"}},
        {"signed in, a binary file named with quotes and a line break", true, false, false, nullptr, "a\"b\nc.png", binary,
         {"attachment", "data"}},
        {"signed in but offline", true, true, false, nullptr, nullptr, "", {"data"}},
        {"log ticked but missing", true, false, true, nullptr, nullptr, "", {"data"}},
        {"log ticked but a folder in its place", true, false, true, "folder", nullptr, "", {"data"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearRequests();
        if (c.signedIn) signInWithAccount();
        else api::API::logout();
        // Being offline does not hold the message back: one request is expected in this case as in
        // the others.
        api::API::set_offline(c.offline);
        // remove_all clears a plain file as well as a folder tree, so no case inherits the log of
        // the one before.
        fs::remove_all(libraryFile("api.log"));
        if (c.logFile && std::string(c.logFile) == "folder")
            fs::create_directories(libraryFile("api.log") + "/inside");
        else if (c.logFile)
            std::ofstream(libraryFile("api.log"), std::ios::binary) << log;
        lines.clear();
        // Created only after the account and the offline flag are set, because the form's prefill
        // depends on both.
        auto popup = HelpMessagePopup::create();
        popups().showPopup(popup);
        pump();
        if (c.attachment) {
            std::ofstream(libraryFile(c.attachment), std::ios::binary) << c.bytes;
            platform::Application::current()->input().dropFile(libraryFile(c.attachment));
            pump();
            ASSERT_TRUE(popup->get_form()->get_file());
        }
        const auto info = send(popup, c.logs);
        ASSERT_TRUE(info);
        EXPECT_FALSE(masked());
        const auto sent = supportRequests();
        // Exactly one request, which also makes sent[0] valid.
        ASSERT_EQ(sent.size(), 1u);
        const auto& request = sent[0];
        std::vector<std::string> names;
        for (const auto& part : request["parts"]) names.push_back(part["name"]);
        EXPECT_EQ(names, c.parts);
        // A log that cannot be read is left out with a trace line; the message goes without it.
        const bool logLeftOut = c.logs && (!c.logFile || std::string(c.logFile) == "folder");
        EXPECT_EQ(traced("Load file error: "), logLeftOut);
        const auto& data = request["parts"].back();
        const auto payload = nlohmann::ordered_json::parse(data["data"].get<std::string>());
        // Offline, the cached account is not read: no prefill and no Username, but the token still goes.
        EXPECT_EQ(payload.contains("Username"), c.signedIn && !c.offline);
        if (c.signedIn && !c.offline) {
            EXPECT_EQ(payload["Username"], kCoach);
        }
        EXPECT_EQ(payload["Name"], "Sam Striker");
        EXPECT_EQ(payload["MessageBody"], "The pitch stays blank.\nSteps: open, draw.");
        // rfind with position 0 matches only at the start, so this tests for a prefix.
        EXPECT_EQ(payload["OsVersion"].get<std::string>().rfind("Linux ", 0), 0u);
        EXPECT_EQ(header(request, "Authorization").empty(), !c.signedIn);
        for (const auto& part : request["parts"]) {
            if (part["name"] == "logs") {
                EXPECT_EQ(part["data"], "2026-01-02 [API] GET mine\n");
                EXPECT_EQ(part["filename"], "api.log");
                EXPECT_EQ(part["contentType"], "text/plain");
            }
            if (part["name"] == "attachment") {
                EXPECT_EQ(part["data"], c.bytes);
                if (std::string(c.attachment).find('"') != std::string::npos) {
                    // Checked in the raw body, where the escaping is visible: the quote becomes
                    // %22 and the line break %0A, so neither can end the quoted file name or the
                    // header line.
                    EXPECT_NE(request["raw"].get<std::string>().find("filename=\"a%22b%0Ac.png\""), std::string::npos);
                }
            }
        }
        popups().closePopup(popup);
        pump();
    }
}

TEST_F(HelpThreads, AFailureKeepsTheFormAndTwoRequestsHaveTheirOwnBoundary) {
    signInWithAccount();
    auto popup = HelpMessagePopup::create();
    popups().showPopup(popup);
    pump();
    // A file that goes away after it was chosen: a dangling link in its place.
    const auto file = libraryFile("shot.png");
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the file is dropped.
    std::ofstream(file) << "pixels";
    platform::Application::current()->input().dropFile(file);
    pump();
    fs::remove(file);
    // The directory entry still exists under the chosen name, but opening it fails because its
    // target does not.
    fs::create_symlink(libraryFile("nowhere.png"), file);
    auto form = popup->get_form();
    form->_fullNameInput->set_value("Sam");
    form->_emailInput->set_value("sam@example.com");
    form->_messageInput->set_value("Please help");
    // Check at Send refuses it, so Send stays disabled and nothing goes out.
    form->_sendButton->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
    pump();
    EXPECT_TRUE(form->_sendButton->get_disabled());
    EXPECT_TRUE(supportRequests().empty());

    // The service refuses: the failure panel, then OK brings back the same form, texts and file kept.
    fs::remove(file);
    // The link had to be removed first: writing through it would have created nowhere.png and left
    // shot.png a link.
    std::ofstream(file) << "pixels";
    // The refused attempt left Send disabled, so the file is checked again and the button updated
    // before send() presses it.
    form->_attachFile->check();
    form->updateSendButton();
    // The second send below counts on this fault being used up by the first.
    fake().addFault({{"action", "reply"}, {"status", 500}, {"body", "{}"}, {"path", "SendSupportEmail"}});
    const auto failed = send(popup, false);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(masked());
    EXPECT_TRUE(traced("Submit error: "));
    failed->_okButton->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
    pump();
    EXPECT_EQ(popup->get_contentBox()->get_content(), form);
    // These are the texts entered by send(), which replaced the earlier "Please help".
    EXPECT_EQ(form->get_message(), "The pitch stays blank.\nSteps: open, draw.");
    EXPECT_EQ(form->get_file()->path(), file);

    const auto sent = send(popup, false);
    ASSERT_TRUE(sent);
    const auto requests = supportRequests();
    // The refused request counts as well; the attempt with the dangling link added none.
    ASSERT_EQ(requests.size(), 2u);
    // The multipart boundary is carried in the Content-Type header, so different headers mean
    // different boundaries.
    EXPECT_NE(header(requests[0], "Content-Type"), header(requests[1], "Content-Type"));
    EXPECT_EQ(popup->get_contentBox()->get_content(), sent);
    sent->_okButton->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
    pump();
    // After a success OK closes the popup, whereas after the failure it led back to the form.
    EXPECT_EQ(popups().currentPopup(), nullptr);
}

} // namespace
