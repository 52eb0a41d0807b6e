#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace testsupport {

// The fake web service (tools/fakeservice) for this test process: started on first use with certificates made
// for the run in a temporary folder, stopped when the process ends. Ports: "api", "pdf" (HTTPS with the test CA),
// "wronghost", "unknownca", "expired" (bad certificates), "tls10", "tls11" (only that old protocol, the test CA),
// "silent" (accepts, never answers TLS), "twin" (another port of the api server: its certificate, sessions and
// backend), "changing" (the api backend with the localhost certificate, switched by POST /certificate
// {"front": "changing", "certificate": "wronghost"} and back with "" or by reset). GET /resumptions counts each
// front's resumed handshakes, GET /connections its accepted connections.
// A child process the test starts can use the parent's service instead: with ATTACH_VARIABLE set to the parent's
// attachment(), it starts none and leaves resetting to its owner.
class FakeService {
public:
    static constexpr const char* ATTACH_VARIABLE = "VELLORA_FAKE_SERVICE";

    static FakeService& get();
    // What a child process needs to use this service (the value of ATTACH_VARIABLE).
    std::string attachment() const { return ports_.dump(); }

    const std::string& caFile() const { return caFile_; }
    std::uint16_t port(const std::string& front) const;
    std::string baseUrl(const std::string& front = "api") const;   // "https://localhost:<port>"
    std::string apiUrl() const { return baseUrl() + "/api/"; }

    // The recorded requests (all fronts when `front` is empty); bodies and raw bytes are decoded.
    nlohmann::ordered_json requests(const std::string& front = "api");
    void addFault(const nlohmann::json& spec);
    // Accounts, tokens, clock, faults and recorded requests back to the start.
    void reset();
    nlohmann::json addAccount(const std::string& userName, const std::string& password);
    // Any control call: method, path and JSON body; returns the JSON reply, throws on a failed call.
    nlohmann::ordered_json control(const std::string& method, const std::string& path,
                                   const nlohmann::json& body = nlohmann::json::object());

    static std::string decodeBase64(const std::string& text);

    ~FakeService();

private:
    FakeService();

    std::string folder_;
    std::string caFile_;
    nlohmann::json ports_;
    pid_t pid_ = -1;
};

} // namespace testsupport
