#pragma once

// One fuzz input as a web-service reply: the first byte picks the endpoint and the method, the second the HTTP
// status, the rest is the body. The reply goes through the request's result shaping, its log line and its
// handlers, which read it as the client does: error texts, a token grant, dates and loosely typed members.
// Shared by the libFuzzer target and the replay test of the normal build.

#include "Check.h"
#include "api/API.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace api_fuzz {

inline const api::APIEntity2& endpoint(std::uint8_t pick) {
    using api::API;
    static const api::APIEntity2* const all[] = {
        &API::account.userInfo, &API::account.emailExists, &API::countries.list, &API::coachingQualifications.list,
        &API::drills.getAll, &API::drills.getDrillXML, &API::folders.getFolders, &API::folders.getFoldersAfterTime,
        &API::general.getServerTime, &API::sessions.getAll, &API::languages.list, &API::token.one,
        &API::logs.submitCrash, &API::help.getFaqs};
    return *all[pick % (sizeof all / sizeof all[0])];
}

// The loose readers on one value, and a service date where it is a text.
inline void readValue(const platform::Json& value) {
    platform::asInt(value);
    platform::asInt64(value);
    platform::asDouble(value);
    platform::asString(value);
    platform::isTruthy(value);
    FUZZ_CHECK(value.is_structured() || platform::looseEquals(value, value));
    if (value.is_string()) {
        try {
            api::API::convertStringToDate(value.get<std::string>());
        } catch (const std::invalid_argument&) {  // the wrong length
        } catch (const std::runtime_error&) {     // no date form
        }
    }
}

inline void readResult(const platform::Json& result) {
    api::API::getErrorMessages(result);
    api::API::getErrorMessages2(result);
    api::API::getErrorMessages3(result);
    api::API::applyNewToken(result, true);
    readValue(result);
    if (!result.is_object()) return;
    for (const auto& [name, value] : result.items()) readValue(value);
    const auto& list = platform::member(result, "Data");
    if (!list.is_array()) return;
    for (const auto& item : list) {
        readValue(item);
        if (item.is_object()) {
            for (const auto& [name, value] : item.items()) readValue(value);
        }
    }
}

inline void readReply(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    static constexpr int statuses[] = {200, 201, 204, 400, 401, 404, 500, 0};
    const int status = statuses[data[1] % 8];
    const auto request = endpoint(data[0] & 0x7F).prepareAPIRequest((data[0] & 0x80) != 0 ? "POST" : "GET");
    int handled = 0;
    const auto handler = [&](const platform::Json& result) {
        ++handled;
        readResult(result);
    };
    request->success(handler)->error(handler)->completeWith(
        status, std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    FUZZ_CHECK(handled == 1);
    FUZZ_CHECK(request->hasError() == (status != 200 && status != 201 && status != 204));
    api::API::resetForTests();
}

} // namespace api_fuzz
