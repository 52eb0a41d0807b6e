/*
 * Holds the one cursor name shared by the whole program and accepts new names from a fixed list
 * only.
 */
#include "platform/Cursor.h"

#include <set>
#include <stdexcept>

namespace platform {

namespace {
std::string g_cursor = "auto";
}

void Cursor::set(const std::string& name) {
    static const std::set<std::string> known{"auto", "arrow", "hand", "ibeam", "crosshair", "resize_ns", "resize_we"};
    if (!known.contains(name))
        throw std::invalid_argument("unknown cursor \"" + name + "\"");
    // Reached only for a known name, so a rejected call leaves the earlier cursor in place.
    g_cursor = name;
}

const std::string& Cursor::current() { return g_cursor; }

} // namespace platform
