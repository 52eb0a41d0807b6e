#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Dynamic data keeps member insertion order, for writing files and requests the way they were built.
using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
    JsonError(const std::string& message, std::size_t offset) : std::runtime_error(message), offset_(offset) {}
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

inline constexpr std::size_t kDefaultJsonLimit = 64u << 20;
// Deeper nesting is refused: copying, comparing and writing values recurse once per level.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Throws JsonError on malformed text, on nesting deeper than kMaxJsonDepth, and for text longer than maxBytes
// before reading it.
// A duplicated member keeps its last value at its first position.
Json parseJson(std::string_view text, std::size_t maxBytes = kDefaultJsonLimit);
// Compact, raw UTF-8 (invalid sequences become U+FFFD), non-finite numbers as null, whole doubles within
// +-2^53 as integers.
std::string writeJson(const Json& value);

// Loose reading: the web service sends numbers, booleans and nulls where one might expect otherwise.
// The member, or null when v is not an object or lacks it.
const Json& member(const Json& v, std::string_view key);
// Numbers truncated toward zero and wrapped to 32 bits; true/false give 1/0; anything else def.
std::int32_t asInt(const Json& v, std::int32_t def = 0);
// As asInt without the wrap (saturating): for times and ids.
std::int64_t asInt64(const Json& v, std::int64_t def = 0);
double asDouble(const Json& v, double def = 0);
// Strings as they are, numbers through formatNumber, booleans "true"/"false"; null and containers are absent.
std::optional<std::string> asString(const Json& v);
// True, or a non-zero number; strings never.
bool isTruthy(const Json& v);
// Numbers by value (3 == 3.0), strings by content, booleans and null by value; containers never equal.
bool looseEquals(const Json& a, const Json& b);

} // namespace platform
