/*
 * Speaks to the web service with blocking requests, each built from scratch by one shared exchange
 * routine. Signing in stores a token that later exchanges send along, so it comes before the calls
 * that need an account. Most replies then pass through an envelope check that yields their
 * payload, while the token grant and a drill's XML are read as they arrive. Transport failures and
 * refusals both surface as exceptions.
 */
#include "sync/RawClient.h"

#include "api/RequestBody.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"

#include <stdexcept>

namespace bench_support {

using platform::Json;

namespace {

constexpr int kTimeoutMs = 30000;
// Separates the parts of an upload. The header and the body must use this same text, and it must
// not occur inside a part.
constexpr const char* kBoundary = "---------------------------0123456789abcdef0123456789abcdef";

std::string hostRoot(const std::string& apiUrl) {
    const auto at = apiUrl.find("/api/");
    return at == std::string::npos ? apiUrl : apiUrl.substr(0, at);
}

} // namespace

RawClient::RawClient(std::string apiUrl, std::string caFile, Resumption resumption)
    : apiUrl_(std::move(apiUrl)), caFile_(std::move(caFile)), resumption_(resumption) {}

std::string RawClient::exchange(const std::string& method, const std::string& url,
                                const std::optional<std::string>& body, const std::string& contentType) {
    platform::net::HttpClient client(url);
    if (!token_.empty()) client.setHeader("Authorization", "Bearer " + token_);
    if (!contentType.empty()) client.setHeader("Content-Type", contentType);
    std::string error;
    client.onError([&error](const std::string& text) { error = text; });
    // Client and socket live for this one call, so no connection is reused; only `resumption_`
    // decides whether a TLS session may be.
    platform::net::TlsSocket socket(caFile_, kTimeoutMs, resumption_);
    std::string reply;
    const auto outcome = client.perform(socket, method, body, reply);
    socket.close();
    if (outcome.status != 200) throw std::runtime_error(method + " " + url + " failed: " + error + " " + reply);
    return reply;
}

// Status 200 alone does not mean success: the envelope's "Success" must be true as well. A missing
// "Data" gives null, on which a caller's `.at("Id")` throws.
Json RawClient::data(const std::string& reply) const {
    const Json parsed = platform::parseJson(reply);
    if (!parsed.is_object() || parsed.value("Success", false) != true) throw std::runtime_error("refused: " + reply);
    return parsed.value("Data", Json());
}

void RawClient::signIn(const std::string& userName, const std::string& password) {
    // Drops an earlier token first, so that the grant request carries no Authorization header.
    token_.clear();
    const std::string form = platform::net::encodeVariables(
        {{"grant_type", "password"}, {"userName", userName}, {"password", password}});
    const Json reply = platform::parseJson(exchange("POST", hostRoot(apiUrl_) + "/Token", form,
                                                    "application/x-www-form-urlencoded"));
    token_ = reply.at("access_token").get<std::string>();
}

std::int64_t RawClient::drillsRootId() {
    const Json folders = data(exchange("GET", apiUrl_ + "fs/GetAllFolders"));
    std::optional<std::int64_t> top;
    for (const auto& f : folders)
        if (f["ParentFolderId"].is_null()) top = f["Id"].get<std::int64_t>();
    // Needs its own pass, because the listing may name a child before its parent. Matching the
    // parent too keeps a deeper folder called "Drills" from being taken for the root.
    for (const auto& f : folders)
        if (top && f["ParentFolderId"] == *top && f["FolderName"] == "Drills") return f["Id"].get<std::int64_t>();
    throw std::runtime_error("the account has no drills folder");
}

std::int64_t RawClient::createFolder(const std::string& name, std::int64_t parentId) {
    const Json body{{"Name", name}, {"ParentFolderId", parentId}};
    return data(exchange("POST", apiUrl_ + "fs", platform::writeJson(body), "application/json")).at("Id");
}

std::int64_t RawClient::uploadDrill(std::int64_t folderId, const std::string& fileName, const std::string& xml,
                                    const std::string& png) {
    const api::FileParts parts{
        std::make_shared<api::APIFileUploadBase>("drillxml", fileName, "application/octet-stream", xml),
        std::make_shared<api::APIFileUploadBase>("image", fileName + ".png", "image/png", png)};
    // The text and its picture travel in one request, so a drill costs one connection.
    const std::string body = api::multipartBody(parts, Json(), kBoundary);
    const std::string url = apiUrl_ + "drills?folderId=" + std::to_string(folderId);
    return data(exchange("POST", url, body, std::string("multipart/form-data; boundary=") + kBoundary)).at("Id");
}

// The body is the drill itself, without the envelope, so it skips `data`.
std::string RawClient::downloadDrill(std::int64_t id) {
    return exchange("GET", apiUrl_ + "drills/" + std::to_string(id) + "/getXml");
}

Json RawClient::folderContent(std::int64_t id) { return data(exchange("GET", apiUrl_ + "fs/" + std::to_string(id))); }

} // namespace bench_support
