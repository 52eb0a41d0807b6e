/*
 * Calls the loader's request() on the test's own thread against a fake service and checks what
 * reaches the wire, how many attempts are made and which error texts remain. The usual course is
 * to give the fake a fault that decides its next answer, load a request, run the loader until
 * request() returns true, and then compare the loader's fields with what the fake recorded. As no
 * queue or worker is involved, those fields can be read without a lock once run() returns.
 */
#include "net/BaseNativeURLLoader.h"
#include "net/TransportIdentity.h"
#include "platform/net/TransportConfig.h"

#include "support/TransportFixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>

using platform::net::TlsSocket;
using platform::net::UrlRequest;
using platform::net::UrlVariables;

namespace {

// Performs its attempts on the test's thread instead of a queue.
class DirectLoader : public net::BaseNativeURLLoader {
public:
    static std::shared_ptr<DirectLoader> create() { return std::shared_ptr<DirectLoader>(new DirectLoader()); }
    // Collects the texts in order, so a test can tell from their number how many attempts reported
    // a failure.
    void errorHandler(const std::string& text) override { errors.push_back(text); }
    // Attempts until the exchange is over; returns how many were made.
    int run() {
        int attempts = 0;
        bool over = false;
        while (!over) {
            // The socket lives for one round, so a repeated attempt starts on a new connection.
            // The loop has no bound of its own: it relies on request() returning true in the end,
            // also after failures.
            TlsSocket socket(platform::net::transportConfig().caBundlePath, 5000);
            over = request(socket);
            ++attempts;
        }
        return attempts;
    }
    std::vector<std::string> errors;
};

// A loopback server that answers every client hello with the fatal alert protocol_version, as a server of
// TLS 1.3 only answers a client that offers up to 1.2. Counts the connections it took.
class VersionRefusingServer {
public:
    // Leaves the port at zero so that the system picks a free one, which getsockname() then reads
    // back for the test's URL. The socket already listens when the constructor returns, so a
    // client may connect before the worker first polls.
    VersionRefusingServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback listener");
        port_ = ntohs(address.sin_port);
        // Started last, because serve() uses the listener at once.
        worker_ = std::thread([this] { serve(); });
    }
    // The worker is joined before the listener is closed; otherwise it could poll or accept on a
    // descriptor that is already closed or reused. An idle worker notices the flag within about 50
    // ms, a busy one after its current client.
    ~VersionRefusingServer() {
        stop_ = true;
        worker_.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    int connections() const { return connections_; }

private:
    // False on a timeout and on a failed poll. A closed peer also counts as readable, and the
    // recv() that follows then returns 0 or an error.
    static bool readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) == 1;
    }
    void serve() {
        while (!stop_) {
            // A short wait instead of a blocking accept, so that the loop comes back to look at
            // stop_.
            if (!readable(listener_, 50)) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // Counted before the answer goes out, so a client that has seen the alert finds itself
            // included in connections().
            ++connections_;
            // The whole hello record first, so that closing sends no reset over unread bytes.
            std::string hello;
            char buffer[4096];
            while (readable(client, 2000)) {
                const auto n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                hello.append(buffer, std::size_t(n));
                // A TLS record has a header of 5 bytes whose last two hold the payload length,
                // high byte first: 0x02 and 0x00 give 512, so reading stops at 517 bytes. The
                // first size check keeps the indexing within the string, and the casts keep a byte
                // of 0x80 or more from turning negative where char is signed.
                if (hello.size() >= 5 && hello.size() >= 5 + ((std::uint8_t(hello[3]) << 8) | std::uint8_t(hello[4])))
                    break;
            }
            const unsigned char alert[] = {0x15, 0x03, 0x03, 0x00, 0x02, 0x02, 0x46}; // fatal protocol_version
            ::send(client, alert, sizeof alert, MSG_NOSIGNAL);
            ::shutdown(client, SHUT_WR);
            // Discards whatever the client still sends until it closes or stays quiet for 2
            // seconds. Closing with unread bytes could send a reset, and the client might lose the
            // alert to it.
            while (readable(client, 2000) && ::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            ::close(client);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    // Written by the worker and read by the test's thread; stop_ goes the other way. Both are
    // therefore atomic.
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

class BaseNativeURLLoaderTest : public testsupport::TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        // These two values come back as the app-version and device-type-id headers in
        // AddsTheTransportHeadersInOrder.
        net::TransportIdentity::set({"4.4.1", 2});
    }

    // The raw head and body the fake received for one exchange of `request`.
    nlohmann::ordered_json exchange(const UrlRequest& request) {
        fake().addFault({{"action", "reply"}, {"status", 200}, {"body", "ok"}});
        auto loader = DirectLoader::create();
        loader->load(request);
        EXPECT_EQ(loader->run(), 1);
        EXPECT_EQ(loader->responseCode, 200);
        EXPECT_EQ(loader->data, "ok");
        EXPECT_TRUE(loader->get_responseHeaders().empty());
        // Copied out before reset(), which empties the fake's record so that the next exchange
        // again finds exactly one request.
        auto requests = fake().requests();
        EXPECT_EQ(requests.size(), 1u);
        fake().reset();
        return requests.empty() ? nlohmann::ordered_json() : requests[0];
    }

    // Returns the first match and compares the name with its case. The marker "(none)" keeps a
    // missing header apart from an empty one.
    std::string header(const nlohmann::ordered_json& r, const std::string& name) {
        for (const auto& h : r["headers"]) {
            if (h[0] == name) return h[1];
        }
        return "(none)";
    }
};

TEST_F(BaseNativeURLLoaderTest, PreparesTheRequestAsTheServiceExpects) {
    const std::string base = fake().baseUrl() + "/items";
    const UrlVariables ab = {{"a", "1"}, {"b", "x y"}};
    struct Case {
        UrlRequest request;
        std::string target, body, contentType;
    };
    // Variables go into the query of a GET, after "?" or, where the URL has a query already, after
    // "&"; a POST carries them as its body. A space becomes %20 and "~" becomes %7E, while "*" and
    // "'" stay. Of two Content-Type headers the later wins, and the request's own content type
    // wins over both. Absent data sends no Content-Type, but an empty set of variables does.
    std::vector<Case> cases = {
        {{base, "GET", ab}, "/items?a=1&b=x%20y", "", "application/octet-stream"},
        {{base + "?z=0", "GET", ab}, "/items?z=0&a=1&b=x%20y", "", "application/octet-stream"},
        {{base, "POST", ab}, "/items", "a=1&b=x%20y", "application/x-www-form-urlencoded"},
        {{base, "POST", UrlVariables{{"t", "~*'"}}}, "/items", "t=%7E*'", "application/x-www-form-urlencoded"},
        {{base, "GET", {}}, "/items", "", "(none)"},
        {{base, "PUT", std::string("<x/>"), "application/xml"}, "/items", "<x/>", "application/xml"},
        {{base, "POST", std::string("{}"), std::nullopt, {{"Content-Type", "text/a"}, {"Content-Type", "text/b"}}},
         "/items", "{}", "text/b"},
        {{base, "POST", std::string("{}"), "application/json", {{"Content-Type", "text/a"}}}, "/items", "{}",
         "application/json"},
        {{base, "DELETE", UrlVariables{}}, "/items", "", "application/octet-stream"},
    };
    for (const auto& c : cases) {
        const auto r = exchange(c.request);
        EXPECT_EQ(r["method"], c.request.method);
        EXPECT_EQ(r["target"], c.target);
        EXPECT_EQ(r["body"], c.body) << c.target;
        EXPECT_EQ(header(r, "Content-Type"), c.contentType) << c.target;
        // header() stops at the first match, so a duplicate would go unnoticed without this count.
        // Zero is allowed for the request without data.
        int contentTypes = 0;
        for (const auto& h : r["headers"]) contentTypes += h[0] == "Content-Type";
        EXPECT_LE(contentTypes, 1);
    }
}

TEST_F(BaseNativeURLLoaderTest, AddsTheTransportHeadersInOrder) {
    UrlRequest request{fake().baseUrl() + "/p", "GET", {}, std::nullopt, {{"Accept", "application/json"}}};
    auto r = exchange(request);
    std::vector<std::string> names;
    for (const auto& h : r["headers"]) names.push_back(h[0]);
    // The whole list is compared, so an additional header fails the test as well as a changed
    // order. The caller's Accept comes after Connection and before the loader's own additions.
    EXPECT_EQ(names, (std::vector<std::string>{"Host", "Connection", "Accept", "User-Agent", "app-version",
                                               "device-type-id"}));
    EXPECT_EQ(header(r, "User-Agent"), "libcurl-agent/1.0");
    EXPECT_EQ(header(r, "app-version"), "4.4.1");
    EXPECT_EQ(header(r, "device-type-id"), "2");
    request.userAgent = "agent/2";
    EXPECT_EQ(header(exchange(request), "User-Agent"), "agent/2");
}

TEST_F(BaseNativeURLLoaderTest, RetriesOnlyWhenNothingWasSent) {
    auto refused = DirectLoader::create();
    refused->load({"https://localhost:1/x", "POST", std::string("b")});
    // A refused connection has sent nothing, so it is tried again: one first attempt and three
    // repeats, each leaving its error text.
    EXPECT_EQ(refused->run(), 4);
    EXPECT_EQ(refused->responseCode, 0);
    EXPECT_FALSE(refused->data);
    EXPECT_EQ(refused->errors.size(), 4u);

    // In these cases the POST has reached the server, which may have acted on it. A repeat could
    // carry it out twice, so one recorded request is the limit.
    for (const char* action : {"dropBeforeStatus", "dropAfterStatus", "reset"}) {
        fake().reset();
        fake().addFault({{"action", action}});
        auto dropped = DirectLoader::create();
        dropped->load({fake().baseUrl() + "/x", "POST", std::string("b")});
        EXPECT_EQ(dropped->run(), 1) << action;
        EXPECT_EQ(dropped->responseCode, 0) << action;
        EXPECT_EQ(fake().requests().size(), 1u) << action;
    }

    // An error status is still a complete answer: there is no repeat, and the body is kept beside
    // the error text.
    fake().reset();
    fake().addFault({{"action", "reply"}, {"status", 500}, {"body", "oops"}});
    auto failed = DirectLoader::create();
    failed->load({fake().baseUrl() + "/x", "POST", std::string("b")});
    EXPECT_EQ(failed->run(), 1);
    EXPECT_EQ(failed->responseCode, 500);
    EXPECT_EQ(failed->data, "oops");
    EXPECT_EQ(failed->errors, std::vector<std::string>{"Http Error #500"});
}

TEST_F(BaseNativeURLLoaderTest, RefusesServersOlderThanTls12BeforeSendingAnything) {
    for (const char* front : {"tls10", "tls11"}) {
        auto loader = DirectLoader::create();
        loader->load({fake().baseUrl(front) + "/api/x", "GET", {}});
        loader->run();
        EXPECT_EQ(loader->responseCode, 0) << front;
        EXPECT_FALSE(loader->data) << front;
        ASSERT_FALSE(loader->errors.empty()) << front;
        EXPECT_EQ(loader->errors.back(), "TLS handshake failed: the server offers no TLS version from 1.2 up");
        // One connection and no recorded request show that the refusal came during the handshake
        // and was not tried again.
        EXPECT_EQ(fake().control("GET", "/connections")[front].get<int>(), 1) << front;
        EXPECT_TRUE(fake().requests(front).empty()) << front;
    }
    // The counterpart: the same kind of request succeeds on the default front, so the refusals
    // above are due to the offered version.
    fake().addFault({{"action", "reply"}, {"status", 200}, {"body", "ok"}});
    auto current = DirectLoader::create();
    current->load({fake().baseUrl() + "/api/x", "GET", {}});
    EXPECT_EQ(current->run(), 1);
    EXPECT_EQ(current->data, "ok");
}

// A server that refuses the offered versions with an alert is as final as one that offers only older ones.
TEST_F(BaseNativeURLLoaderTest, AServerThatRefusesTheOfferedVersionsIsOneAttempt) {
    VersionRefusingServer server;
    auto loader = DirectLoader::create();
    loader->load({"https://127.0.0.1:" + std::to_string(server.port()) + "/api/x", "POST", std::string("b")});
    // Other handshake failures are repeated, such as the timeouts in the queue's tests, so the
    // alert has to be recognised as final.
    EXPECT_EQ(loader->run(), 1);
    EXPECT_EQ(loader->responseCode, 0);
    EXPECT_FALSE(loader->data);
    EXPECT_EQ(loader->errors,
              std::vector<std::string>{"TLS handshake failed: the server accepts no TLS version this client offers"});
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(BaseNativeURLLoaderTest, ABodyUntilCloseNeedsTheTlsCloseAlert) {
    // Larger than one TLS record, which holds at most 16384 bytes: 70001 bytes need at least five,
    // so the body arrives in several reads.
    const std::string body(70001, 'b');
    const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    struct Case {
        nlohmann::json fault;
        int status;
    };
    // The raw answers give no length, so only the TLS close alert tells a finished body from a cut
    // one. Without it even the third case fails, although all 70001 bytes were sent. The last two
    // carry their own end, by length or by chunks, and succeed without the alert.
    const Case cases[] = {
        {{{"action", "raw"}, {"bytes", head + body}}, 200},
        {{{"action", "raw"}, {"bytes", head + body.substr(0, 30000)}, {"closeNotify", false}}, 0},
        {{{"action", "raw"}, {"bytes", head + body}, {"closeNotify", false}}, 0},
        {{{"action", "reply"}, {"status", 200}, {"body", body}, {"framing", "length"}, {"closeNotify", false}}, 200},
        {{{"action", "reply"}, {"status", 200}, {"body", body}, {"framing", "chunked"}, {"chunk", 4096},
          {"closeNotify", false}}, 200},
    };
    for (const auto& c : cases) {
        fake().addFault(c.fault);
        auto loader = DirectLoader::create();
        loader->load({fake().baseUrl() + "/x", "GET", {}});
        // The fault contains the whole body, so the message is cut to 120 characters.
        EXPECT_EQ(loader->run(), 1) << c.fault.dump(-1).substr(0, 120);
        EXPECT_EQ(loader->responseCode, c.status) << c.fault.dump(-1).substr(0, 120);
        if (c.status == 0) {
            // A body that may be cut off is dropped entirely; no partial data is handed out.
            EXPECT_FALSE(loader->data);
            EXPECT_EQ(loader->errors, std::vector<std::string>{"Connection closed before the end of the body"});
        } else {
            EXPECT_EQ(loader->data, body);
        }
    }
}

TEST_F(BaseNativeURLLoaderTest, ACertificateThatFailsIsOneAttempt) {
    for (const char* front : {"wronghost", "unknownca", "expired"}) {
        // The counter runs on, so the check below uses the difference.
        const int before = fake().control("GET", "/connections")[front];
        auto loader = DirectLoader::create();
        loader->load({fake().baseUrl(front) + "/api/x", "POST", std::string("b")});
        EXPECT_EQ(loader->run(), 1) << front;
        EXPECT_EQ(loader->responseCode, 0) << front;
        ASSERT_EQ(loader->errors.size(), 1u) << front;
        // Tests for the prefix only, as the reason after it differs with the certificate's fault.
        EXPECT_EQ(loader->errors[0].rfind("Certificate verification failed: ", 0), 0u) << loader->errors[0];
        EXPECT_EQ(fake().control("GET", "/connections")[front].get<int>() - before, 1) << front;
        EXPECT_TRUE(fake().requests(front).empty()) << front;
    }
}

TEST_F(BaseNativeURLLoaderTest, RequestWithoutLoadIsAnError) {
    auto loader = DirectLoader::create();
    TlsSocket socket(fake().caFile(), 1000);
    // Under a queue the same state ends in breakRequest(), as
    // ALoaderThatCannotRunIsBrokenAndTheWorkerGoesOn shows.
    EXPECT_THROW(loader->request(socket), std::logic_error);
}

} // namespace
