#pragma once

#include "platform/net/Url.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::net {

// A request record: what to send and where. `data` is nothing, bytes or text (sent as they are), or variables
// (sent form-encoded).
struct UrlRequest {
    std::string url;
    std::string method = "GET";
    std::variant<std::monostate, std::string, UrlVariables> data{};
    std::optional<std::string> contentType{};
    std::vector<std::pair<std::string, std::string>> requestHeaders{};
    std::optional<std::string> userAgent{};
};

} // namespace platform::net
