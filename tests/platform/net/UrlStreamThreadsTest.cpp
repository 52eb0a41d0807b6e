#include "platform/Application.h"
#include "platform/HttpStatusEvent.h"
#include "platform/IoErrorEvent.h"
#include "platform/ProgressEvent.h"
#include "platform/net/TransportConfig.h"
#include "platform/net/UrlStream.h"
#include "utils/Base64.h"

#include "support/TransportFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using platform::net::UrlRequest;
using platform::net::UrlStream;
using platform::net::UrlVariables;

namespace {

const std::string kDrillPath = "/VL/WebServices4.0/json.asmx/DrillToPDF";

class UrlStreamThreads : public testsupport::TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        auto config = platform::net::transportConfig();
        config.timings.streamIdleMs = 300;
        platform::net::setTransportConfig(config);
        stream = UrlStream::create();
        for (const char* type : {"open", "httpStatus", "progress", "complete", "ioError"}) {
            stream->addEventListener(type, [this](platform::Event& e) { record(e); });
        }
    }

    void record(platform::Event& e) {
        std::string line = e.type();
        if (auto* s = dynamic_cast<platform::HttpStatusEvent*>(&e)) line += " " + std::to_string(s->status);
        if (auto* io = dynamic_cast<platform::IoErrorEvent*>(&e)) line += " " + io->text;
        if (auto* p = dynamic_cast<platform::ProgressEvent*>(&e)) {
            line += " " + std::to_string(p->bytesLoaded);
            availableAtProgress = stream->bytesAvailable();
        }
        events.push_back(line);
    }
    // Runs the main loop until the stream has ended (or a bound passes).
    void runUntilEnded() {
        for (int i = 0; i < 3000 && !ended(); ++i) {
            app->runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool ended() const {
        return !events.empty() && (events.back() == "complete" || events.back().rfind("ioError", 0) == 0);
    }
    std::vector<std::string> withoutProgress() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.rfind("progress", 0) != 0) out.push_back(e);
        }
        return out;
    }
    UrlRequest drillPdf(const std::string& front = "pdf") {
        const std::string jpeg = utils::Base64::encodeByteArray(std::vector<uint8_t>{0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9});
        const std::string json = R"({"Title":"Rondo ~ 4v2","Pages":[{"ImageData":")" + jpeg + R"("}]})";
        return {fake().baseUrl(front) + kDrillPath, "POST", UrlVariables{{"JsonData", json}}};
    }
    std::string readAll() {
        platform::ByteArray bytes;
        stream->readBytes(bytes);
        return std::string(bytes.view());
    }

    std::shared_ptr<platform::Application> app =
        platform::Application::create({.width = 10, .height = 10, .backend = platform::BackendKind::Headless});
    std::shared_ptr<UrlStream> stream;
    std::vector<std::string> events;
    std::size_t availableAtProgress = 0;
};

TEST_F(UrlStreamThreads, PostsTheFormAndStreamsThePdf) {
    stream->load(drillPdf());
    EXPECT_TRUE(events.empty());  // never inside load
    runUntilEnded();
    EXPECT_EQ(withoutProgress(), (std::vector<std::string>{"open", "httpStatus 200", "complete"}));
    const std::string pdf = readAll();
    EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
    EXPECT_EQ(events[events.size() - 2], "progress " + std::to_string(pdf.size()));
    EXPECT_EQ(availableAtProgress, pdf.size());
    const auto received = fake().control("GET", "/pdf");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["document"]["Title"], "Rondo ~ 4v2");
    EXPECT_EQ(received[0]["imageSizes"], nlohmann::json::array({7}));
    const auto request = fake().requests("pdf")[0];
    EXPECT_EQ(request["body"].get<std::string>().rfind("JsonData=%7B%22Title%22%3A%22Rondo%20%7E%204v2%22", 0), 0u);
}

TEST_F(UrlStreamThreads, AnErrorStatusStillDeliversItsBody) {
    fake().addFault({{"action", "reply"}, {"status", 500}, {"body", "<html>down</html>"}, {"contentType", "text/html"}});
    stream->load(drillPdf());
    runUntilEnded();
    EXPECT_EQ(withoutProgress(), (std::vector<std::string>{"open", "httpStatus 500", "complete"}));
    EXPECT_EQ(readAll(), "<html>down</html>");
}

TEST_F(UrlStreamThreads, ATrickledBodyArrivesWhole) {
    fake().addFault({{"action", "trickle"}, {"chunk", 97}, {"ms", 1}});
    stream->load(drillPdf());
    runUntilEnded();
    std::size_t progress = 0;
    for (const auto& e : events) progress += e.rfind("progress", 0) == 0;
    EXPECT_GT(progress, 3u);
    EXPECT_EQ(events.back(), "complete");
    EXPECT_EQ(readAll().rfind("%PDF-1.4", 0), 0u);
}

TEST_F(UrlStreamThreads, TransportFailuresEndInAnIoError) {
    struct Case {
        nlohmann::json fault;
        std::string front;
        std::string text;
    };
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
        EXPECT_EQ(events.back().rfind("ioError " + c.text, 0), 0u) << events.back();
    }
}

TEST_F(UrlStreamThreads, OnlyHttpsIsSent) {
    stream->load({"http://localhost:" + std::to_string(fake().port("pdf")) + kDrillPath, "POST"});
    runUntilEnded();
    EXPECT_EQ(events, std::vector<std::string>{"ioError Only https:// addresses are allowed"});
}

TEST_F(UrlStreamThreads, CloseCancelsWithoutAnotherEvent) {
    fake().addFault({{"action", "stall"}});
    stream->load(drillPdf());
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
