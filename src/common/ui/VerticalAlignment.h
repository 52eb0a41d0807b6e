#pragma once

namespace common::ui {

// Vertical placement words of a box's content.
struct VerticalAlignment {
    static constexpr const char* BOTTOM = "bottom";
    static constexpr const char* MIDDLE = "middle";
    static constexpr const char* NONE = "none";
    static constexpr const char* STRETCH = "stretch";
    static constexpr const char* TOP = "top";
};

} // namespace common::ui
