#pragma once

#include <optional>

namespace common {

// A full-window screen: takes the window's logical size (either value may be missing).
class IResizable {
public:
    virtual ~IResizable() = default;
    virtual void resize(std::optional<double> width, std::optional<double> height) = 0;
};

} // namespace common
