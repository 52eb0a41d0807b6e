/*
 * Cuts URL text into scheme, host, port and target by slicing string views from front to back, and
 * encodes name and value pairs for form bodies. parseUrl answers nullopt for text it refuses,
 * while the encoders take any bytes.
 */
#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform::net {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: a negative char passed to std::tolower would be
    // undefined behaviour.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.!*'()").find(char(c)) != std::string_view::npos;
}

} // namespace

std::optional<Url> parseUrl(std::string_view text) {
    Url url;
    url.scheme = "http";
    if (const auto mark = text.find("://"); mark != std::string_view::npos) {
        url.scheme = lower(text.substr(0, mark));
        if (url.scheme != "http" && url.scheme != "https") return std::nullopt;
        text.remove_prefix(mark + 3);
    }
    // When no path, query or fragment follows, find_first_of gives npos; the min turns that into
    // the text's length, so the second substr yields an empty rest instead of throwing.
    const auto authorityEnd = std::min(text.find_first_of("/?#"), text.size());
    std::string_view authority = text.substr(0, authorityEnd);
    std::string_view rest = text.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view portText;
    // Brackets set off an IPv6 literal, whose own colons must not be taken for the port mark:
    // "[::1]:8443" gives host "::1" and port 8443.
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        url.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') return std::nullopt;
        if (!after.empty()) portText = after.substr(1);
        url.explicitPort = !after.empty();
    } else {
        const auto colon = authority.find(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            url.explicitPort = true;
        }
    }
    if (url.host.empty()) return std::nullopt;
    if (url.explicitPort) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        // from_chars stops at the first character that is no digit, so the end must be compared
        // too: "80a" fails there, "host:" fails on empty text, and 0 and 65536 fail the range.
        if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() || value == 0 ||
            value > 65535) {
            return std::nullopt;
        }
        url.port = std::uint16_t(value);
    } else {
        url.port = url.scheme == "https" ? 443 : 80;
    }
    rest = rest.substr(0, std::min(rest.find('#'), rest.size()));
    // A query straight after the host gets its slash here: "?a=1" becomes "/?a=1", and an empty
    // rest becomes "/".
    url.target = rest.empty() || rest.front() != '/' ? "/" + std::string(rest) : std::string(rest);
    return url;
}

std::string percentEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        if (keptAsIs(c)) {
            out += char(c);
        } else {
            out += '%';
            // High half first, then low: '/' is 0x2F and gives "%2F". A space becomes "%20", not
            // '+'.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string encodeVariables(const UrlVariables& variables) {
    std::string out;
    for (const auto& [name, value] : variables) {
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

} // namespace platform::net
