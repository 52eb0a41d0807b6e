#pragma once

#include "platform/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace common::ui::components {

// Holds one optional child and reports the size it was given, whatever it holds.
class FixedSizeContainer : public platform::Sprite {
    PLATFORM_CLASS(FixedSizeContainer)

    static std::shared_ptr<FixedSizeContainer> create(const std::shared_ptr<platform::DisplayObject>& content,
                                                      double width, double height);

    double width() const override { return _width; }
    double height() const override { return _height; }
    // Stores the size only: nothing is scaled.
    void setWidth(double v) override { _width = v; }
    void setHeight(double v) override { _height = v; }
    platform::Rectangle getBounds(const platform::DisplayObject*) const override { return {0, 0, _width, _height}; }

    double _width, _height;

protected:
    FixedSizeContainer(double width, double height) : _width(width), _height(height) {}
};

} // namespace common::ui::components
