#include "platform/Json.h"

#include "platform/Numbers.h"

#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr double kTwo53 = 9007199254740992.0;

// Whole doubles are written as integers ("3", not "3.0").
void integralise(Json& v) {
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= kTwo53) v = static_cast<std::int64_t>(d);
    } else if (v.is_structured()) {
        for (auto& child : v) integralise(child);
    }
}

bool hasFloat(const Json& v) {
    if (v.is_number_float()) return true;
    if (!v.is_structured()) return false;
    for (const auto& child : v)
        if (hasFloat(child)) return true;
    return false;
}

std::string dumpCompact(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Truncation toward zero with out-of-range values saturated: never undefined behaviour.
std::int64_t saturatingTrunc(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

std::int32_t wrap32(double d) {
    if (!std::isfinite(d)) return 0;
    double m = std::fmod(std::trunc(d), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
}

// Where the text (outside strings) first nests deeper than kMaxJsonDepth, if it does.
std::optional<std::size_t> tooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace

Json parseJson(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes)
        throw JsonError("JSON text of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                            std::to_string(maxBytes),
                        0);
    if (const auto at = tooDeepAt(text))
        throw JsonError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels", *at);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw JsonError(e.what(), e.byte);
    } catch (const Json::out_of_range& e) {  // a number beyond a double's range
        throw JsonError(e.what(), 0);
    }
}

std::string writeJson(const Json& value) {
    if (!hasFloat(value)) return dumpCompact(value);
    Json copy = value;
    integralise(copy);
    return dumpCompact(copy);
}

const Json& member(const Json& v, std::string_view key) {
    static const Json none;
    if (!v.is_object()) return none;
    const auto it = v.find(key);
    return it == v.end() ? none : *it;
}

std::int32_t asInt(const Json& v, std::int32_t def) {
    if (v.is_number_integer()) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v.get<std::uint64_t>()));
    if (v.is_number_float()) return wrap32(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return def;
}

std::int64_t asInt64(const Json& v, std::int64_t def) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) return saturatingTrunc(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return def;
}

double asDouble(const Json& v, double def) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return def;
}

std::optional<std::string> asString(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_unsigned()) return std::to_string(v.get<std::uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    if (v.is_number_float()) return formatNumber(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return std::nullopt;
}

bool isTruthy(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<std::int64_t>() != 0;
    if (v.is_number_float()) {
        const double d = v.get<double>();
        return d != 0 && !std::isnan(d);
    }
    return false;
}

bool looseEquals(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        if (a.is_number_float() || b.is_number_float()) return a.get<double>() == b.get<double>();
        return a == b; // exact for large integers
    }
    if (a.is_structured() || b.is_structured()) return false;
    return a == b;
}

} // namespace platform
