/*
 * Cuts text at the separator into views of the caller's characters, which must outlive them;
 * "a,,b" gives "a", "" and "b".
 */
#include "types/Split.h"

namespace types {

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

} // namespace types
