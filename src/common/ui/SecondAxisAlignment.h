#pragma once

namespace common::ui {

// Cross-axis words of rows.
struct SecondAxisAlignment {
    static constexpr const char* NONE = "none";
    static constexpr const char* START = "start";
    static constexpr const char* CENTER = "center";
    static constexpr const char* END = "end";
};

} // namespace common::ui
