#pragma once

#include "platform/Sprite.h"

#include <memory>

namespace common::ui {

// The children holder of a row or column given both sizes: reports the size it was made with, whatever it holds.
class SizedSprite : public platform::Sprite {
    PLATFORM_CLASS(SizedSprite)

    static std::shared_ptr<SizedSprite> create(double width, double height);

    double width() const override { return width_; }
    double height() const override { return height_; }
    void decreaseHeight() { height_ -= 1; }

protected:
    SizedSprite(double width, double height) : width_(width), height_(height) {}

private:
    double width_;
    double height_;
};

} // namespace common::ui
