/*
 * Drives UrlStream against the fake service and checks which events arrive, in what order and with
 * what body. A test may first set a fault or a mode on the fake, then calls load and pumps the
 * application until the stream has ended. Listeners added in SetUp turn each event into a line of
 * text, and the tests compare those lines, then read the body from the stream. The load call
 * itself must raise no event, so the expectations follow the pumping.
 */
#include "platform/Application.h"
#include "platform/HttpStatusEvent.h"
#include "platform/IoErrorEvent.h"
#include "platform/ProgressEvent.h"
#include "platform/net/TransportConfig.h"
#include "platform/net/UrlStream.h"
#include "utils/Base64.h"

#include "support/TransportFixture.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using platform::net::UrlRequest;
using platform::net::UrlStream;
using platform::net::UrlVariables;

namespace {

using Json = nlohmann::ordered_json;

const std::string kDrillPath = "/VL/WebServices4.0/json.asmx/DrillToPDF";
const std::string kSessionPath = "/VL/WebServices4.0/json.asmx/SessionToPDF";

// Seven bytes as Base64 text. The length matters: PostsTheFormAndStreamsThePdf expects the fake to
// report an image size of 7.
std::string tinyJpeg() {
    return utils::Base64::encodeByteArray(std::vector<uint8_t>{0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9});
}

// The drill PDF document with its members in the order the application writes them.
Json drillDocument() {
    // An ordered object keeps its members in the order they are first assigned, so moving a line
    // here changes the document that is sent. The drill ends up with 26 members, the number the
    // fake names when one is missing.
    Json drill;
    for (const char* text : {"TrainingObjective", "MatchNotes", "TrainingCoachingPoints", "MatchDate", "TrainingDuration"}) {
        drill[text] = "";
    }
    drill["Title"] = "Rondo ~ 4v2";
    drill["MatchSubs"] = Json::array({"Sub"});
    drill["MatchTime"] = "N/A : N/A";
    drill["TrainingDescription"] = "";
    drill["TrainingMeasurement"] = "Unknown";
    drill["ImageData"] = tinyJpeg();
    drill["PartialColors"] = false;
    drill["ID"] = "DrillPDF";
    for (const char* text : {"TrainingLevel", "MatchVenue", "TrainingPlayers", "MatchCoach", "TrainingProgression",
                             "LanguageCode"}) {
        drill[text] = "";
    }
    drill["MatchLineUp"] = Json::array({"Keeper", "Back"});
    drill["MatchOpposition"] = "";
    drill["TrainingDate"] = "";
    drill["TrainingMode"] = true;
    drill["MatchFormation"] = "";
    drill["UserID"] = 1001;
    drill["TrainingTime"] = "09h : 05m";
    return {{"Drills", Json::array({drill})}};
}

Json sessionDocument() {
    // Six members for each drill and 15 around them; both counts turn up in the refusals expected
    // further down.
    const Json drill = {{"Title", "T"}, {"ImageData", tinyJpeg()}, {"Progression", ""}, {"Objective", ""},
                        {"CoachingPoints", ""}, {"Description", ""}};
    return {{"SessionObjective", "O"}, {"SessionDuration", "60"}, {"SessionLevel", "U12"}, {"ImageWidth", 100},
            {"PartialColors", false}, {"ID", "SessionPDF"}, {"SessionDate", ""}, {"SessionTime", "N/A:N/A"},
            {"Drills", Json::array({drill, drill})}, {"ImageHeight", 100}, {"LanguageCode", "EN"}, {"LayoutNo", 2},
            {"SessionSession", "S"}, {"SessionTitle", "S"}, {"UserID", -1}};
}

// Holds one stream and what its listeners saw. A test may load several times on that stream, but
// has to clear the events in between, because ended() judges by the last line recorded.
class UrlStreamThreads : public testsupport::TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        // Changes a copy of the current settings, and in it just the idle limit. The 300 ms let
        // the stall case fail quickly and appear in its expected text.
        auto config = platform::net::transportConfig();
        config.timings.streamIdleMs = 300;
        hooks.push_back(testsupport::ScopedHook::viaAccessors(&platform::net::transportConfig,
                                                              &platform::net::setTransportConfig, config));
        stream = UrlStream::create();
        for (const char* type : {"open", "httpStatus", "progress", "complete", "ioError"}) {
            stream->addEventListener(type, [this](platform::Event& e) { record(e); });
        }
    }

    // Writes an event as its type plus what the tests compare, such as "httpStatus 200" or
    // "progress 16/0". The headers and the available byte count are overwritten by each later
    // event of their kind, so at the end they describe the last one.
    void record(platform::Event& e) {
        std::string line = e.type();
        if (auto* s = dynamic_cast<platform::HttpStatusEvent*>(&e)) {
            line += " " + std::to_string(s->status);
            statusHeaders = s->headers;
        }
        if (auto* io = dynamic_cast<platform::IoErrorEvent*>(&e)) line += " " + io->text;
        if (auto* p = dynamic_cast<platform::ProgressEvent*>(&e)) {
            line += " " + std::to_string(p->bytesLoaded) + "/" + std::to_string(p->bytesTotal);
            availableAtProgress = stream->bytesAvailable();
        }
        events.push_back(line);
    }
    // Runs the main loop until the stream has ended (or a bound passes).
    void runUntilEnded() {
        // Up to 3000 rounds of 2 ms, so at least 6 seconds of sleep before giving up. Reaching the
        // bound is not reported here; the caller notices it by the missing closing event.
        for (int i = 0; i < 3000 && !ended(); ++i) {
            app->runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool ended() const {
        // An ioError line goes on with its text, hence the prefix match. An end left over from an
        // earlier load counts too, and would make runUntilEnded return without pumping at all.
        return !events.empty() && (events.back() == "complete" || events.back().rfind("ioError", 0) == 0);
    }
    // The number of progress events depends on how the body is split up on arrival, so they are
    // left out of exact comparisons.
    std::vector<std::string> withoutProgress() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.rfind("progress", 0) != 0) out.push_back(e);
        }
        return out;
    }
    UrlRequest drillPdf(const std::string& front = "pdf") {
        return {fake().baseUrl(front) + kDrillPath, "POST", UrlVariables{{"JsonData", drillDocument().dump()}}};
    }
    std::string header(const std::string& name) const {
        for (const auto& [n, v] : statusHeaders) {
            if (n == name) return v;
        }
        return "";
    }
    std::string readAll() {
        platform::ByteArray bytes;
        stream->readBytes(bytes);
        return std::string(bytes.view());
    }

    std::shared_ptr<platform::Application> app =
        platform::Application::create({.width = 10, .height = 10, .backend = platform::BackendKind::Headless});
    std::shared_ptr<UrlStream> stream;
    std::vector<testsupport::ScopedHook> hooks;
    std::vector<std::string> events;
    std::vector<std::pair<std::string, std::string>> statusHeaders;
    std::size_t availableAtProgress = 0;
};

TEST_F(UrlStreamThreads, PostsTheFormAndStreamsThePdf) {
    stream->load(drillPdf());
    EXPECT_TRUE(events.empty());  // never inside load
    runUntilEnded();
    EXPECT_EQ(withoutProgress(), (std::vector<std::string>{"open", "httpStatus 200", "complete"}));
    const std::string pdf = readAll();
    EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
    const std::string size = std::to_string(pdf.size());
    EXPECT_EQ(events[events.size() - 2], "progress " + size + "/" + size);
    EXPECT_EQ(availableAtProgress, pdf.size());
    EXPECT_EQ(header("Content-Type"), "application/pdf");
    EXPECT_EQ(header("Content-Length"), size);
    const auto received = fake().control("GET", "/pdf");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["document"]["Drills"][0]["Title"], "Rondo ~ 4v2");
    EXPECT_EQ(received[0]["imageSizes"], nlohmann::json::array({7}));
    const auto request = fake().requests("pdf")[0];
    // This is {"Drills":[{"TrainingObjective" with its punctuation percent-encoded: { becomes %7B
    // and the quote %22. It also shows that the member assigned first is sent first.
    EXPECT_EQ(request["body"].get<std::string>().rfind("JsonData=%7B%22Drills%22%3A%5B%7B%22TrainingObjective%22", 0), 0u);
}

// The fake checks what the PDF methods read: member names and types always, their order in strict mode.
TEST_F(UrlStreamThreads, TheFakeChecksThePdfDocuments) {
    struct Case {
        std::string name;
        std::string path;
        Json document;
        bool strict;
        std::string refusal;  // "" when the PDF is answered
    };
    // UserID goes in first and stays there. The loop below assigns it again, but assigning to an
    // existing member of an ordered object replaces the value without moving it.
    Json reordered = {{"UserID", -1}};
    // Named, because items() only refers to the document it walks, and a temporary could be gone
    // before the first round of the loop.
    const Json session = sessionDocument();
    for (const auto& [name, value] : session.items()) reordered[name] = value;
    Json wrongType = drillDocument();
    wrongType["Drills"][0]["MatchSubs"] = Json::array({1});
    Json extra = sessionDocument();
    extra["Drills"][1]["Notes"] = "";
    Json twoDrills = drillDocument();
    twoDrills["Drills"].push_back(twoDrills["Drills"][0]);
    Json missing = drillDocument();
    missing["Drills"][0].erase("TrainingTime");
    Json badImage = sessionDocument();
    badImage["Drills"][0]["ImageData"] = "not base64!";
    // The reordered document passes with strict off and is refused with it on. The other refusals
    // are asked for with strict off, so they don't depend on the member order.
    const Case cases[] = {
        {"session", kSessionPath, sessionDocument(), true, ""},
        {"drill", kDrillPath, drillDocument(), true, ""},
        {"order ignored", kSessionPath, reordered, false, ""},
        {"order checked", kSessionPath, reordered, true, "JsonData: member 1 is UserID, not SessionObjective"},
        {"wrong type", kDrillPath, wrongType, false, "Drills[0]: MatchSubs has the wrong type"},
        {"extra member", kSessionPath, extra, false, "Drills[1] has 7 members, not 6"},
        {"two drills", kDrillPath, twoDrills, false, "JsonData: Drills must hold exactly one drill"},
        {"missing member", kDrillPath, missing, false, "Drills[0] has 25 members, not 26"},
        {"session as drill", kDrillPath, sessionDocument(), false, "JsonData has 15 members, not 1"},
        {"bad image", kSessionPath, badImage, false, "ImageData is not strict Base64"},
    };
    for (const auto& c : cases) {
        fake().control("POST", "/pdf/mode", {{"strict", c.strict}});
        events.clear();
        stream->load({fake().baseUrl("pdf") + c.path, "POST", UrlVariables{{"JsonData", c.document.dump()}}});
        runUntilEnded();
        // To the stream a refusal is an ordinary answer: it ends in complete with status 400, and
        // the text of the refusal is the body.
        EXPECT_EQ(withoutProgress(), (std::vector<std::string>{"open", c.refusal.empty() ? "httpStatus 200" : "httpStatus 400",
                                                              "complete"})) << c.name;
        EXPECT_EQ(c.refusal.empty() ? readAll().substr(0, 8) : readAll(), c.refusal.empty() ? "%PDF-1.4" : c.refusal) << c.name;
    }
}

TEST_F(UrlStreamThreads, AnErrorStatusStillDeliversItsBody) {
    fake().addFault({{"action", "reply"}, {"status", 500}, {"body", "<html>down</html>"}, {"contentType", "text/html"}});
    stream->load(drillPdf());
    runUntilEnded();
    EXPECT_EQ(withoutProgress(), (std::vector<std::string>{"open", "httpStatus 500", "complete"}));
    EXPECT_EQ(readAll(), "<html>down</html>");
}

TEST_F(UrlStreamThreads, ATrickledBodyArrivesWhole) {
    // The body comes in small pieces, which must show as more than three progress events. The
    // exact number is left open, since several pieces may be read together.
    fake().addFault({{"action", "trickle"}, {"chunk", 97}, {"ms", 1}});
    stream->load(drillPdf());
    runUntilEnded();
    std::size_t progress = 0;
    for (const auto& e : events) progress += e.rfind("progress", 0) == 0;
    EXPECT_GT(progress, 3u);
    EXPECT_EQ(events.back(), "complete");
    const std::string pdf = readAll();
    EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
    EXPECT_EQ(events[events.size() - 2], "progress " + std::to_string(pdf.size()) + "/" + std::to_string(pdf.size()));
}

TEST_F(UrlStreamThreads, AReplyWithoutALengthHasNoTotal) {
    fake().addFault({{"action", "reply"}, {"status", 200}, {"body", "%PDF-1.4 chunked"}, {"framing", "chunked"}});
    stream->load(drillPdf());
    runUntilEnded();
    EXPECT_EQ(header("Transfer-Encoding"), "chunked");
    // The body is 16 bytes long. Chunked framing announces no length, so the total stays 0 even in
    // the last report.
    EXPECT_EQ(events[events.size() - 2], "progress 16/0");
    EXPECT_EQ(readAll(), "%PDF-1.4 chunked");
}

TEST_F(UrlStreamThreads, TransportFailuresEndInAnIoError) {
    struct Case {
        nlohmann::json fault;
        std::string front;
        std::string text;
    };
    // The last case has no fault: there the front itself must cause the failure, through its
    // certificate. The stall text repeats the limit set in SetUp and has to change with it.
    const Case cases[] = {
        {{{"action", "reset"}}, "pdf", ""},  // a reset reads as either text, by timing
        {{{"action", "stall"}}, "pdf", "Timed out after 300 ms"},
        {{{"action", "truncate"}}, "pdf", "Connection closed before the end of the body"},
        {nullptr, "expired", "Certificate verification failed"},
    };
    for (const auto& c : cases) {
        if (!c.fault.is_null()) fake().addFault(c.fault);
        events.clear();
        stream->load(drillPdf(c.front));
        runUntilEnded();
        ASSERT_FALSE(events.empty());
        // A prefix match, so the empty text of the reset case accepts any ioError.
        EXPECT_EQ(events.back().rfind("ioError " + c.text, 0), 0u) << events.back();
    }
}

TEST_F(UrlStreamThreads, OnlyHttpsIsSent) {
    // The port is the one the other tests reach over https, so the scheme is what gets this
    // refused. No open event may come before the error.
    stream->load({"http://localhost:" + std::to_string(fake().port("pdf")) + kDrillPath, "POST"});
    runUntilEnded();
    EXPECT_EQ(events, std::vector<std::string>{"ioError Only https:// addresses are allowed"});
}

TEST_F(UrlStreamThreads, CloseCancelsWithoutAnotherEvent) {
    fake().addFault({{"action", "stall"}});
    stream->load(drillPdf());
    // Waits until the fake has the request, so that close() meets a load under way and not one
    // still to be sent. The pump after it delivers what is pending before the events are counted.
    for (int i = 0; i < 2000 && fake().requests("pdf").empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    app->runUntilIdle();
    stream->close();
    const auto seen = events.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    app->runUntilIdle();
    EXPECT_EQ(events.size(), seen);
    EXPECT_FALSE(stream->connected());
}

} // namespace
