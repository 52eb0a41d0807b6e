#include "platform/net/TlsSocket.h"

#include "support/FakeService.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

using platform::net::CertificateError;
using platform::net::TlsSocket;
using testsupport::FakeService;

namespace {

constexpr int kTimeoutMs = 20000;

// Sessions are kept per CA bundle, host and port for the whole process: each test trusts the fake's CA through a
// bundle file of its own, so that what other tests connected to leaves it nothing to resume.
class TlsSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake().reset();
        static std::atomic<int> serial{0};
        bundle_ = (std::filesystem::temp_directory_path() /
                   ("vellora-tls-session-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".pem"))
                      .string();
        std::filesystem::copy_file(fake().caFile(), bundle_, std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        fake().reset();
        std::error_code ignored;
        std::filesystem::remove(bundle_, ignored);
    }
    static FakeService& fake() { return FakeService::get(); }
    int serverResumptions(const std::string& front) { return fake().control("GET", "/resumptions")[front]; }

    // One request on a connection of its own to the front, read to its end; whether the handshake resumed, as the
    // client saw it. The server counts the same handshake as resumed before it answers.
    bool exchange(const std::string& front, TlsSocket::Resumption resumption = TlsSocket::Resumption::Allowed) {
        TlsSocket socket(bundle_, kTimeoutMs, resumption);
        socket.connect("localhost", fake().port(front));
        std::size_t written = 0;
        socket.writeAll("GET /api/nothing HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n", written);
        char buffer[4096];
        while (socket.read(buffer, sizeof buffer) > 0) {
        }
        socket.close();
        return socket.resumedSession();
    }

    std::string bundle_;
};

TEST_F(TlsSessionTest, ALaterConnectionToTheSameHostAndPortResumes) {
    const int before = serverResumptions("api");
    EXPECT_FALSE(exchange("api"));
    EXPECT_TRUE(exchange("api"));
    EXPECT_TRUE(exchange("api"));
    EXPECT_EQ(serverResumptions("api") - before, 2);
}

TEST_F(TlsSessionTest, ASessionIsNeverOfferedAtAnotherPort) {
    // "twin" is another port of the api server, which would resume the api port's sessions if they were offered.
    const int before = serverResumptions("twin");
    EXPECT_FALSE(exchange("api"));
    EXPECT_FALSE(exchange("twin"));
    EXPECT_EQ(serverResumptions("twin"), before);
    // Each place keeps its own session.
    EXPECT_TRUE(exchange("twin"));
    EXPECT_TRUE(exchange("api"));
}

TEST_F(TlsSessionTest, AClientWithoutResumptionMakesAFullHandshakeEveryTime) {
    const int before = serverResumptions("api");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(exchange("api", TlsSocket::Resumption::Off)) << i;
    EXPECT_EQ(serverResumptions("api"), before);
    // Nor does it leave a session for others.
    EXPECT_FALSE(exchange("api"));
}

TEST_F(TlsSessionTest, AFailedVerificationDropsTheSession) {
    EXPECT_FALSE(exchange("changing"));
    EXPECT_TRUE(exchange("changing"));
    // The server now shows a certificate for another name: the session offered is not taken there, so the full
    // handshake verifies again, and fails.
    fake().control("POST", "/certificate", {{"front", "changing"}, {"certificate", "wronghost"}});
    EXPECT_THROW(exchange("changing"), CertificateError);
    // Back to the certificate and sessions of before: the server would resume the old session, but it is gone.
    fake().control("POST", "/certificate", {{"front", "changing"}, {"certificate", ""}});
    const int before = serverResumptions("changing");
    EXPECT_FALSE(exchange("changing"));
    EXPECT_EQ(serverResumptions("changing"), before);
    EXPECT_TRUE(exchange("changing"));
}

} // namespace
