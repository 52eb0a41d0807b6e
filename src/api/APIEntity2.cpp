#include "api/APIEntity2.h"

#include "api/API.h"
#include "platform/net/Url.h"
#include "utils/ThreadsUtil.h"

#include <stdexcept>

namespace api {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

// Each segment of the id percent-encoded, the "/" between segments kept; "." and ".." refused, for they would
// steer the request to another path.
std::string encodeId(const std::string& id) {
    std::string out;
    bool first = true;
    for (const auto& segment : split(id, '/')) {
        if (segment == "." || segment == "..") {
            throw std::invalid_argument("Refused: an id may not hold the segment \"" + segment + "\"");
        }
        if (!first) out += '/';
        out += platform::net::percentEncode(segment);
        first = false;
    }
    return out;
}

std::string queryValue(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_object() || value.is_array()) return platform::writeJson(value);
    return platform::asString(value).value_or(std::string());
}

} // namespace

std::string APIEntity2::buildUrl(const Id& id, const Json& query) const {
    std::string base = API::get_API_URL();
    std::string path = entity;
    std::optional<std::string> appended = id;
    if (id && path.find("{$ID}") != std::string::npos) {
        const std::string encoded = encodeId(*id);
        for (auto at = path.find("{$ID}"); at != std::string::npos; at = path.find("{$ID}", at + encoded.size())) {
            path.replace(at, 5, encoded);
        }
        appended.reset();
    }
    const auto pieces = split(path, '/');
    if (pieces.size() >= 2 && pieces[0] == "..") {
        auto baseParts = split(base, '/');
        baseParts.resize(baseParts.size() >= 2 ? baseParts.size() - 2 : 0);
        base.clear();
        for (const auto& part : baseParts) base += part + "/";
        path = pieces[1];
    }
    std::string url = base + path;
    if (appended) url += "/" + encodeId(*appended);
    std::string pairs;
    if (query.is_object()) {
        for (const auto& [name, value] : query.items()) {
            if (!pairs.empty()) pairs += '&';
            pairs += platform::net::percentEncode(name) + "=" + platform::net::percentEncode(queryValue(value));
        }
    }
    return pairs.empty() ? url : url + "?" + pairs;
}

std::shared_ptr<APIRequest2> APIEntity2::prepareAPIRequest(const std::string& method, const Id& id, Json data,
                                                           std::optional<std::string> formType,
                                                           std::optional<FileParts> files, const Json& query) const {
    try {
        return APIRequest2::create(buildUrl(id, query), method, std::move(data), std::move(formType), std::move(files),
                                   _authorize);
    } catch (const std::invalid_argument& refusal) {
        return APIRequest2::refused(API::get_API_URL() + entity, method, refusal.what(), _authorize);
    }
}

std::shared_ptr<APIRequest2> APIEntity2::startByThread(const std::shared_ptr<APIRequest2>& request) {
    return utils::ThreadsUtil::get_isMainThread() ? request->go() : request->goBlocked();
}

std::shared_ptr<APIRequest2> APIEntity2::request(const std::string& method, const Id& id, Json data,
                                                 std::optional<std::string> formType, std::optional<FileParts> files,
                                                 const Json& query) const {
    return prepareAPIRequest(method, id, std::move(data), std::move(formType), std::move(files), query)->go();
}

std::shared_ptr<APIRequest2> APIEntity2::blockedRequest(const std::string& method, const Id& id, Json data,
                                                        std::optional<std::string> formType,
                                                        std::optional<FileParts> files, const Json& query) const {
    return prepareAPIRequest(method, id, std::move(data), std::move(formType), std::move(files), query)->goBlocked();
}

std::shared_ptr<APIRequest2> APIEntity2::get(const Id& id, Json data, const Json& query) const {
    return startByThread(prepareAPIRequest("GET", id, std::move(data), std::nullopt, std::nullopt, query));
}

std::shared_ptr<APIRequest2> APIEntity2::post(const Id& id, Json data, std::optional<std::string> formType,
                                              std::optional<FileParts> files, const Json& query) const {
    return startByThread(prepareAPIRequest("POST", id, std::move(data), std::move(formType), std::move(files), query));
}

std::shared_ptr<APIRequest2> APIEntity2::put(const Id& id, Json data, std::optional<std::string> formType,
                                             std::optional<FileParts> files, const Json& query) const {
    return startByThread(prepareAPIRequest("PUT", id, std::move(data), std::move(formType), std::move(files), query));
}

std::shared_ptr<APIRequest2> APIEntity2::patch(const Id& id, Json data, std::optional<std::string> formType,
                                               std::optional<FileParts> files, const Json& query) const {
    return startByThread(prepareAPIRequest("PATCH", id, std::move(data), std::move(formType), std::move(files), query));
}

std::shared_ptr<APIRequest2> APIEntity2::delete_(const Id& id, Json data, std::optional<std::string> formType,
                                                 const Json& query) const {
    return startByThread(prepareAPIRequest("DELETE", id, std::move(data), std::move(formType), std::nullopt, query));
}

std::shared_ptr<APIRequest2> APIEntity2::getBlocked(const Id& id, Json data, const Json& query) const {
    return blockedRequest("GET", id, std::move(data), std::nullopt, std::nullopt, query);
}

std::shared_ptr<APIRequest2> APIEntity2::postBlocked(const Id& id, Json data, std::optional<std::string> formType,
                                                     std::optional<FileParts> files, const Json& query) const {
    return blockedRequest("POST", id, std::move(data), std::move(formType), std::move(files), query);
}

std::shared_ptr<APIRequest2> APIEntity2::putBlocked(const Id& id, Json data, std::optional<std::string> formType,
                                                    std::optional<FileParts> files, const Json& query) const {
    return blockedRequest("PUT", id, std::move(data), std::move(formType), std::move(files), query);
}

std::shared_ptr<APIRequest2> APIEntity2::patchBlocked(const Id& id, Json data, std::optional<std::string> formType,
                                                      std::optional<FileParts> files, const Json& query) const {
    return blockedRequest("PATCH", id, std::move(data), std::move(formType), std::move(files), query);
}

std::shared_ptr<APIRequest2> APIEntity2::deleteBlocked(const Id& id, Json data, std::optional<std::string> formType,
                                                       const Json& query) const {
    return blockedRequest("DELETE", id, std::move(data), std::move(formType), std::nullopt, query);
}

} // namespace api
