#pragma once

#include "drill/Value.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace drill::transforms {

// A conversion between an attribute text and a typed value; the node base looks it up by declared type name.
class Transform {
public:
    virtual ~Transform() = default;
    virtual Value fromString(std::string_view text) const;
    // No text means the attribute is not written.
    virtual std::optional<std::string> toString(const Value& value) const;
};

using TransformMap = std::map<std::string, std::shared_ptr<const Transform>, std::less<>>;

// "types.Color", "types.Points" and "Date". The conversions are stateless, so every node shares them.
const TransformMap& standardTransforms();

} // namespace drill::transforms
