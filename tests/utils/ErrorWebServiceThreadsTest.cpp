/*
 * Sends an error report from a worker thread through the real log client and reads back the
 * request that the fixture's fake service recorded. Set-up must log in first, so that an access
 * token exists, and install the client and account settings before the report is made.
 */
#include "api/API.h"
#include "api/ErrorLogClient.h"
#include "utils/Error.h"

#include "support/ApiFixture.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <thread>

using api::API;
using platform::Json;
using utils::Error;

namespace {

struct AccountSettings : utils::ErrorSettings {
    Json get(const std::string& key) override {
        return key == "profile.cache.userAccount" ? Json{{"UserInfo", {{"email", "coach@example.com"}}}} : Json();
    }
};

class ErrorWebServiceThreads : public testsupport::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        fake().addAccount("coach@example.com", "secret-password");
        bool done = false;
        API::login("coach@example.com", "secret-password", [&](bool ok, const std::optional<std::string>&) {
            EXPECT_TRUE(ok);
            done = true;
        });
        // The login answers through a callback, so the test pumps until it has run. The callback
        // holds done by reference, which is why the wait has to end inside this scope.
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        // Drops the requests made by the login, which would otherwise add to the count of one
        // expected below.
        fake().control("DELETE", "/requests");
        hooks.push_back(
            testsupport::ScopedHook::viaSetter(&Error::setLogService, std::make_shared<api::ErrorLogClient>()));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&Error::setSettings, std::make_shared<AccountSettings>()));
    }
    void TearDown() override {
        // The hooks go first, so Error lets go of the log client before the base fixture is torn
        // down.
        hooks.clear();
        ApiFixture::TearDown();
    }
    const utils::PositionRecord pos{"src/utils/RemoteFileSystem.cpp", 7, "utils.RemoteFileSystem", "upload"};
    std::vector<testsupport::ScopedHook> hooks;
};

} // namespace

TEST_F(ErrorWebServiceThreads, AReportFromAWorkerIsOnePutOfTheRecord) {
    // Nothing is pumped after the join, so the request must have been sent by the time reportError
    // returns on the worker.
    std::thread([&] { Error::reportError("Upload failed", "PUT Drills", pos); }).join();
    const auto requests = fake().requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string raw = requests[0]["raw"];
    // Cutting at the first CRLF leaves the request line: method, path and protocol version.
    EXPECT_EQ(raw.substr(0, raw.find("\r\n")), "PUT /api/Logs/SubmitCrash HTTP/1.1");
    const Json record = Json::parse(requests[0]["body"].get<std::string>());
    EXPECT_EQ(record["UserEmail"], "coach@example.com");
    EXPECT_EQ(record["LogLevel"], 4);
    EXPECT_NE(record["LogMessage"].get<std::string>().find("\nUpload failed PUT Drills\n"), std::string::npos);
    const std::string body = requests[0]["body"];
    EXPECT_EQ(body.find(*API::get_accessToken()), std::string::npos); // the token travels only in its header
    // A failed report would leave a trace that names submitCrash, so finding none shows that the
    // service accepted it.
    for (const auto& line : traces()) EXPECT_EQ(line.find("submitCrash"), std::string::npos) << line;
}
