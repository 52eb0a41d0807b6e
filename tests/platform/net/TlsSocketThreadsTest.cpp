#include "platform/net/TlsSocket.h"

#include "support/FakeService.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

using platform::net::NetError;
using platform::net::TlsSocket;
using testsupport::FakeService;

namespace {

// Long enough that only shutdown() can end the waits below.
constexpr int kLongTimeoutMs = 120000;

// Runs `step` on a thread, shuts the socket down once the thread is inside the wait, and returns the failure text.
template <typename Step>
std::string failureAfterShutdown(TlsSocket& socket, Step step) {
    std::promise<void> started;
    auto result = std::async(std::launch::async, [&] {
        started.set_value();
        try {
            step();
        } catch (const NetError& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    });
    started.get_future().wait();
    // The waits poll a wake descriptor, so a shutdown that lands before the wait begins ends it as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    socket.shutdown();
    return result.get();
}

TEST(TlsSocketThreads, ShutdownEndsABlockedHandshake) {
    TlsSocket socket(FakeService::get().caFile(), kLongTimeoutMs);
    const auto port = FakeService::get().port("silent");
    EXPECT_EQ(failureAfterShutdown(socket, [&] { socket.connect("localhost", port); }), "Socket shut down");
}

TEST(TlsSocketThreads, ShutdownEndsABlockedRead) {
    auto& fake = FakeService::get();
    fake.reset();
    fake.addFault({{"action", "stall"}});
    TlsSocket socket(fake.caFile(), kLongTimeoutMs);
    socket.connect("localhost", fake.port("api"));
    std::size_t written = 0;
    socket.writeAll("GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", written);
    char buffer[64];
    EXPECT_EQ(failureAfterShutdown(socket, [&] { socket.read(buffer, sizeof buffer); }), "Socket shut down");
}

TEST(TlsSocketThreads, ShutdownEndsABlockedConnect) {
    // A listener that never accepts, its queue filled: the next connection attempt waits for an answer.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    TlsSocket socket(FakeService::get().caFile(), kLongTimeoutMs);
    EXPECT_EQ(failureAfterShutdown(socket, [&] { socket.connect("127.0.0.1", ntohs(address.sin_port)); }),
              "Socket shut down");
    for (const int fd : fillers) ::close(fd);
    ::close(listener);
}

TEST(TlsSocketThreads, EveryCallAfterShutdownFails) {
    TlsSocket socket(FakeService::get().caFile(), kLongTimeoutMs);
    socket.shutdown();
    EXPECT_THROW(socket.connect("localhost", FakeService::get().port("api")), NetError);
    EXPECT_TRUE(socket.isShutDown());
}

} // namespace
