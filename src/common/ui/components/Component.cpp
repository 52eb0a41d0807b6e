/*
 * Keeps an explicit size per axis and falls back to the measured sprite on an axis whose stored
 * value is 0.
 */
#include "common/ui/components/Component.h"

namespace common::ui::components {

std::shared_ptr<Component> Component::create(double width, double height) {
    return std::shared_ptr<Component>(new Component(width, height));
}

// An empty optional leaves that axis alone, while a stored 0 returns it to measuring.
void Component::resize(Size width, Size height) {
    if (width) _width = *width;
    if (height) _height = *height;
}

double Component::width() const {
    return _width != 0 ? _width * scaleX() : Sprite::width();
}

double Component::height() const {
    return _height != 0 ? _height * scaleY() : Sprite::height();
}

} // namespace common::ui::components
