/*
 * Text conversions of a colour; the cast to unsigned makes -1 print as 0xffffffff.
 */
#include "types/Color.h"

#include "platform/Numbers.h"

namespace types {

Color Color::fromString(std::string_view text) { return {platform::parseInt(text).value_or(0)}; }

std::string Color::toString(Color color) { return platform::formatColor(static_cast<std::uint32_t>(color.value)); }

} // namespace types
