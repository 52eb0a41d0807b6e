/*
 * Supplies throwing defaults for both directions and the shared table of conversions by type name.
 * A subclass that leaves out one direction still compiles and fails only when that direction is
 * used.
 */
#include "drill/transforms/Transform.h"

#include "drill/transforms/Color.h"
#include "drill/transforms/Date.h"
#include "drill/transforms/Points.h"

#include <stdexcept>

namespace drill::transforms {

Value Transform::fromString(std::string_view) const { throw std::runtime_error("Not implemented"); }

std::optional<std::string> Transform::toString(const Value&) const { throw std::runtime_error("Not implemented"); }

// Built on the first call and then shared; the reference stays valid until the program ends.
const TransformMap& standardTransforms() {
    static const TransformMap map{{"types.Color", std::make_shared<Color>()},
                                  {"types.Points", std::make_shared<Points>()},
                                  {"Date", std::make_shared<Date>()}};
    return map;
}

} // namespace drill::transforms
