#pragma once

#include <optional>
#include <string>

namespace utils {

// The kind of a change the web service lists, from its "Action" text.
struct IncrementalCloudItemInternalAction {
    static constexpr int UNKNOWN = 0;
    static constexpr int ADDED = 1;
    static constexpr int MODIFIED = 2;
    static constexpr int DELETED = 3;

    // Exact, case-sensitive match of the whole text; anything else (null included) is UNKNOWN.
    static int fromString(const std::optional<std::string>& text) {
        if (!text) return UNKNOWN;
        if (*text == "Added") return ADDED;
        if (*text == "Deleted") return DELETED;
        if (*text == "Modified") return MODIFIED;
        return UNKNOWN;
    }
};

} // namespace utils
