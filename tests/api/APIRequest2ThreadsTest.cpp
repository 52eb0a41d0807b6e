#include "api/API.h"
#include "api/APIRequest.h"

#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <future>

using api::API;
using api::APIRequest2;
using api::APIRequestState;
using platform::Json;

namespace {

constexpr const char* kUser = "keeper@example.com";
constexpr const char* kPassword = "kp-Secret-7731";

class APIRequest2Threads : public testsupport::ApiFixture {
protected:
    // Sends on the main thread and runs frames until the request has finished.
    std::shared_ptr<APIRequest2> sendAsync(const std::shared_ptr<APIRequest2>& request) {
        request->go();
        EXPECT_TRUE(pumpUntil([&] { return request->state() != APIRequestState::IN_PROGRESS && !finishedHandlers.empty(); }));
        return request;
    }
    // Sends blocking on a worker thread.
    std::shared_ptr<APIRequest2> sendBlocking(const std::shared_ptr<APIRequest2>& request) {
        std::async(std::launch::async, [&] { request->goBlocked(); }).get();
        pump();
        return request;
    }
    std::shared_ptr<APIRequest2> make(const std::string& path, bool authorize = false) {
        auto request = APIRequest2::create(fake().apiUrl() + path, "GET", nullptr, std::nullopt, std::nullopt, authorize);
        request->success([this](const Json& r) { finishedHandlers.push_back("success " + platform::writeJson(r)); });
        request->error([this](const Json& r) { finishedHandlers.push_back("error " + platform::writeJson(r)); });
        return request;
    }
    void signIn() {
        fake().addAccount(kUser, kPassword);
        bool done = false;
        API::login(kUser, kPassword, [&](bool ok, const std::optional<std::string>&) {
            ASSERT_TRUE(ok);
            done = true;
        });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        fake().control("DELETE", "/requests");
    }
    std::vector<std::string> targets() {
        std::vector<std::string> out;
        for (const auto& r : fake().requests()) out.push_back(r["method"].get<std::string>() + " " + r["target"].get<std::string>());
        return out;
    }

    std::vector<std::string> finishedHandlers;
};

TEST_F(APIRequest2Threads, ShapesTheResultByStatusAndBody) {
    struct Case {
        Json fault;
        std::string handler;
    };
    const std::string url = fake().apiUrl() + "x";
    auto request = [&](int status) { return "\"Request\":\"GET " + std::to_string(status) + "  " + url + "\""; };
    const Case cases[] = {
        {{{"status", 200}, {"body", R"({"a":1})"}}, R"(success {"a":1,"Unauthoirsed":false})"},
        {{{"status", 201}, {"body", "[1,2]"}}, "success [1,2]"},
        {{{"status", 204}, {"body", ""}}, "success null"},
        {{{"status", 200}, {"body", "<x/>"}}, R"(success "<x/>")"},
        {{{"status", 200}, {"body", R"("txt")"}}, R"(success "txt")"},
        {{{"status", 202}, {"body", R"({"a":1})"}}, R"(error {"a":1,"Unauthoirsed":false,)" + request(202) + "}"},
        {{{"status", 304}, {"body", ""}}, R"(error {"Message":"An unknown error has occurred.","Unauthoirsed":false,)" + request(304) + "}"},
        {{{"status", 500}, {"body", "oops"}}, R"(error {"Message":"oops","Unauthoirsed":false,)" + request(500) + "}"},
        {{{"status", 500}, {"body", ""}}, R"(error {"Message":"An unknown error has occurred.","Unauthoirsed":false,)" + request(500) + "}"},
        {{{"status", 500}, {"body", "null"}}, R"(error {"Message":"An unknown error has occurred.","Unauthoirsed":false,)" + request(500) + "}"},
        {{{"status", 404}, {"body", "[1]"}}, "error [1]"},
        {{{"status", 401}, {"body", R"({"Message":"no"})"}}, R"(error {"Message":"no","Unauthoirsed":true,)" + request(401) + "}"},
    };
    for (const bool blocking : {false, true}) {
        for (const auto& c : cases) {
            Json fault = c.fault;
            fault["action"] = "reply";
            fake().addFault(fault);
            finishedHandlers.clear();
            auto r = make("x");
            blocking ? sendBlocking(r) : sendAsync(r);
            EXPECT_EQ(finishedHandlers, std::vector<std::string>{c.handler}) << fault.dump() << (blocking ? " blocking" : "");
            EXPECT_EQ(r->httpStatus, c.fault["status"].get<int>());
            EXPECT_FALSE(API::get_offline());
        }
    }
}

TEST_F(APIRequest2Threads, NoReplyMakesTheClientOffline) {
    fake().addFault({{"action", "dropBeforeStatus"}});
    auto r = sendAsync(make("x"));
    EXPECT_EQ(r->httpStatus, 0);
    EXPECT_TRUE(API::get_offline());
    EXPECT_EQ(r->result["Message"], "An unknown error has occurred.");
    EXPECT_NE(apiLog().find(": finished: error: http status: 0: Response status error: [no data] bytes: error handlers: 1: \n"),
              std::string::npos) << apiLog();
    fake().addFault({{"action", "reply"}, {"status", 200}});
    sendAsync(make("x"));
    EXPECT_FALSE(API::get_offline());
}

TEST_F(APIRequest2Threads, HandlersRunOnceAtTheRightTime) {
    int runs = 0;
    api::Handler counted(this, "counted", [&](const Json&) { ++runs; });
    fake().addFault({{"action", "reply"}, {"status", 200}, {"body", "{}"}, {"times", 2}});
    auto r = make("x");
    r->success(counted)->success(counted);
    r->go();
    EXPECT_THROW(r->go(), std::logic_error);
    pumpUntil([&] { return r->state() == APIRequestState::SUCCESS; });
    EXPECT_EQ(runs, 1);
    r->success(counted);  // already succeeded: runs at once, not kept
    EXPECT_EQ(runs, 2);
    bool errorRan = false;
    r->error([&](const Json&) { errorRan = true; });
    r->go();  // sent again: the success list is empty now
    EXPECT_TRUE(pumpUntil([&] { return r->state() == APIRequestState::SUCCESS; }));
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(errorRan);
}

TEST_F(APIRequest2Threads, LogsTwoLinesPerExchange) {
    fake().addFault({{"action", "reply"}, {"status", 200}, {"body", R"({"v":1})"}});
    sendAsync(make("x?a=1"));
    const std::string log = apiLog();
    const std::string url = fake().apiUrl() + "x?a=1";
    EXPECT_NE(log.find(" [API] GET " + url + ": : initiated\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" [API] GET " + url + ": : finished: success: http status: 200: 7 bytes: success handlers: 1: \n"
                       R"({"v":1,"Unauthoirsed":false})" "\n"),
              std::string::npos) << log;
}

TEST_F(APIRequest2Threads, SecretsNeverReachTheLog) {
    fake().addFault({{"action", "reply"}, {"status", 200},
                     {"body", R"({"access_token":"A1","nested":{"Refresh_Token":"R1","list":[{"password":"P1"}]},"ok":2})"}});
    sendAsync(make("x"));
    const std::string log = apiLog();
    EXPECT_NE(log.find(R"({"access_token":"[hidden]","nested":{"Refresh_Token":"[hidden]","list":[{"password":"[hidden]"}]},"ok":2,"Unauthoirsed":false})"),
              std::string::npos) << log;
    for (const char* secret : {"A1", "R1", "P1"}) EXPECT_EQ(log.find(std::string("\"") + secret), std::string::npos);
}

TEST_F(APIRequest2Threads, A401RefreshesAndSendsOnceMore) {
    signIn();
    for (const bool blocking : {false, true}) {
        fake().control("POST", "/tokens", {{"expireAll", true}});
        fake().control("DELETE", "/requests");
        finishedHandlers.clear();
        const std::string before = *API::get_accessToken();
        auto r = API::account.userInfo.prepareAPIRequest("GET");
        r->success([this](const Json&) { finishedHandlers.push_back("success"); });
        blocking ? sendBlocking(r) : sendAsync(r);
        EXPECT_EQ(finishedHandlers, std::vector<std::string>{"success"});
        EXPECT_EQ(targets(), (std::vector<std::string>{"GET /api/Account/GetUserInfo", "POST /Token",
                                                       "GET /api/Account/GetUserInfo"}));
        EXPECT_NE(*API::get_accessToken(), before);
        EXPECT_TRUE(API::get_loggedIn());
    }
}

TEST_F(APIRequest2Threads, A401AfterTheResendEndsTheRequest) {
    signIn();
    for (const bool blocking : {false, true}) {
        fake().addFault({{"action", "reply"}, {"status", 401}, {"path", "GetUserInfo"}, {"times", 2},
                         {"body", R"({"Message":"Authorization has been denied for this request."})"}});
        fake().control("DELETE", "/requests");
        finishedHandlers.clear();
        auto r = API::account.userInfo.prepareAPIRequest("GET");
        r->error([this](const Json& result) { finishedHandlers.push_back("error " + platform::writeJson(result["Unauthoirsed"])); });
        blocking ? sendBlocking(r) : sendAsync(r);
        EXPECT_EQ(finishedHandlers, std::vector<std::string>{"error true"});
        EXPECT_EQ(targets(), (std::vector<std::string>{"GET /api/Account/GetUserInfo", "POST /Token",
                                                       "GET /api/Account/GetUserInfo"}));
        EXPECT_TRUE(API::get_loggedIn());
    }
}

TEST_F(APIRequest2Threads, A401WithoutATokenEndsAtOnce) {
    fake().addFault({{"action", "reply"}, {"status", 401}});
    auto r = sendAsync(make("x", true));
    EXPECT_EQ(r->result["Unauthoirsed"], true);
    EXPECT_EQ(targets(), std::vector<std::string>{"GET /api/x"});
}

TEST_F(APIRequest2Threads, TheOtherNameBehavesTheSame) {
    fake().addFault({{"action", "reply"}, {"status", 200}, {"body", "[]"}});
    auto r = api::APIRequest::create(fake().apiUrl() + "x", "GET");
    r->success([this](const Json&) { finishedHandlers.push_back("ok"); });
    sendAsync(r);
    EXPECT_EQ(r->result, Json::array());
}

} // namespace
