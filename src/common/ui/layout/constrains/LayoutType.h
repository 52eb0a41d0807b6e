/*
 * Names the layout words as plain strings. LayoutGroup::getItemBounds compares them exactly, case
 * included, and computes slots for the first three.
 */
#pragma once

namespace common::ui::layout::constrains {

// Layout words of a layout group.
struct LayoutType {
    static constexpr const char* NONE = "none";
    static constexpr const char* HORIZONTAL = "horizontal";
    static constexpr const char* VERTICAL = "vertical";
    static constexpr const char* DISTRIBUTE_HORIZONTAL = "distributeHorizontal";
    static constexpr const char* DISTRIBUTE_VERTICAL = "distributeVertical";
    static constexpr const char* GRID = "grid";
};

} // namespace common::ui::layout::constrains
