#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

// The parts of an absolute URL that an exchange needs.
struct Url {
    std::string scheme;   // lower case; "https" or "http"
    std::string host;
    std::uint16_t port = 0;
    bool explicitPort = false;
    std::string target;   // path and query, never empty; the fragment is dropped
};

// Optional scheme, host, optional ":" port, then path and query. No user info.
std::optional<Url> parseUrl(std::string_view text);

// Form and query encoding: ASCII letters, digits and - _ . ! * ' ( ) kept, every other byte as "%HH" (upper case).
std::string percentEncode(std::string_view text);

using UrlVariables = std::vector<std::pair<std::string, std::string>>;

// name=value pairs joined by "&", both sides encoded, in the given order.
std::string encodeVariables(const UrlVariables& variables);

} // namespace platform::net
