/*
 * Delegates point lists to types::Points; a value of another type reaches its toString as a null
 * pointer instead of throwing here.
 */
#include "drill/transforms/Points.h"

namespace drill::transforms {

Value Points::fromString(std::string_view text) const { return types::Points::fromString(text); }

std::optional<std::string> Points::toString(const Value& value) const {
    return types::Points::toString(std::get_if<types::Points>(&value));
}

} // namespace drill::transforms
