#pragma once

#include "platform/Sprite.h"

#include <memory>
#include <optional>

namespace common::ui::components {

// A sprite that reports its explicit size times its scale; a size of 0 means the drawn content is measured.
class Component : public platform::Sprite {
    PLATFORM_CLASS(Component)

    using Size = std::optional<double>;

    static std::shared_ptr<Component> create(double width = 0, double height = 0);

    // Records the given dimensions only; subclasses lay themselves out after calling it.
    virtual void resize(Size width, Size height);
    double width() const override;
    double height() const override;

    double _width = 0;
    double _height = 0;

protected:
    Component(double width = 0, double height = 0) : _width(width), _height(height) {}
};

} // namespace common::ui::components
