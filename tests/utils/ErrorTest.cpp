/*
 * Drives the static Error functions against in-memory fakes and checks where each error ends up:
 * in a report record, in a toast, or in a trace line alone. The fixture installs the fakes before
 * each test, so whatever Error sends out lands in vectors that the test can read. The report fake
 * calls its handler before it returns, which lets a test check the outcome on the next line
 * without waiting.
 */
#include "utils/Error.h"

#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using platform::Json;
using utils::Error;

namespace {

struct FakeSettings : utils::ErrorSettings {
    Json account;
    // Any other key gives a null Json, which is also what account holds until a test sets it.
    Json get(const std::string& key) override { return key == "profile.cache.userAccount" ? account : Json(); }
};

// A second language: every text is known by its key.
struct FakeTranslation : utils::ErrorTranslation {
    std::string t(const std::string& english, const std::string& key) override {
        // Texts are picked by key alone. An unlisted key returns the English text unchanged, so a
        // German text in a result proves that the lookup took place.
        return key == "10033" ? "Ein unbekannter Fehler." : key == "20025" ? "Cloud-Fehler" : english;
    }
};

struct FakeToasts : utils::ErrorToasts {
    std::vector<std::pair<std::string, std::string>> alerts;
    void addAlert(const std::string& caption, const std::string& message) override {
        alerts.emplace_back(caption, message);
    }
};

// Answers every report at once with the reply or failure it was given.
struct FakeLogService : utils::ErrorLogService {
    std::vector<Json> records;
    Json reply = Json{{"Success", true}};
    bool fail = false;
    void submitCrash(const Json& record, Handler onSuccess, Handler onError) override {
        // Stored before the answer, so a report that fails is still counted in records.
        records.push_back(record);
        if (fail) onError(Json{{"Message", "down"}});
        else onSuccess(reply);
    }
    std::string getErrorMessages(const Json& r) override { return "messages:" + r.dump(); }
    std::string getErrorMessages2(const Json& r) override {
        // A null result gives the same text as key 10033, so it reads as the unknown error. The
        // prefix on other results shows which of the three formatters was used.
        return r.is_null() ? "Ein unbekannter Fehler." : "messages2:" + platform::asString(r["Details"]).value_or("");
    }
    std::string getErrorMessages3(const Json& r) override {
        return r.is_null() ? "Ein unbekannter Fehler." : platform::asString(r["Message"]).value_or("?");
    }
};

class ErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        hooks.push_back(testsupport::ScopedHook::viaSetter(&Error::setSettings, settings));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&Error::setTranslation, translation));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&Error::setToasts, toasts));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&Error::setLogService, service));
        hooks.push_back(testsupport::scopedTraceSink([this](const std::string& l) { lines.push_back(l); }));
    }
    void TearDown() override { hooks.clear(); }
    std::string lastTrace() const { return lines.empty() ? "" : lines.back(); }

    std::shared_ptr<FakeSettings> settings = std::make_shared<FakeSettings>();
    std::shared_ptr<FakeTranslation> translation = std::make_shared<FakeTranslation>();
    std::shared_ptr<FakeToasts> toasts = std::make_shared<FakeToasts>();
    std::shared_ptr<FakeLogService> service = std::make_shared<FakeLogService>();
    std::vector<std::string> lines;
    // Traces keep just the last part of the path and the line number, so this position appears as
    // "StandardFileSystem.cpp:42: ".
    const utils::PositionRecord pos{"src/utils/StandardFileSystem.cpp", 42, "utils.StandardFileSystem", "load"};
    // Declared last, so it is destroyed before the fakes and before lines, which the trace sink
    // writes to through this.
    std::vector<testsupport::ScopedHook> hooks;
};

} // namespace

TEST_F(ErrorTest, ReportCarriesTheRecordFields) {
    Error::reportError("Disk full", std::nullopt, pos);
    ASSERT_EQ(service->records.size(), 1u);
    const Json& r = service->records[0];
    EXPECT_EQ(r["UserEmail"], "(guess user)");
    EXPECT_EQ(r["LogLevel"], 4);
    const std::string message = r["LogMessage"];
    // rfind with position 0 can match only at the very start, so this is a prefix test. The first
    // line of the message begins with the platform name, which ties the test to Linux.
    EXPECT_EQ(message.rfind("Linux ", 0), 0u) << message;
    const auto firstBreak = message.find('\n');
    // Nine characters of text plus two line breaks make 11. The break straight after "full" shows
    // that absent details add no trailing space.
    EXPECT_EQ(message.substr(firstBreak + 1, 11), "Disk full\n\n");
    EXPECT_NE(message.find("\nCalled from "), std::string::npos);
    const std::string stamp = r["Timestamp"];
    // 19 is the length of a date and time such as "2024-03-07 14:05:09". Asserting it first keeps
    // the index checks below in range.
    ASSERT_EQ(stamp.size(), 19u);
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[10], ' ');
    EXPECT_EQ(stamp[13], ':');
    EXPECT_EQ(lines.front(), "StandardFileSystem.cpp:42: Disk full");
    EXPECT_TRUE(toasts->alerts.empty());
}

TEST_F(ErrorTest, EmailCases) {
    // A missing or null UserInfo gives the guess text, while a UserInfo object whose email is
    // missing or null gives a null email. A number is turned into text, so 12 becomes "12".
    struct Case {
        Json account;
        Json email;
    } cases[] = {
        {Json(), "(guess user)"},
        {Json{{"Other", 1}}, "(guess user)"},
        {Json{{"UserInfo", nullptr}}, "(guess user)"},
        {Json{{"UserInfo", Json::object()}}, nullptr},
        {Json{{"UserInfo", {{"email", nullptr}}}}, nullptr},
        {Json{{"UserInfo", {{"email", "coach@club.org"}}}}, "coach@club.org"},
        {Json{{"UserInfo", {{"email", 12}}}}, "12"},
    };
    for (const auto& c : cases) {
        settings->account = c.account;
        EXPECT_EQ(Error::logRecord("x")["UserEmail"], c.email) << c.account.dump();
    }
}

TEST_F(ErrorTest, DetailsJoinWithOneSpace) {
    Error::reportError("Upload failed", "PUT Drills", pos);
    // The line breaks on both sides pin the whole line, so a second space or any extra text would
    // fail the search.
    EXPECT_NE(service->records[0]["LogMessage"].get<std::string>().find("\nUpload failed PUT Drills\n"),
              std::string::npos);
    EXPECT_EQ(lines.front(), "StandardFileSystem.cpp:42: Upload failed PUT Drills");
}

TEST_F(ErrorTest, FailedOrUnsuccessfulReportsLeaveOneTraceLine) {
    // A reply with Success false arrives through onSuccess, yet it has to be traced like a
    // failure. The "messages2:" prefix shows that its text comes from getErrorMessages2, while a
    // real failure goes through getErrorMessages.
    service->reply = Json{{"Success", false}, {"Details", "quota"}};
    Error::reportError("a", std::nullopt, pos);
    EXPECT_NE(lastTrace().find(": submitCrash: ,messages2:quota"), std::string::npos) << lastTrace();
    // The number 1 counts as success, so the one line left is the trace of the report itself.
    service->reply = Json{{"Success", 1}};
    lines.clear();
    Error::reportError("b", std::nullopt, pos);
    EXPECT_EQ(lines.size(), 1u);
    // From here the fake ignores reply and calls onError.
    service->fail = true;
    Error::reportError("c", std::nullopt, pos);
    EXPECT_NE(lastTrace().find(": submitCrash: ,messages:{\"Message\":\"down\"}"), std::string::npos) << lastTrace();
}

TEST_F(ErrorTest, NoticesAndSilencing) {
    Error::notifyCloudError("Sync failed", false, "GET 500 (AUTH) https://host/api/x", pos);
    // The true flag silences the toast but not the trace: the alert count stays at one, while the
    // last trace line is this text.
    Error::notifyCloudError("Quiet", true, std::nullopt, pos);
    ASSERT_EQ(toasts->alerts.size(), 1u);
    EXPECT_EQ(toasts->alerts[0].first, "Cloud-Fehler");
    EXPECT_EQ(toasts->alerts[0].second, "Sync failed GET 500 (AUTH) https://host/api/x");
    EXPECT_EQ(lastTrace(), "StandardFileSystem.cpp:42: Quiet");
    EXPECT_TRUE(service->records.empty());
}

TEST_F(ErrorTest, OrReportTurnsTheUnknownErrorIntoAReport) {
    // The unknown error is recognised both in English and in the current translation. Each of the
    // two texts must lead to a report and to no toast.
    for (const char* unknown : {"An unknown error has occurred.", "Ein unbekannter Fehler."})
        Error::notifyCloudErrorOrReport(unknown, false, "GET 0 x", pos);
    EXPECT_EQ(service->records.size(), 2u);
    EXPECT_TRUE(toasts->alerts.empty());
    // Any other text becomes a toast. The details "POST 400 x" show up neither in the toast nor in
    // the trace.
    Error::notifyCloudErrorOrReport("Name taken", false, "POST 400 x", pos);
    ASSERT_EQ(toasts->alerts.size(), 1u);
    EXPECT_EQ(toasts->alerts[0].second, "Name taken");
    EXPECT_EQ(lastTrace(), "StandardFileSystem.cpp:42: Name taken");
}

TEST_F(ErrorTest, ResultForms) {
    // The null result becomes "Ein unbekannter Fehler." in getErrorMessages2, and that text is
    // then recognised as the unknown error, so a report is sent instead of a toast.
    Error::notifyCloudErrorOrReportMessage2(Json(), pos);
    ASSERT_EQ(service->records.size(), 1u);
    EXPECT_NE(service->records[0]["LogMessage"].get<std::string>().find("\nEin unbekannter Fehler.\n"),
              std::string::npos);

    // With the flag true the notice is only traced, and the trace joins Message and Request with
    // one space.
    const Json unauthorised{{"Message", "Denied"}, {"Unauthoirsed", true}, {"Request", "GET 401 (AUTH) https://h/x"}};
    Error::notifyCloudErrorMessage3(unauthorised, pos);
    EXPECT_EQ(lastTrace(), "StandardFileSystem.cpp:42: Denied GET 401 (AUTH) https://h/x");
    EXPECT_TRUE(toasts->alerts.empty());

    // A flag of 0 counts as false, so the toast appears. It shows Message alone, without the
    // request "x".
    Error::notifyCloudErrorOrReportMessage3(Json{{"Message", "Busy"}, {"Unauthoirsed", 0}, {"Request", "x"}}, pos);
    ASSERT_EQ(toasts->alerts.size(), 1u);
    EXPECT_EQ(toasts->alerts[0].second, "Busy");
}

TEST_F(ErrorTest, ReportsFromAWorkerThread) {
    // The join makes the worker's write to records visible here, so the vector needs no lock.
    std::thread([&] { Error::reportError("from a worker", std::nullopt, pos); }).join();
    ASSERT_EQ(service->records.size(), 1u);
}
