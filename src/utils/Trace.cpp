#include "utils/Trace.h"

#include "platform/Numbers.h"
#include "platform/Trace.h"

namespace utils {

PositionRecord here(std::string className, std::string methodName, std::source_location where) {
    return {where.file_name(), static_cast<int>(where.line()), std::move(className), std::move(methodName)};
}

namespace detail {

void writeTrace(const PositionRecord& pos, std::string_view line) {
    platform::traceAt(pos.fileName, pos.lineNumber, line);
}

void appendNumber(std::string& out, double value) {
    out += platform::formatNumber(value);
}

} // namespace detail
} // namespace utils
