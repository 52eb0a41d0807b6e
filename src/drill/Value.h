#pragma once

#include "types/Points.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace drill {

class Node;

// A calendar date in local time, as the date conversion reads and writes it.
struct LocalDate {
    bool operator==(const LocalDate&) const = default;

    std::time_t time = 0;
};

// One field value addressed by name. The empty alternative is "no value" (null).
using Value = std::variant<std::monostate, bool, std::int32_t, double, std::string, types::Points, LocalDate,
                           std::shared_ptr<Node>>;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// Integers in decimal, numbers "%.15g" (-0 as "0"), Bools "true"/"false", texts unchanged, "null" for no value.
std::string plainText(const Value& v);

// Loose readings used when a field receives a value of another kind; none of them is undefined behaviour.
std::optional<std::int32_t> toInt(const Value& v);
std::optional<double> toDouble(const Value& v);
std::optional<bool> toBool(const Value& v);
std::optional<std::string> toText(const Value& v);

} // namespace drill
