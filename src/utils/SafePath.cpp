/*
 * Checks single path names and joins relative paths onto an absolute root, segment by segment,
 * purely as text without touching the file system.
 */
#include "utils/SafePath.h"

#include <stdexcept>

namespace utils {

bool SafePath::isValidSegment(std::string_view name) {
    // The explicit length 3 is needed because the NUL would otherwise end the literal.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) ==
                                                                std::string_view::npos;
}

std::optional<std::string> SafePath::join(std::string_view root, std::string_view itemPath, Options options) {
    if (!root.starts_with('/')) throw std::invalid_argument("SafePath root is not absolute: " + std::string(root));
    while (root.size() > 1 && root.ends_with('/')) root.remove_suffix(1);
    if (options.dropLeadingSlash && itemPath.starts_with('/')) itemPath.remove_prefix(1);
    // Still absolute after the optional drop: "//a" is refused even with dropLeadingSlash.
    if (itemPath.starts_with('/')) return std::nullopt;
    std::string out(root);
    while (!itemPath.empty()) {
        const size_t slash = itemPath.find('/');
        const std::string_view segment = itemPath.substr(0, slash);
        itemPath = slash == std::string_view::npos ? std::string_view() : itemPath.substr(slash + 1);
        if (segment.empty()) continue;
        if (!isValidSegment(segment)) return std::nullopt;
        // Only the root "/" already ends in a slash here. "/lib" with "a//b/" gives "/lib/a/b".
        if (!out.ends_with('/')) out += '/';
        out += segment;
    }
    return out;
}

} // namespace utils
