#pragma once

namespace common::ui::layout::constrains {

// Horizontal words of a layout item.
struct HorizontalAlign {
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
};

} // namespace common::ui::layout::constrains
