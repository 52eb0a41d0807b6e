#pragma once

#include <string_view>
#include <vector>

namespace types {

// The pieces between separators; an empty text is one empty piece.
std::vector<std::string_view> splitAt(std::string_view text, char separator);

} // namespace types
