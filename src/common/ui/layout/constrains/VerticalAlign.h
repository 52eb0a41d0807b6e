#pragma once

namespace common::ui::layout::constrains {

// Vertical words of a layout item.
struct VerticalAlign {
    static constexpr const char* TOP = "top";
    static constexpr const char* MIDDLE = "middle";
    static constexpr const char* BOTTOM = "bottom";
};

} // namespace common::ui::layout::constrains
