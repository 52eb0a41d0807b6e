#pragma once

// One fuzz input as an HTTP/1.1 reply read from an in-memory stream. The first byte picks the request method, the
// size of each read (so that lines and chunks cross buffer ends) and the body cap; the rest is the reply.
// Shared by the libFuzzer target and the replay test of the normal build.

#include "Check.h"
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace http_fuzz {

inline void readReply(const std::uint8_t* data, std::size_t size) {
    using platform::net::HttpClient;
    if (size == 0) return;
    const std::uint8_t control = data[0];
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    static constexpr std::size_t readSizes[] = {1, 7, 64, 4096, 1 << 20};
    const std::size_t readSize = readSizes[(control >> 1) % 5];
    const std::string method = (control & 1) != 0 ? "HEAD" : "GET";

    HttpClient client("https://fuzz.test/");
    platform::net::Timings timings;
    if ((control & 0x80) != 0) timings.maxBodyBytes = 100;  // a small cap, so that inputs reach it
    client.setTimings(timings);
    std::optional<HttpClient::ReplyHead> head;
    int errors = 0;
    client.onStatus([&](const HttpClient::ReplyHead& h) {
        FUZZ_CHECK(!head);
        head = h;
    });
    client.onError([&](const std::string&) { ++errors; });
    std::string body;
    const auto outcome = client.readReply(
        [&](char* buffer, std::size_t room) {
            const std::size_t n = std::min({room, readSize, stream.size()});
            std::memcpy(buffer, stream.data(), n);
            stream.remove_prefix(n);
            return n;
        },
        method, [&](std::string_view chunk) { body.append(chunk); });

    FUZZ_CHECK(!outcome.retryable);
    FUZZ_CHECK(body.size() <= timings.maxBodyBytes);
    if (outcome.status == 0) {
        FUZZ_CHECK(errors == 1);
        return;
    }
    FUZZ_CHECK(head && head->status == outcome.status && outcome.status >= 200 && outcome.status <= 999);
    FUZZ_CHECK(errors == (outcome.status >= 400 ? 1 : 0));
    const bool bodiless = method == "HEAD" || outcome.status == 204 || outcome.status == 304;
    if (bodiless) FUZZ_CHECK(body.empty());
    if (head->length && !bodiless) FUZZ_CHECK(body.size() == *head->length);
}

} // namespace http_fuzz
