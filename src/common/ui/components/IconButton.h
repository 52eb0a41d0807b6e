#pragma once

#include "common/ui/Box.h"

#include <cstdint>
#include <string>

namespace common::ui::components {

// A symbol in a box that can be tinted one flat colour.
class IconButton : public Box {
    PLATFORM_CLASS(IconButton)

    static std::shared_ptr<IconButton> create(std::shared_ptr<platform::DisplayObject> content = nullptr);

    // An id that names no symbol leaves the button without content (traced).
    virtual std::string set_asset(const std::string& id);
    // Without content: 0, and setting changes nothing.
    std::uint32_t get_color() const;
    std::uint32_t set_color(std::uint32_t color);

    std::string asset;

protected:
    IconButton() = default;
};

} // namespace common::ui::components
