/*
 * Delegates colour texts to types::Color and carries the colour through Value as its bare number,
 * wrapping it again on the way out.
 */
#include "drill/transforms/Color.h"

#include "types/Color.h"

namespace drill::transforms {

Value Color::fromString(std::string_view text) const { return types::Color::fromString(text).value; }

std::optional<std::string> Color::toString(const Value& value) const {
    return types::Color::toString({toInt(value).value_or(0)});
}

} // namespace drill::transforms
