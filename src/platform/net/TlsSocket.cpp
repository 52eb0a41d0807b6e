/*
 * Runs a TLS client connection of version 1.2 or later with mbedTLS on a non-blocking TCP socket.
 * connect() opens the TCP connection and completes the handshake, and only then do writeAll() and
 * read() work. Whenever an operation cannot proceed, it waits in waitFor(), which polls the socket
 * together with an eventfd, so that shutdown() from another thread can end the wait. Parsed CA
 * bundles and resumable sessions are kept for the whole process, shared by its sockets and guarded
 * by mutexes. Failures are thrown as NetError or a class derived from it.
 */
#include "platform/net/TlsSocket.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/error.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {
namespace {

// The parsed certificates of one CA bundle file; read-only once made.
struct TrustAnchors {
    // The constructor and destructor pair mbedTLS's init and free; a copy would free the same
    // certificates twice, hence the deleted copying.
    TrustAnchors() { mbedtls_x509_crt_init(&chain); }
    ~TrustAnchors() { mbedtls_x509_crt_free(&chain); }
    TrustAnchors(const TrustAnchors&) = delete;
    TrustAnchors& operator=(const TrustAnchors&) = delete;

    mbedtls_x509_crt chain;
    // Filled in instead of throwing, so the cache can hold the result; handshake() raises it as a
    // NetError.
    std::string error;
};

// The first caller for a path parses the file while holding the lock, so others wait rather than
// parse it again. The result of that parse, good or bad, is what later callers for the path
// receive.
std::shared_ptr<TrustAnchors> trustAnchorsFor(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<TrustAnchors>> cache;
    std::lock_guard lock(mutex);
    auto& entry = cache[path];
    if (!entry) {
        entry = std::make_shared<TrustAnchors>();
        // A bundle with a few unreadable entries still serves; one with none does not.
        if (mbedtls_x509_crt_parse_file(&entry->chain, path.c_str()) < 0 || entry->chain.raw.p == nullptr) {
            // mbedTLS returns a positive count of the certificates it had to skip, so only a
            // negative result or an empty chain ends up here.
            entry->error = "Could not read the CA bundle " + path;
        }
    }
    return entry;
}

std::string describe(int code) {
    char text[200];
    mbedtls_strerror(code, text, sizeof text);
    return text;
}

// The TLS sessions of verified handshakes, one per CA bundle, host and port: the session of the last handshake
// there. A later connection to the same place offers it; the server decides whether to resume it.
class SavedSessions {
public:
    using Key = std::tuple<std::string, std::string, std::uint16_t>;

    static SavedSessions& get() {
        static SavedSessions sessions;
        return sessions;
    }

    // Hands the saved session to the handshake about to start; its master secret tells a resumed handshake from
    // a full one afterwards. False when there is none.
    bool offer(const Key& key, mbedtls_ssl_context& ssl, std::array<unsigned char, 48>& master) {
        std::lock_guard lock(mutex_);
        const auto it = sessions_.find(key);
        // mbedTLS copies the session into the context, so a later keep() or drop() by another
        // socket does not disturb this handshake.
        if (it == sessions_.end() || mbedtls_ssl_set_session(&ssl, &it->second->session) != 0) return false;
        std::memcpy(master.data(), it->second->session.master, master.size());
        return true;
    }

    // Keeps the session of a finished handshake, which must have verified the server.
    void keep(const Key& key, const mbedtls_ssl_context& ssl) {
        auto saved = std::make_unique<Session>();
        // drop() takes the mutex itself, so it must be called before the lock below: locking a
        // std::mutex twice from one thread is undefined. Dropping also removes an older session
        // saved under the key.
        if (mbedtls_ssl_get_session(&ssl, &saved->session) != 0) return drop(key);
        // Neither a session id nor a ticket: nothing a server could resume.
        if (saved->session.id_len == 0 && saved->session.ticket_len == 0) return drop(key);
        std::lock_guard lock(mutex_);
        sessions_[key] = std::move(saved);
    }

    void drop(const Key& key) {
        std::lock_guard lock(mutex_);
        sessions_.erase(key);
    }

private:
    struct Session {
        Session() { mbedtls_ssl_session_init(&session); }
        ~Session() { mbedtls_ssl_session_free(&session); }
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        mbedtls_ssl_session session;
    };

    std::mutex mutex_;
    std::map<Key, std::unique_ptr<Session>> sessions_;
};

// mbedTLS calls this with the address of fd_ as context. MSG_NOSIGNAL turns a write to a closed
// connection into an error; without it, SIGPIPE would by default end the process.
int sendToSocket(void* context, const unsigned char* data, size_t size) {
    const int fd = *static_cast<int*>(context);
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n >= 0) return int(n);
    // Not a failure: mbedTLS passes the code up, and the calling loop waits in waitFor() and tries
    // again.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return MBEDTLS_ERR_SSL_WANT_WRITE;
    return MBEDTLS_ERR_NET_CONN_RESET;
}

// A result of 0 means the peer closed the TCP connection, and mbedTLS treats it as the end of the
// stream.
int receiveFromSocket(void* context, unsigned char* data, size_t size) {
    const int fd = *static_cast<int*>(context);
    const ssize_t n = ::recv(fd, data, size, 0);
    if (n >= 0) return int(n);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return MBEDTLS_ERR_SSL_WANT_READ;
    return MBEDTLS_ERR_NET_CONN_RESET;
}

} // namespace

// The parts point at one another: ssl at config, config at the random generator and the CA chain,
// the generator at the entropy source. They therefore must not move or be copied, and are freed
// with the user before what it uses.
struct TlsSocket::Tls {
    Tls() {
        mbedtls_entropy_init(&entropy);
        mbedtls_ctr_drbg_init(&random);
        mbedtls_ssl_config_init(&config);
        mbedtls_ssl_init(&ssl);
    }
    ~Tls() {
        mbedtls_ssl_free(&ssl);
        mbedtls_ssl_config_free(&config);
        mbedtls_ctr_drbg_free(&random);
        mbedtls_entropy_free(&entropy);
    }
    Tls(const Tls&) = delete;
    Tls& operator=(const Tls&) = delete;

    // Shares ownership because config holds only a bare pointer to the chain.
    std::shared_ptr<TrustAnchors> anchors;
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context random;
    mbedtls_ssl_config config;
    mbedtls_ssl_context ssl;
    // Set once the handshake has succeeded; writeAll() and read() refuse to run before that, and
    // close() sends no TLS alert.
    bool established = false;
};

// A failed eventfd leaves -1 here and is reported by connect(), not by the constructor.
TlsSocket::TlsSocket(std::string caBundlePath, int timeoutMs, Resumption resumption)
    : caBundlePath_(std::move(caBundlePath)), timeoutMs_(timeoutMs), resumption_(resumption),
      wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

// No other thread may still be in shutdown() at this point, since that writes to the wake
// descriptor.
TlsSocket::~TlsSocket() {
    close();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void TlsSocket::setTimeoutMs(int ms) { timeoutMs_ = ms; }

bool TlsSocket::isShutDown() const { return shutDown_.load(std::memory_order_acquire); }

void TlsSocket::shutdown() {
    // The flag is set before the wake-up, so a thread woken by the descriptor finds it set.
    shutDown_.store(true, std::memory_order_release);
    // Only the wake descriptor is touched here: the owner may be closing the socket right now.
    const std::uint64_t one = 1;
    // The counter is never read back, so the descriptor stays readable and each later waitFor()
    // ends at once too.
    [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
}

// Returns when poll reports anything for the socket, errors and hang-ups included; the caller then
// repeats its operation and learns the actual result. The timeout covers one wait, not the whole
// transfer.
void TlsSocket::waitFor(short events) {
    pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
    for (;;) {
        if (isShutDown()) throw NetError("Socket shut down");
        const int ready = ::poll(fds, 2, timeoutMs_);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) throw NetError(std::string("poll: ") + std::strerror(errno));
        // Tested ahead of the timeout and of socket readiness, so a shutdown wins even when data
        // is ready.
        if (fds[1].revents != 0 || isShutDown()) throw NetError("Socket shut down");
        if (ready == 0) throw NetError("Timed out after " + std::to_string(timeoutMs_) + " ms");
        return;
    }
}

void TlsSocket::connect(const std::string& host, std::uint16_t port) {
    if (fd_ >= 0) throw NetError("Socket already connected");
    // poll ignores negative descriptors, so without this check shutdown() could not interrupt a
    // wait.
    if (wakeFd_ < 0) throw NetError("No wake descriptor for the socket");
    connectTcp(host, port);
    // If this throws, fd_ stays open, and close() is needed before another connect().
    handshake(host, port);
}

void TlsSocket::connectTcp(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr) {
        throw NetError("Host not found: " + host);
    }
    // Frees the list on each way out, including an exception from waitFor().
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    int lastError = ECONNREFUSED;
    // Addresses are tried in the resolver's order until one connects; lastError keeps the reason
    // of the latest failure for the message.
    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        fd_ = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd_ < 0) {
            lastError = errno;
            continue;
        }
        if (::connect(fd_, a->ai_addr, a->ai_addrlen) == 0) break;
        if (errno == EINPROGRESS) {
            waitFor(POLLOUT);
            // Being writable only means that the attempt has ended. SO_ERROR tells how: 0 is a
            // connection, while ECONNREFUSED, for instance, moves on to the next address.
            socklen_t length = sizeof lastError;
            if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &lastError, &length) == 0 && lastError == 0) break;
        } else {
            lastError = errno;
        }
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        throw NetError("Could not connect to " + host + ":" + std::to_string(port) + ": " + std::strerror(lastError));
    }
    // Sends small records at once instead of holding them back until earlier data is acknowledged.
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

namespace {

// The server answered the hello with the fatal alert protocol_version: it speaks none of the versions offered
// (a server of TLS 1.3 only, say). That is what the server is, so no further attempt can fare better.
bool refusedOurVersions(const mbedtls_ssl_context& ssl, int rc) {
    // The return code says only that some fatal alert came, so the alert is read from the record
    // itself: byte 0 is its level, byte 1 its description.
    return rc == MBEDTLS_ERR_SSL_FATAL_ALERT_MESSAGE && ssl.in_msgtype == MBEDTLS_SSL_MSG_ALERT && ssl.in_msg &&
           ssl.in_msg[0] == MBEDTLS_SSL_ALERT_LEVEL_FATAL && ssl.in_msg[1] == MBEDTLS_SSL_ALERT_MSG_PROTOCOL_VERSION;
}

} // namespace

void TlsSocket::handshake(const std::string& host, std::uint16_t port) {
    tls_ = std::make_unique<Tls>();
    tls_->anchors = trustAnchorsFor(caBundlePath_);
    if (!tls_->anchors->error.empty()) throw NetError(tls_->anchors->error);
    auto& t = *tls_;
    int rc = mbedtls_ctr_drbg_seed(&t.random, mbedtls_entropy_func, &t.entropy, nullptr, 0);
    if (rc == 0) {
        // Must come before the settings below, which would otherwise be overwritten by the
        // defaults.
        rc = mbedtls_ssl_config_defaults(&t.config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                         MBEDTLS_SSL_PRESET_DEFAULT);
    }
    if (rc != 0) throw NetError("TLS set-up failed: " + describe(rc));
    // Version 3.3 is how TLS 1.2 is numbered in the protocol.
    mbedtls_ssl_conf_min_version(&t.config, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_3);
    mbedtls_ssl_conf_authmode(&t.config, MBEDTLS_SSL_VERIFY_REQUIRED);
    mbedtls_ssl_conf_ca_chain(&t.config, &t.anchors->chain, nullptr);
    mbedtls_ssl_conf_rng(&t.config, mbedtls_ctr_drbg_random, &t.random);
    rc = mbedtls_ssl_setup(&t.ssl, &t.config);
    // Used both for the server name sent in the hello and for the name the certificate must match.
    if (rc == 0) rc = mbedtls_ssl_set_hostname(&t.ssl, host.c_str());
    if (rc != 0) throw NetError("TLS set-up failed: " + describe(rc));
    // The callbacks get the address of fd_, not its value, so this object must stay in place while
    // the context is in use.
    mbedtls_ssl_set_bio(&t.ssl, &fd_, sendToSocket, receiveFromSocket, nullptr);
    const bool resuming = resumption_ == Resumption::Allowed;
    // The bundle path is part of the key, so a session verified against one bundle is not offered
    // under another.
    const SavedSessions::Key key{caBundlePath_, host, port};
    std::array<unsigned char, 48> offeredMaster{};
    const bool offered = resuming && SavedSessions::get().offer(key, t.ssl, offeredMaster);
    try {
        runHandshake();
    } catch (...) {
        // Whatever failed, the next handshake there starts afresh and verifies the server again.
        if (resuming) SavedSessions::get().drop(key);
        throw;
    }
    // A resumed session keeps its master secret; a full handshake makes a new one.
    const mbedtls_ssl_session* session = mbedtls_ssl_get_session_pointer(&t.ssl);
    resumedSession_ = offered && session &&
                      std::memcmp(session->master, offeredMaster.data(), offeredMaster.size()) == 0;
    if (resuming) {
        // A result of 0 means that no verification problem was flagged; only such a session may
        // spare a later handshake the certificate check.
        if (mbedtls_ssl_get_verify_result(&t.ssl) == 0) SavedSessions::get().keep(key, t.ssl);
        else SavedSessions::get().drop(key);
    }
    t.established = true;
}

void TlsSocket::runHandshake() {
    auto& t = *tls_;
    for (;;) {
        // Continues from the step where the last call stopped, so calling it again after a wait is
        // enough.
        const int rc = mbedtls_ssl_handshake(&t.ssl);
        if (rc == 0) break;
        if (rc == MBEDTLS_ERR_SSL_WANT_READ) {
            waitFor(POLLIN);
        } else if (rc == MBEDTLS_ERR_SSL_WANT_WRITE) {
            waitFor(POLLOUT);
        } else {
            const std::uint32_t flags = mbedtls_ssl_get_verify_result(&t.ssl);
            // The flags are examined before the return code because they name the certificate
            // problem. All bits set means that no verification result exists, as when the
            // connection broke before the certificate came.
            if (flags != 0 && flags != std::uint32_t(-1)) {
                char info[512];
                mbedtls_x509_crt_verify_info(info, sizeof info, "", flags);
                std::string text(info);
                while (!text.empty() && text.back() == '\n') text.pop_back();
                throw CertificateError("Certificate verification failed: " + text);
            }
            // Here the server chose a version below the minimum; the next case is a server that
            // answered with an alert instead.
            if (rc == MBEDTLS_ERR_SSL_BAD_HS_PROTOCOL_VERSION) {
                throw ProtocolVersionError("TLS handshake failed: the server offers no TLS version from 1.2 up");
            }
            if (refusedOurVersions(t.ssl, rc)) {
                throw ProtocolVersionError("TLS handshake failed: the server accepts no TLS version this client offers");
            }
            // A plain NetError, unlike the final ones above, so HttpClient::perform() reports it
            // as retryable.
            throw NetError("TLS handshake failed: " + describe(rc));
        }
    }
}

// `written` is both the starting offset and the progress, kept current so that it stays right when
// this throws. With records of 16384 bytes, 40000 bytes advance it to 16384, 32768 and 40000.
void TlsSocket::writeAll(std::string_view bytes, std::size_t& written) {
    if (!tls_ || !tls_->established) throw NetError("Socket not connected");
    while (written < bytes.size()) {
        if (isShutDown()) throw NetError("Socket shut down");
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data()) + written;
        // After a wait mbedTLS must be called again with the same data and length, which holds
        // because `written` moves only on success.
        const int rc = mbedtls_ssl_write(&tls_->ssl, data, bytes.size() - written);
        if (rc > 0) {
            written += std::size_t(rc);
        } else if (rc == MBEDTLS_ERR_SSL_WANT_WRITE) {
            waitFor(POLLOUT);
        } else if (rc == MBEDTLS_ERR_SSL_WANT_READ) {
            waitFor(POLLIN);
        } else {
            throw NetError(rc == MBEDTLS_ERR_NET_CONN_RESET ? "Connection reset by peer" : "Send failed: " + describe(rc));
        }
    }
}

// Returns as soon as some bytes are there, often fewer than `size`; 0 means the end of the stream.
std::size_t TlsSocket::read(char* buffer, std::size_t size) {
    if (!tls_ || !tls_->established) throw NetError("Socket not connected");
    for (;;) {
        if (isShutDown()) throw NetError("Socket shut down");
        const int rc = mbedtls_ssl_read(&tls_->ssl, reinterpret_cast<unsigned char*>(buffer), size);
        if (rc > 0) return std::size_t(rc);
        if (rc == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY) {
            // Records that the peer announced the end, which is how a reply without a stated
            // length is known to be complete.
            closeNotified_ = true;
            return 0;
        }
        // The TCP stream ended without that alert, so closeNotified_ is left alone and the caller
        // can tell the difference.
        if (rc == 0 || rc == MBEDTLS_ERR_SSL_CONN_EOF) return 0;
        if (rc == MBEDTLS_ERR_SSL_WANT_READ) {
            waitFor(POLLIN);
        } else if (rc == MBEDTLS_ERR_SSL_WANT_WRITE) {
            waitFor(POLLOUT);
        } else {
            throw NetError(rc == MBEDTLS_ERR_NET_CONN_RESET ? "Connection reset by peer" : "Receive failed: " + describe(rc));
        }
    }
}

void TlsSocket::close() {
    if (fd_ < 0) return;
    // Has to go out before the TCP connection is shut down. It is tried once without waiting, and
    // its result is ignored, so closing does not hang on a slow peer.
    if (tls_ && tls_->established && !isShutDown()) mbedtls_ssl_close_notify(&tls_->ssl);
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    // Makes a second close() do nothing and lets connect() be called again.
    fd_ = -1;
}

} // namespace platform::net
