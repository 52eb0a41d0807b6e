#pragma once

namespace common::ui {

// Main-axis words of rows and columns.
struct MainAxisAlignment {
    static constexpr const char* END = "end";
    static constexpr const char* SPACE_AROUND = "spaceAround";
    static constexpr const char* SPACE_BETWEEN = "spaceBetween";
    static constexpr const char* SPACE_EVENLY = "spaceEvenly";
    static constexpr const char* START = "start";
};

} // namespace common::ui
