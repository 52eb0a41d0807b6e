#pragma once

#include "platform/Sprite.h"

#include <memory>

namespace common::ui::components {

// The scroll bar's thumb: a plain rounded bar that reports the size it was last drawn at.
class ThumbSprite : public platform::Sprite {
    PLATFORM_CLASS(ThumbSprite)

    static std::shared_ptr<ThumbSprite> create();

    void redraw(double width, double height);
    double width() const override { return _width; }
    double height() const override { return _thumbHeight; }

    double _width = 0;
    double _thumbHeight = 0;

protected:
    ThumbSprite() = default;
};

} // namespace common::ui::components
