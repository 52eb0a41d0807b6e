#include "platform/Cursor.h"

#include <stdexcept>

namespace platform {

namespace {
std::string g_cursor = "auto";
}

void Cursor::set(const std::string& name) {
    if (name != "auto" && name != "arrow" && name != "hand" && name != "ibeam")
        throw std::invalid_argument("unknown cursor \"" + name + "\"");
    g_cursor = name;
}

const std::string& Cursor::current() { return g_cursor; }

} // namespace platform
