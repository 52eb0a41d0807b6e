#pragma once

#include "api/APIRequest2.h"

namespace api {

// The same request under its other name.
class APIRequest : public APIRequest2 {
public:
    static std::shared_ptr<APIRequest> create(std::string url, std::string httpMethod, Json data = nullptr,
                                              std::optional<std::string> formType = std::nullopt,
                                              std::optional<FileParts> files = std::nullopt, bool authorize = true) {
        auto request = std::shared_ptr<APIRequest>(new APIRequest());
        request->init(std::move(url), std::move(httpMethod), std::move(data), std::move(formType), std::move(files),
                      authorize);
        return request;
    }

protected:
    APIRequest() = default;
};

} // namespace api
