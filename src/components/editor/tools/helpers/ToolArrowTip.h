#pragma once

#include "platform/Sprite.h"

#include <cstdint>
#include <memory>

namespace components::editor::tools::helpers {

// The arrow head of a line: a filled triangle along its own x axis, its base centred on the origin.
class ToolArrowTip : public platform::Sprite {
    PLATFORM_CLASS(ToolArrowTip)

    static constexpr double ARROW_ASPECT = 0.5;
    static constexpr double ARROW_SIZE_BASE = 3.5;
    static constexpr double ARROW_SIZE_NONE = 0;
    static constexpr double ARROW_SIZE_SMALL = 0.714;
    static constexpr double ARROW_SIZE_MIDDLE = 1;
    static constexpr double ARROW_SIZE_BIG = 1.428;

    static std::shared_ptr<ToolArrowTip> create();
    std::uint32_t get_color() const { return color_; }
    void set_color(std::uint32_t value);
    double get_size() const { return size_; }
    // 0 draws nothing.
    void set_size(double value);
    void redraw();

protected:
    ToolArrowTip() = default;

private:
    std::uint32_t color_ = 0xFFFFFF;
    double size_ = ARROW_SIZE_BIG;
};

} // namespace components::editor::tools::helpers
