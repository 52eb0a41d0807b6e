/*
 * Formats the current time from a replaceable clock, held in a function-local static that
 * setNotesClock assigns and todayText reads on each call.
 */
#include "drill/nodes/Today.h"

#include "drill/transforms/Date.h"

namespace drill::nodes {
namespace {

std::function<std::time_t()>& clock() {
    static std::function<std::time_t()> c;
    return c;
}

} // namespace

std::string todayText() { return transforms::Date::format(clock() ? clock()() : std::time(nullptr)); }

void setNotesClock(std::function<std::time_t()> c) { clock() = std::move(c); }

} // namespace drill::nodes
