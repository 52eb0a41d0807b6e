#pragma once

#include "platform/net/NetError.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::net {

// A blocking TLS client connection over TCP. The server's chain is verified against the trust anchors of a CA
// bundle file (read once per file for the run) and its name against the host name, which is also sent for SNI;
// there is no way to weaken that, and nothing older than TLS 1.2 is spoken. Every wait is bounded by the time-out
// and ends at once when another thread calls shutdown(). Failures throw NetError. One owner thread; shutdown() from
// any thread.
// Each connection is its own, but a handshake with a host and port this process has verified before (under the same
// CA bundle) offers the session made then, which the server may resume without sending its certificate again. A
// session is kept only after a handshake whose certificate and name verified, and dropped when a handshake there
// fails; it is never offered to another host or port.
class TlsSocket {
public:
    enum class Resumption { Allowed, Off };

    TlsSocket(std::string caBundlePath, int timeoutMs, Resumption resumption = Resumption::Allowed);
    ~TlsSocket();
    TlsSocket(const TlsSocket&) = delete;
    TlsSocket& operator=(const TlsSocket&) = delete;

    void setTimeoutMs(int ms);
    // TCP connect and TLS handshake; a certificate that does not verify or a server older than TLS 1.2 throws a
    // FinalTlsError.
    void connect(const std::string& host, std::uint16_t port);
    // Writes bytes until all are taken; `written` counts what was accepted even when it throws.
    void writeAll(std::string_view bytes, std::size_t& written);
    // Reads up to `size` bytes; 0 at the end of the stream.
    std::size_t read(char* buffer, std::size_t size);
    // The stream ended with the peer's TLS close alert, not a bare TCP close that anyone on the path could forge.
    bool closeNotified() const { return closeNotified_; }
    // After connect: the handshake resumed an earlier session instead of a full exchange.
    bool resumedSession() const { return resumedSession_; }
    // Any thread: every blocked or later call fails at once with "Socket shut down".
    void shutdown();
    bool isShutDown() const;
    // Sends the TLS close alert when possible and closes the descriptor; errors are ignored.
    void close();

private:
    struct Tls;
    void connectTcp(const std::string& host, std::uint16_t port);
    void handshake(const std::string& host, std::uint16_t port);
    // The handshake's steps until it is done; throws as connect() says.
    void runHandshake();
    // Waits until the descriptor is ready for `events` (poll flags); throws on time-out or shutdown.
    void waitFor(short events);

    std::string caBundlePath_;
    int timeoutMs_;
    Resumption resumption_;
    bool resumedSession_ = false;
    int fd_ = -1;
    int wakeFd_ = -1;
    std::atomic<bool> shutDown_{false};
    bool closeNotified_ = false;
    std::unique_ptr<Tls> tls_;
};

} // namespace platform::net
