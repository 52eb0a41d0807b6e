/*
 * Reads and sets members by name: the runtime class's table supplies the entry, which then acts on
 * this object; unknown names change nothing.
 */
#include "drill/Fielded.h"

namespace drill {

Value Fielded::getField(const std::string& name) const {
    const auto& table = getRttiFields();
    const auto it = table.find(name);
    return it == table.end() ? Value() : it->second.get(*this);
}

bool Fielded::setField(const std::string& name, const Value& value) {
    const auto& table = getRttiFields();
    const auto it = table.find(name);
    if (it == table.end()) return false;
    it->second.set(*this, value);
    return true;
}

} // namespace drill
