#pragma once

#include "platform/Sprite.h"

#include <cstdint>
#include <memory>

namespace components::editor::tools::helpers {

// A round handle: a dot of radius SIZE that takes presses within twice that radius.
class ToolPoint : public platform::Sprite {
    PLATFORM_CLASS(ToolPoint)

    static constexpr double SIZE = 4;
    static constexpr std::uint32_t GREY_COLOR = 0x808080;

    static std::shared_ptr<ToolPoint> create();
    std::uint32_t get_color() const { return color_; }
    void set_color(std::uint32_t value);
    void redraw();

protected:
    ToolPoint() = default;

private:
    std::uint32_t color_ = 0xFFFFFF;
};

// A square handle of side SIZE at 30 % opacity that takes presses within a square hitAreaScale times larger.
class ToolSquare : public platform::Sprite {
    PLATFORM_CLASS(ToolSquare)

    static constexpr double SIZE = 10;

    static std::shared_ptr<ToolSquare> create();
    std::uint32_t get_color() const { return color_; }
    void set_color(std::uint32_t value);
    void redraw();

    double hitAreaScale = 1.2;

protected:
    ToolSquare() = default;

private:
    std::uint32_t color_ = 0x000000;
};

} // namespace components::editor::tools::helpers
