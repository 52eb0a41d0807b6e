#pragma once

namespace common::ui {

// Horizontal placement words of a box's content.
struct HorizontalAlignment {
    static constexpr const char* CENTER = "center";
    static constexpr const char* LEFT = "left";
    static constexpr const char* NONE = "none";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* STRETCH = "stretch";
};

} // namespace common::ui
