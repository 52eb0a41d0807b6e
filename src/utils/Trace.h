#pragma once

#include <concepts>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace utils {

// Where a trace line, a translation call or an error report comes from.
struct PositionRecord {
    std::string fileName;
    int lineNumber = 0;
    std::string className;
    std::string methodName;
};

// The position of the calling line.
PositionRecord here(std::string className = {}, std::string methodName = {},
                    std::source_location where = std::source_location::current());

namespace detail {
void writeTrace(const PositionRecord& pos, std::string_view line);
void appendNumber(std::string& out, double value);

template <class T>
void appendValue(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        out += "null";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(value);
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        appendNumber(out, static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, nlohmann::ordered_json> || std::is_same_v<T, nlohmann::json>) {
        out += value.is_string() ? value.template get<std::string>() : value.dump();
    } else {
        static_assert(requires { value.has_value(); *value; }, "no trace text for this type");
        if (value.has_value()) appendValue(out, *value);
        else out += "null";
    }
}
} // namespace detail

// Writes "file:line: text,v1,v2" through the platform trace output.
template <class... Values>
void trace(const PositionRecord& pos, std::string_view text, const Values&... values) {
    std::string line(text);
    ((line += ',', detail::appendValue(line, values)), ...);
    detail::writeTrace(pos, line);
}

} // namespace utils
