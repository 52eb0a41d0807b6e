#include "utils/Trace.h"

#include "platform/Trace.h"

#include <cmath>

namespace utils {

PositionRecord here(std::string className, std::string methodName, std::source_location where) {
    return {where.file_name(), static_cast<int>(where.line()), std::move(className), std::move(methodName)};
}

namespace detail {

void writeTrace(const PositionRecord& pos, std::string_view line) {
    platform::traceAt(pos.fileName, pos.lineNumber, line);
}

void appendNumber(std::string& out, double value) {
    if (value == 0) value = 0; // no "-0"
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    out.append(buf, res.ptr);
}

} // namespace detail
} // namespace utils
