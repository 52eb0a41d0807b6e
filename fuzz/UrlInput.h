#pragma once

// One fuzz input as an address and as form values: a parsed address must have well-formed parts, and
// percent-encoding must keep only safe bytes and decode back to the input.
// Shared by the libFuzzer target and the replay test of the normal build.

#include "Check.h"
#include "platform/net/Url.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace url_fuzz {

inline int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes what percentEncode writes, checking that it wrote nothing else.
inline std::string decoded(std::string_view encoded) {
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(encoded[i]);
        if (c != '%') {
            FUZZ_CHECK(std::string_view("-_.!*'()").find(char(c)) != std::string_view::npos ||
                       (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
            out += char(c);
            continue;
        }
        FUZZ_CHECK(i + 2 < encoded.size() && hexValue(encoded[i + 1]) >= 0 && hexValue(encoded[i + 2]) >= 0);
        out += char(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2]));
        i += 2;
    }
    return out;
}

inline void readUrl(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto url = platform::net::parseUrl(text)) {
        FUZZ_CHECK(url->scheme == "http" || url->scheme == "https");
        FUZZ_CHECK(!url->host.empty() && url->host.find_first_of("/?#@") == std::string::npos);
        FUZZ_CHECK(url->port != 0 && (url->explicitPort || url->port == (url->scheme == "https" ? 443 : 80)));
        FUZZ_CHECK(!url->target.empty() && url->target[0] == '/' && url->target.find('#') == std::string::npos);
    }
    FUZZ_CHECK(decoded(platform::net::percentEncode(text)) == text);
    // The input cut in two as a name and a value.
    const std::size_t cut = size / 3;
    const std::string form = platform::net::encodeVariables({{std::string(text.substr(0, cut)), std::string(text.substr(cut))}});
    const auto equals = form.find('=');
    FUZZ_CHECK(equals != std::string::npos && form.find('&') == std::string::npos);
    FUZZ_CHECK(decoded(std::string_view(form).substr(0, equals)) == text.substr(0, cut));
    FUZZ_CHECK(decoded(std::string_view(form).substr(equals + 1)) == text.substr(cut));
}

} // namespace url_fuzz
