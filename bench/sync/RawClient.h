#pragma once

#include "platform/Json.h"
#include "platform/net/TlsSocket.h"

#include <cstdint>
#include <optional>
#include <string>

namespace bench_support {

// The web service spoken to plainly: one TLS connection per request, one request at a time, no queue, journal or
// retry. What it takes is the service's own transfer time. Failures throw. Each connection makes a full handshake,
// or, with resumption allowed, resumes the session of the one before as the transport does.
class RawClient {
public:
    using Resumption = platform::net::TlsSocket::Resumption;

    // `apiUrl` is "https://host:port/api/".
    RawClient(std::string apiUrl, std::string caFile, Resumption resumption = Resumption::Off);

    void signIn(const std::string& userName, const std::string& password);
    // The account's cloud folder of the drills root.
    std::int64_t drillsRootId();
    std::int64_t createFolder(const std::string& name, std::int64_t parentId);
    std::int64_t uploadDrill(std::int64_t folderId, const std::string& fileName, const std::string& xml,
                             const std::string& png);
    std::string downloadDrill(std::int64_t id);
    // "Folders", "Drills" and "Sessions" of a cloud folder.
    platform::Json folderContent(std::int64_t id);

private:
    // One exchange on a fresh connection; the reply body, or a throw unless the status is 200.
    std::string exchange(const std::string& method, const std::string& url,
                         const std::optional<std::string>& body = std::nullopt, const std::string& contentType = {});
    platform::Json data(const std::string& reply) const;

    std::string apiUrl_;
    std::string caFile_;
    Resumption resumption_;
    std::string token_;
};

} // namespace bench_support
