#pragma once

#include "drill/transforms/Transform.h"

namespace drill::transforms {

// Through types::Color; a null colour is written as 0.
class Color : public Transform {
public:
    Value fromString(std::string_view text) const override;
    std::optional<std::string> toString(const Value& value) const override;
};

} // namespace drill::transforms
