#pragma once

#include "Faults.h"
#include "Recorder.h"

#include <openssl/ssl.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fake {

// A public HTTPS port: it records each request's raw bytes, applies armed faults, and hands the request to a
// plain-HTTP backend on loopback, whose reply it relays. A front without a backend is "silent": it accepts TCP
// connections and never says a word (a handshake that never completes). Like a real server, a front resumes the
// TLS sessions it made (session ids and tickets), and counts the handshakes that did.
class TlsFront {
public:
    // `onlyVersion` (an OpenSSL version such as TLS1_VERSION) makes a front that speaks that protocol alone,
    // with whatever old cipher suites it needs: a server a client must refuse.
    TlsFront(std::string name, const std::string& certFile, const std::string& keyFile, int backendPort,
             Recorder& recorder, Faults& faults, int onlyVersion = 0);
    static std::unique_ptr<TlsFront> silent(std::string name, Recorder& recorder, Faults& faults);
    // A second port of the same server: its certificate, session cache, ticket keys and backend.
    static std::unique_ptr<TlsFront> twin(std::string name, const TlsFront& server);
    TlsFront(TlsFront&&) = delete;

    // Another certificate the front can be switched to (with its own sessions, as another server's).
    void addCertificate(const std::string& name, const std::string& certFile, const std::string& keyFile);
    // New connections get that certificate; an empty or unknown name gives the front's own. False when unknown.
    bool useCertificate(const std::string& name);

    int port() const { return port_; }
    int connections() const { return connections_.load(); }
    int resumptions() const { return resumptions_.load(); }
    const std::string& name() const { return name_; }
    void start();

private:
    TlsFront(std::string name, int backendPort, Recorder& recorder, Faults& faults);
    void listen();
    void serve(int fd);
    void handle(SSL* ssl, int fd);
    bool readRequest(SSL* ssl, RecordedRequest& request);
    std::string forward(const RecordedRequest& request) const;
    void reply(SSL* ssl, const std::string& response, const Json& fault, const std::string& action);

    std::string name_;
    int backendPort_;
    Recorder& recorder_;
    Faults& faults_;
    SSL_CTX* context_ = nullptr;
    // Other certificates by name; filled before the front starts, never changed after.
    std::vector<std::pair<std::string, SSL_CTX*>> alternatives_;
    std::atomic<SSL_CTX*> current_{nullptr};
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<int> resumptions_{0};
};

} // namespace fake
