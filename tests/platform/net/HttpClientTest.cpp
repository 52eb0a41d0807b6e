#include "platform/net/HttpClient.h"

#include "support/FakeService.h"

#include <gtest/gtest.h>

using platform::net::HttpClient;
using platform::net::Timings;
using platform::net::TlsSocket;
using testsupport::FakeService;

namespace {

struct Exchange {
    HttpClient::Outcome outcome;
    std::vector<int> statuses;
    std::vector<std::string> errors;
    std::string body;
};

Timings quick() {
    Timings t;
    t.ioTimeoutMs = 5000;
    t.replyTimeoutMs = 5000;
    return t;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { fake().reset(); }
    static FakeService& fake() { return FakeService::get(); }

    Exchange run(const std::string& url, const std::string& method = "GET",
                 const std::optional<std::string>& body = std::nullopt, const Timings& timings = quick(),
                 const HttpClient::Headers& headers = {}) {
        Exchange e;
        HttpClient client(url);
        client.setTimings(timings);
        for (const auto& [n, v] : headers) client.setHeader(n, v);
        client.onStatus([&](const HttpClient::ReplyHead& head) { e.statuses.push_back(head.status); });
        client.onError([&](const std::string& text) { e.errors.push_back(text); });
        TlsSocket socket(fake().caFile(), timings.ioTimeoutMs);
        e.outcome = client.perform(socket, method, body, e.body);
        return e;
    }

    std::string lastError(const Exchange& e) { return e.errors.empty() ? std::string() : e.errors.back(); }
};

TEST_F(HttpClientTest, WritesTheRequestAsGiven) {
    fake().addFault({{"action", "reply"}, {"status", 200}, {"body", "ok"}});
    const auto e = run(fake().baseUrl() + "/api/x?a=1", "POST", std::string("k=v"), quick(),
                       {{"User-Agent", "first"}, {"Accept", "a"}, {"user-agent", "replaced"}, {"X-Empty", ""}});
    EXPECT_EQ(e.outcome.status, 200);
    EXPECT_EQ(e.body, "ok");
    EXPECT_TRUE(e.errors.empty());
    const auto requests = fake().requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string host = "localhost:" + std::to_string(fake().port("api"));
    EXPECT_EQ(requests[0]["raw"].get<std::string>(),
              "POST /api/x?a=1 HTTP/1.1\r\nHost: " + host +
                  "\r\nContent-Length: 3\r\nConnection: close\r\nUser-Agent: replaced\r\nAccept: a\r\nX-Empty: \r\n\r\nk=v");
}

TEST_F(HttpClientTest, SendsNoContentLengthWithoutABody) {
    fake().addFault({{"action", "reply"}, {"status", 204}});
    const auto e = run(fake().baseUrl() + "/p");
    EXPECT_EQ(e.outcome.status, 204);
    const std::string raw = fake().requests()[0]["raw"];
    EXPECT_EQ(raw.find("Content-Length"), std::string::npos);
    EXPECT_NE(raw.find("GET /p HTTP/1.1\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, RefusesInjectionBeforeSendingAnything) {
    struct Case {
        std::string url, method, header, value;
    };
    const std::string base = fake().baseUrl();
    const Case cases[] = {
        {base + "/a\r\nX-Evil: 1", "GET", "A", "b"},
        {base + "/a b", "GET", "A", "b"},
        {base + "/a\nb", "GET", "A", "b"},
        {base + "/a", "GE T", "A", "b"},
        {base + "/a", "GET\r\n", "A", "b"},
        {base + "/a", "GET", "A", "b\r\nX-Evil: 1"},
        {base + "/a", "GET", "A", std::string("b\0c", 3)},
        {base + "/a", "GET", "A\r\nB", "b"},
        {base + "/a", "GET", "A:B", "b"},
        {base + "/a", "GET", "Content-Length", "5"},
        {base + "/a", "GET", "Host", "elsewhere"},
    };
    for (const auto& c : cases) {
        const auto e = run(c.url, c.method, std::nullopt, quick(), {{c.header, c.value}});
        EXPECT_EQ(e.outcome.status, 0) << c.url;
        EXPECT_FALSE(e.outcome.retryable) << c.url;
        EXPECT_NE(lastError(e).find("Request refused"), std::string::npos) << lastError(e);
    }
    EXPECT_TRUE(fake().requests("").empty());
}

TEST_F(HttpClientTest, RefusesUnusableAddresses) {
    EXPECT_EQ(lastError(run("https://")), "Invalid URL");
    const auto plain = run("http://localhost:" + std::to_string(fake().port("api")) + "/");
    EXPECT_EQ(lastError(plain), "Only https:// addresses are allowed");
    EXPECT_FALSE(plain.outcome.retryable);
}

TEST_F(HttpClientTest, ReadsEveryBodyFraming) {
    const std::string body(5000, 'x');
    const std::string denied = "{\"Message\":\"Authorization has been denied for this request.\"}";
    struct Case {
        nlohmann::json fault;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {{{"action", "reply"}, {"status", 200}, {"body", body}, {"framing", "length"}}, 200, body},
        {{{"action", "reply"}, {"status", 200}, {"body", body}, {"framing", "chunked"}, {"chunk", 7}}, 200, body},
        {{{"action", "reply"}, {"status", 200}, {"body", body}, {"framing", "close"}}, 200, body},
        {{{"action", "reply"}, {"status", 200}, {"body", ""}, {"framing", "chunked"}}, 200, ""},
        {{{"action", "raw"}, {"bytes", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.0 201 Created\r\nContent-Length: 2\r\n\r\nhi"}},
         201, "hi"},
        {{{"action", "raw"}, {"bytes", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\n0\r\nT: 1\r\n\r\n"}},
         200, "abc"},
        {{{"action", "trickle"}, {"chunk", 3}, {"ms", 0}}, 401, denied},
    };
    for (const auto& c : cases) {
        fake().addFault(c.fault);
        const auto e = run(fake().baseUrl() + "/api/Account/GetUserInfo");
        EXPECT_EQ(e.outcome.status, c.status) << c.fault.dump();
        EXPECT_EQ(e.body, c.body) << c.fault.dump();
        EXPECT_EQ(e.statuses, std::vector<int>{c.status});
        EXPECT_EQ(e.errors.size(), c.status == 401 ? 1u : 0u) << lastError(e);
    }
}

TEST_F(HttpClientTest, ReportsErrorStatusesAfterTheirBody) {
    for (const int status : {400, 401, 403, 500}) {
        fake().addFault({{"action", "reply"}, {"status", status}, {"body", "{\"Message\":\"m\"}"}});
        const auto e = run(fake().baseUrl() + "/x");
        EXPECT_EQ(e.outcome.status, status);
        EXPECT_EQ(e.body, "{\"Message\":\"m\"}");
        EXPECT_EQ(lastError(e), "Http Error #" + std::to_string(status));
    }
    fake().addFault({{"action", "reply"}, {"status", 304}});
    const auto notModified = run(fake().baseUrl() + "/x");
    EXPECT_EQ(notModified.outcome.status, 304);
    EXPECT_TRUE(notModified.errors.empty());
}

TEST_F(HttpClientTest, FailsCutOrOversizedRepliesWithoutRetrying) {
    Timings capped = quick();
    capped.maxBodyBytes = 1000;
    struct Case {
        nlohmann::json fault;
        Timings timings;
        std::string error;
    };
    const Case cases[] = {
        {{{"action", "raw"}, {"bytes", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}}, quick(),
         "Connection closed before the end of the body"},
        {{{"action", "raw"}, {"bytes", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab"}}, quick(),
         "Connection closed before the end of the body"},
        {{{"action", "raw"}, {"bytes", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"}}, quick(),
         "Malformed chunked body"},
        {{{"action", "raw"}, {"bytes", "garbage\r\n\r\n"}}, quick(), "Response status error"},
        {{{"action", "raw"}, {"bytes", ""}}, quick(), "Response status error"},
        {{{"action", "dropBeforeStatus"}}, quick(), "Response status error"},
        {{{"action", "dropAfterStatus"}}, quick(), "Connection closed in the reply's headers"},
        {{{"action", "reply"}, {"status", 200}, {"body", std::string(1001, 'y')}}, capped,
         "Reply body larger than 1000 bytes"},
        {{{"action", "reply"}, {"status", 200}, {"body", std::string(1001, 'y')}, {"framing", "chunked"},
          {"chunk", 100}}, capped, "Reply body larger than 1000 bytes"},
        {{{"action", "reply"}, {"status", 200}, {"body", std::string(1001, 'y')}, {"framing", "close"}}, capped,
         "Reply body larger than 1000 bytes"},
    };
    for (const auto& c : cases) {
        fake().addFault(c.fault);
        const auto e = run(fake().baseUrl() + "/x", "GET", std::nullopt, c.timings);
        EXPECT_EQ(e.outcome.status, 0) << c.fault.dump();
        EXPECT_FALSE(e.outcome.retryable) << c.fault.dump();
        EXPECT_EQ(lastError(e), c.error) << c.fault.dump();
    }
    fake().addFault({{"action", "truncate"}});  // half of the service's own reply
    const auto cut = run(fake().baseUrl() + "/api/Account/GetUserInfo");
    EXPECT_EQ(cut.outcome.status, 0);
    EXPECT_EQ(lastError(cut), "Connection closed before the end of the body");
}

TEST_F(HttpClientTest, TimesOutAStalledReplyAfterSending) {
    Timings t = quick();
    t.replyTimeoutMs = 200;
    fake().addFault({{"action", "stall"}});
    const auto e = run(fake().baseUrl() + "/x", "POST", std::string("body"), t);
    EXPECT_EQ(e.outcome.status, 0);
    EXPECT_FALSE(e.outcome.retryable);
    EXPECT_EQ(lastError(e), "Timed out after 200 ms");
    EXPECT_EQ(fake().requests().size(), 1u);
}

TEST_F(HttpClientTest, ConnectionFailuresBeforeSendingAreRetryable) {
    Timings t = quick();
    t.ioTimeoutMs = 200;
    const auto silent = run(fake().baseUrl("silent") + "/x", "GET", std::nullopt, t);
    EXPECT_TRUE(silent.outcome.retryable);
    EXPECT_EQ(lastError(silent), "Timed out after 200 ms");

    // Nothing listens on port 1 of the loopback.
    const auto refused = run("https://localhost:1/x");
    EXPECT_EQ(refused.outcome.status, 0);
    EXPECT_TRUE(refused.outcome.retryable);
    EXPECT_NE(lastError(refused).find("Could not connect to localhost:1"), std::string::npos) << lastError(refused);
    EXPECT_TRUE(refused.statuses.empty());
}

TEST_F(HttpClientTest, RefusesBadCertificatesBeforeSendingAnything) {
    struct Case {
        const char* front;
        const char* detail;
    };
    for (const Case c : {Case{"wronghost", "Common Name"}, Case{"unknownca", "not correctly signed"},
                         Case{"expired", "validity has expired"}}) {
        const auto e = run(fake().baseUrl(c.front) + "/api/Account/GetUserInfo");
        EXPECT_EQ(e.outcome.status, 0) << c.front;
        EXPECT_FALSE(e.outcome.retryable) << c.front;
        EXPECT_NE(lastError(e).find("Certificate verification failed"), std::string::npos) << lastError(e);
        EXPECT_NE(lastError(e).find(c.detail), std::string::npos) << lastError(e);
        EXPECT_TRUE(fake().requests(c.front).empty()) << c.front;
    }
}

TEST_F(HttpClientTest, AMissingCaBundleFailsTheHandshake) {
    HttpClient client(fake().baseUrl() + "/x");
    std::string error;
    client.onError([&](const std::string& text) { error = text; });
    TlsSocket socket("/nonexistent/ca.pem", 2000);
    std::string body;
    EXPECT_EQ(client.perform(socket, "GET", std::nullopt, body).status, 0);
    EXPECT_EQ(error, "Could not read the CA bundle /nonexistent/ca.pem");
    EXPECT_TRUE(fake().requests().empty());
}

} // namespace
