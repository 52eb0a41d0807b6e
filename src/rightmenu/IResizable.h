#pragma once

#include <optional>

namespace rightmenu {

// Something the right panel's sections can size; not common::IResizable.
class IResizable {
public:
    virtual ~IResizable() = default;
    virtual void resize(std::optional<double> width, std::optional<double> height) = 0;
};

} // namespace rightmenu
