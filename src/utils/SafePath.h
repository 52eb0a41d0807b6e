#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace utils {

// The one way to turn a path that comes from outside (a file, the web service) into a path under a root.
class SafePath {
public:
    struct Options {
        // Drop one leading "/" instead of refusing the path as absolute.
        bool dropLeadingSlash;
    };

    // root + "/" + itemPath, or nothing when itemPath would leave the root: an absolute path, a "." or ".."
    // segment, a backslash or a NUL is refused. Empty inner segments and a trailing "/" collapse; an empty item
    // path gives the root. The root must be absolute.
    static std::optional<std::string> join(std::string_view root, std::string_view itemPath, Options options = {});
    // A single name: not empty, not "." or "..", without "/", backslash or NUL.
    static bool isValidSegment(std::string_view name);
};

} // namespace utils
