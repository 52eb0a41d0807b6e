#include "TlsFront.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <strings.h>
#include <stdexcept>
#include <thread>

namespace fake {
namespace {

constexpr std::size_t kHeadLimit = 1 << 20;
constexpr std::size_t kBodyLimit = std::size_t(300) << 20;

int listenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        throw std::runtime_error(std::string("cannot listen: ") + std::strerror(errno));
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

bool writeAll(SSL* ssl, std::string_view bytes) {
    while (!bytes.empty()) {
        const int n = SSL_write(ssl, bytes.data(), int(bytes.size()));
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Waits until the peer closes the connection (or a minute passes), reading and dropping whatever it sends.
void holdUntilPeerCloses(int fd, SSL* ssl) {
    char sink[4096];
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        const ssize_t n = ssl ? SSL_read(ssl, sink, sizeof sink) : ::recv(fd, sink, sizeof sink, 0);
        if (n <= 0) return;
    }
}

std::string reasonFor(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// A reply made up from a "reply" fault: status, content type, body and framing.
std::string cannedReply(const Json& spec) {
    const int status = spec.value("status", 200);
    const std::string body = spec.value("body", std::string());
    const std::string framing = spec.value("framing", std::string("length"));
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reasonFor(status) + "\r\n";
    if (spec.contains("contentType")) out += "Content-Type: " + spec["contentType"].get<std::string>() + "\r\n";
    out += "Connection: close\r\n";
    if (framing == "chunked") {
        out += "Transfer-Encoding: chunked\r\n\r\n";
        const std::size_t piece = spec.value("chunk", 5);
        char size[32];
        for (std::size_t at = 0; at < body.size(); at += piece) {
            const std::string part = body.substr(at, piece);
            std::snprintf(size, sizeof size, "%zx\r\n", part.size());
            out += size + part + "\r\n";
        }
        return out + "0\r\n\r\n";
    }
    if (framing == "length") out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

SSL_CTX* serverContext(const std::string& certFile, const std::string& keyFile, int onlyVersion) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (onlyVersion != 0) {
        SSL_CTX_set_security_level(context, 0);
        SSL_CTX_set_cipher_list(context, "DEFAULT@SECLEVEL=0");
        SSL_CTX_set_min_proto_version(context, onlyVersion);
        SSL_CTX_set_max_proto_version(context, onlyVersion);
    } else {
        SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    }
    if (SSL_CTX_use_certificate_chain_file(context, certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        throw std::runtime_error("cannot load " + certFile);
    }
    // Sessions are kept by id and handed out as tickets, as servers do by default.
    SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_SERVER);
    static const unsigned char kSessionContext[] = "vellora-fake";
    SSL_CTX_set_session_id_context(context, kSessionContext, sizeof kSessionContext - 1);
    return context;
}

} // namespace

TlsFront::TlsFront(std::string name, int backendPort, Recorder& recorder, Faults& faults)
    : name_(std::move(name)), backendPort_(backendPort), recorder_(recorder), faults_(faults) {
    listenFd_ = listenOnLoopback(port_);
}

TlsFront::TlsFront(std::string name, const std::string& certFile, const std::string& keyFile, int backendPort,
                   Recorder& recorder, Faults& faults, int onlyVersion)
    : TlsFront(std::move(name), backendPort, recorder, faults) {
    context_ = serverContext(certFile, keyFile, onlyVersion);
    current_ = context_;
}

std::unique_ptr<TlsFront> TlsFront::silent(std::string name, Recorder& recorder, Faults& faults) {
    return std::unique_ptr<TlsFront>(new TlsFront(std::move(name), 0, recorder, faults));
}

std::unique_ptr<TlsFront> TlsFront::twin(std::string name, const TlsFront& server) {
    std::unique_ptr<TlsFront> front(new TlsFront(std::move(name), server.backendPort_, server.recorder_, server.faults_));
    front->context_ = server.context_;
    front->current_ = server.context_;
    return front;
}

void TlsFront::addCertificate(const std::string& name, const std::string& certFile, const std::string& keyFile) {
    alternatives_.emplace_back(name, serverContext(certFile, keyFile, 0));
}

bool TlsFront::useCertificate(const std::string& name) {
    for (const auto& [known, context] : alternatives_) {
        if (known == name) {
            current_ = context;
            return true;
        }
    }
    current_ = context_;
    return name.empty();
}

void TlsFront::start() {
    std::thread([this] { listen(); }).detach();
}

void TlsFront::listen() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++connections_;
        std::thread([this, fd] { serve(fd); }).detach();
    }
}

void TlsFront::serve(int fd) {
    SSL_CTX* context = current_.load();
    if (context == nullptr) {
        holdUntilPeerCloses(fd, nullptr);
        ::close(fd);
        return;
    }
    timeval timeout{60, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
        if (SSL_session_reused(ssl)) ++resumptions_;
        handle(ssl, fd);
    }
    SSL_free(ssl);
    ::close(fd);
}

bool TlsFront::readRequest(SSL* ssl, RecordedRequest& request) {
    std::string& raw = request.raw;
    char buffer[16384];
    std::size_t headEnd;
    while ((headEnd = raw.find("\r\n\r\n")) == std::string::npos) {
        if (raw.size() > kHeadLimit) return false;
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) return false;
        raw.append(buffer, std::size_t(n));
    }
    if (!parseHead(raw.substr(0, headEnd), request)) return false;
    const std::string lengthText = request.header("Content-Length");
    const std::size_t length = lengthText.empty() ? 0 : std::stoull(lengthText);
    if (length > kBodyLimit || !request.header("Transfer-Encoding").empty()) return false;
    while (raw.size() < headEnd + 4 + length) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) return false;
        raw.append(buffer, std::size_t(n));
    }
    request.body = raw.substr(headEnd + 4, length);
    raw.resize(headEnd + 4 + length);
    return true;
}

void TlsFront::handle(SSL* ssl, int fd) {
    RecordedRequest request;
    request.front = name_;
    bool readable = false;
    try {
        readable = readRequest(ssl, request);
    } catch (const std::exception&) {
    }
    if (!readable) {
        writeAll(ssl, cannedReply({{"status", 400}, {"body", "bad request"}}));
        SSL_shutdown(ssl);
        return;
    }
    request.index = recorder_.add(request);
    const auto fault = faults_.take(request);
    const std::string action = fault ? fault->action : std::string();
    const Json spec = fault ? fault->spec : Json::object();
    if (action == "dropBeforeStatus") return;
    if (action == "reset") {
        const linger abort{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        return;
    }
    if (action == "stall") {
        holdUntilPeerCloses(fd, ssl);
        return;
    }
    // "ms" delays any action but the trickle, whose pauses it sets.
    if (action != "trickle" && spec.contains("ms")) std::this_thread::sleep_for(std::chrono::milliseconds(spec["ms"].get<int>()));
    const bool holdAfter = action == "hold" && spec.value("after", false);
    if (action == "hold" && !holdAfter) faults_.hold(spec.value("name", std::string()));
    std::string response;
    if (action == "reply") {
        if (spec.value("served", false)) forward(request);
        response = cannedReply(spec);
    } else if (action == "raw") {
        response = spec.value("bytes", std::string());
    } else {
        response = forward(request);
    }
    if (holdAfter) faults_.hold(spec.value("name", std::string()));
    // A request held after the service handled it may then lose its answer ("then": another reply action).
    reply(ssl, response, spec, holdAfter ? spec.value("then", action) : action);
}

void TlsFront::reply(SSL* ssl, const std::string& response, const Json& spec, const std::string& action) {
    if (action == "dropAfterStatus") {
        writeAll(ssl, response.substr(0, response.find("\r\n") + 2));
    } else if (action == "truncate") {
        const auto headEnd = response.find("\r\n\r\n");
        const std::size_t bodySize = response.size() - (headEnd + 4);
        writeAll(ssl, response.substr(0, headEnd + 4 + bodySize / 2));
    } else if (action == "trickle") {
        const std::size_t piece = spec.value("chunk", 64);
        const int pause = spec.value("ms", 5);
        for (std::size_t at = 0; at < response.size(); at += piece) {
            if (!writeAll(ssl, std::string_view(response).substr(at, piece))) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        }
    } else {
        writeAll(ssl, response);
    }
    // Without the close alert the connection ends with a bare TCP close, as when it is cut on the way.
    if (spec.value("closeNotify", true)) SSL_shutdown(ssl);
}

std::string TlsFront::forward(const RecordedRequest& request) const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(backendPort_));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return cannedReply({{"status", 502}, {"body", "backend unreachable"}});
    }
    std::string out = request.requestLine + "\r\n";
    for (const auto& [name, value] : request.headers) {
        if (strcasecmp(name.c_str(), "Connection") == 0 || strncasecmp(name.c_str(), "X-Fake-", 7) == 0) continue;
        out += name + ": " + value + "\r\n";
    }
    out += "Connection: close\r\nX-Fake-Index: " + std::to_string(request.index) + "\r\n\r\n" + request.body;
    std::string_view rest(out);
    while (!rest.empty()) {
        const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        rest.remove_prefix(std::size_t(n));
    }
    std::string response;
    char buffer[16384];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) response.append(buffer, std::size_t(n));
    ::close(fd);
    return response;
}

} // namespace fake
