#pragma once

#include "api/APIRequest2.h"

#include <memory>
#include <optional>
#include <string>

namespace api {

using Id = std::optional<std::string>;

// One resource path of the web service (relative to API_URL) and whether its requests carry the access token.
// The verbs build the URL, make the request and start it: asynchronously on the main thread, blocking elsewhere.
class APIEntity2 {
public:
    explicit APIEntity2(std::string path, bool authorize = true) : entity(std::move(path)), _authorize(authorize) {}
    virtual ~APIEntity2() = default;

    // A request not yet started. An id segment "." or ".." gives a request that fails when sent.
    virtual std::shared_ptr<APIRequest2> prepareAPIRequest(const std::string& method, const Id& id = std::nullopt,
                                                           Json data = nullptr,
                                                           std::optional<std::string> formType = std::nullopt,
                                                           std::optional<FileParts> files = std::nullopt,
                                                           const Json& query = nullptr) const;
    // API_URL, the path with the id put in place of "{$ID}" or appended (each segment percent-encoded), a path
    // beginning with ".." resolved against API_URL's parent, then "?" and the encoded query. Throws
    // std::invalid_argument for an id segment "." or "..".
    std::string buildUrl(const Id& id, const Json& query) const;

    std::shared_ptr<APIRequest2> request(const std::string& method, const Id& id = std::nullopt, Json data = nullptr,
                                         std::optional<std::string> formType = std::nullopt,
                                         std::optional<FileParts> files = std::nullopt,
                                         const Json& query = nullptr) const;
    std::shared_ptr<APIRequest2> blockedRequest(const std::string& method, const Id& id = std::nullopt,
                                                Json data = nullptr, std::optional<std::string> formType = std::nullopt,
                                                std::optional<FileParts> files = std::nullopt,
                                                const Json& query = nullptr) const;

    std::shared_ptr<APIRequest2> get(const Id& id = std::nullopt, Json data = nullptr, const Json& query = nullptr) const;
    std::shared_ptr<APIRequest2> post(const Id& id = std::nullopt, Json data = nullptr,
                                      std::optional<std::string> formType = std::nullopt,
                                      std::optional<FileParts> files = std::nullopt, const Json& query = nullptr) const;
    std::shared_ptr<APIRequest2> put(const Id& id = std::nullopt, Json data = nullptr,
                                     std::optional<std::string> formType = std::nullopt,
                                     std::optional<FileParts> files = std::nullopt, const Json& query = nullptr) const;
    std::shared_ptr<APIRequest2> patch(const Id& id = std::nullopt, Json data = nullptr,
                                       std::optional<std::string> formType = std::nullopt,
                                       std::optional<FileParts> files = std::nullopt, const Json& query = nullptr) const;
    std::shared_ptr<APIRequest2> delete_(const Id& id = std::nullopt, Json data = nullptr,
                                         std::optional<std::string> formType = std::nullopt,
                                         const Json& query = nullptr) const;
    std::shared_ptr<APIRequest2> getBlocked(const Id& id = std::nullopt, Json data = nullptr,
                                            const Json& query = nullptr) const;
    std::shared_ptr<APIRequest2> postBlocked(const Id& id = std::nullopt, Json data = nullptr,
                                             std::optional<std::string> formType = std::nullopt,
                                             std::optional<FileParts> files = std::nullopt,
                                             const Json& query = nullptr) const;
    std::shared_ptr<APIRequest2> putBlocked(const Id& id = std::nullopt, Json data = nullptr,
                                            std::optional<std::string> formType = std::nullopt,
                                            std::optional<FileParts> files = std::nullopt,
                                            const Json& query = nullptr) const;
    std::shared_ptr<APIRequest2> patchBlocked(const Id& id = std::nullopt, Json data = nullptr,
                                              std::optional<std::string> formType = std::nullopt,
                                              std::optional<FileParts> files = std::nullopt,
                                              const Json& query = nullptr) const;
    std::shared_ptr<APIRequest2> deleteBlocked(const Id& id = std::nullopt, Json data = nullptr,
                                               std::optional<std::string> formType = std::nullopt,
                                               const Json& query = nullptr) const;

    const std::string entity;

protected:
    const bool _authorize;

private:
    // go() on the main thread, goBlocked() elsewhere.
    static std::shared_ptr<APIRequest2> startByThread(const std::shared_ptr<APIRequest2>& request);
};

} // namespace api
