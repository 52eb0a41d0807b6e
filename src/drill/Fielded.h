#pragma once

#include "drill/FieldTable.h"

#include <string>

namespace drill {

// An object whose declared members can be read and set by name through its class's field table. The document
// nodes are such objects, and so are the data records that callers address by field name.
class Fielded {
public:
    virtual ~Fielded() = default;

    virtual const ClassDescription& classDescription() const = 0;
    // Member name → description: the class's own members and its direct parent's.
    virtual const FieldTable& getRttiFields() const { return classDescription().rttiFields(); }

    bool hasField(const std::string& name) const { return getRttiFields().contains(name); }
    // No value when the name is not a field.
    Value getField(const std::string& name) const;
    // False when the name is not a field.
    bool setField(const std::string& name, const Value& value);
};

} // namespace drill
