/*
 * Converts a variant value to text, integer, number or boolean. plainText visits the alternatives
 * and writes "null" for none, where toText returns no value; the other conversions test one type
 * after another.
 */
#include "drill/Value.h"

#include "drill/Node.h"
#include "platform/Numbers.h"

#include <cmath>

namespace drill {
namespace {

// Joins lambdas into one callable, from which std::visit picks by the type held.
template <class... F> struct Overload : F... {
    using F::operator()...;
};
template <class... F> Overload(F...) -> Overload<F...>;

} // namespace

std::string plainText(const Value& v) {
    return std::visit(Overload{[](std::monostate) -> std::string { return "null"; },
                               [](bool b) -> std::string { return b ? "true" : "false"; },
                               [](std::int32_t i) { return platform::formatInt(i); },
                               [](double d) { return platform::formatNumber(d); },
                               [](const std::string& s) { return s; },
                               [](const types::Points& p) { return *types::Points::toString(&p); },
                               [](LocalDate d) { return platform::formatInt(d.time); },
                               [](const std::shared_ptr<Node>& n) { return n ? n->toString() : std::string("null"); }},
                      v);
}

std::optional<std::int32_t> toInt(const Value& v) {
    if (auto i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto d = std::get_if<double>(&v)) {
        // Out of range and non-finite numbers have no integer; converting them would be undefined.
        if (!std::isfinite(*d) || *d <= -2147483649.0 || *d >= 2147483648.0) return 0;
        // Truncates towards zero: 2.9 gives 2 and -2.9 gives -2. So -2147483648.5 still fits,
        // which is why the lower bound above lies one below the smallest integer.
        return static_cast<std::int32_t>(*d);
    }
    if (auto s = std::get_if<std::string>(&v)) return platform::parseInt(*s);
    return std::nullopt;
}

std::optional<double> toDouble(const Value& v) {
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto s = std::get_if<std::string>(&v)) return platform::parseFloat(*s);
    return std::nullopt;
}

std::optional<bool> toBool(const Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto s = std::get_if<std::string>(&v)) return *s == "true";
    if (isNull(v)) return std::nullopt;
    // NaN needs its own test, as it compares unequal to 0.
    if (auto d = toDouble(v)) return *d != 0 && !std::isnan(*d);
    // Values without a number, such as points and dates, count as true.
    return true;
}

std::optional<std::string> toText(const Value& v) {
    if (isNull(v)) return std::nullopt;
    return plainText(v);
}

} // namespace drill
