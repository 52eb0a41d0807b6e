/*
 * Lays two bitmaps over each other and shows one of them according to a boolean state. init adds
 * both, fits them through resize and applies the off state through set_selected. A click flips the
 * state with that same setter before change is dispatched, so a listener already reads the new
 * value.
 */
#include "rightmenu/components/ImageToggleSwitch.h"

#include "platform/Assets.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"

namespace rightmenu::components {

std::shared_ptr<ImageToggleSwitch> ImageToggleSwitch::create(const std::string& selectedPicture,
                                                             const std::string& deselectedPicture, double width,
                                                             double height) {
    std::shared_ptr<ImageToggleSwitch> toggle(new ImageToggleSwitch(width, height));
    toggle->init(selectedPicture, deselectedPicture);
    return toggle;
}

void ImageToggleSwitch::init(const std::string& selectedPicture, const std::string& deselectedPicture) {
    _selectedBitmap = platform::Bitmap::create(platform::Assets::getBitmapData(selectedPicture), "auto", true);
    addChild(_selectedBitmap);
    _deselectedBitmap = platform::Bitmap::create(platform::Assets::getBitmapData(deselectedPicture), "auto", true);
    addChild(_deselectedBitmap);
    // Both bitmaps have to exist by now, because resize and set_selected use them without a null
    // check.
    resize(_width, _height);
    set_selected(false);
    setMouseChildren(false);
    setButtonMode(true);
    addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &ImageToggleSwitch::onMouseClick));
}

bool ImageToggleSwitch::set_selected(bool value) {
    _selected = value;
    // The two visibilities are set as opposites in one place, so the pictures never show together.
    _selectedBitmap->setVisible(value);
    _deselectedBitmap->setVisible(!value);
    return _selected;
}

void ImageToggleSwitch::resize(Size width, Size height) {
    // The base call comes first because the loop stretches the pictures to the _width and _height
    // it updates.
    Component::resize(width, height);
    for (const auto& bitmap : {_selectedBitmap, _deselectedBitmap}) {
        if (!bitmap->bitmapData()) continue; // a missing picture has no size to stretch
        bitmap->setWidth(_width);
        bitmap->setHeight(_height);
    }
}

void ImageToggleSwitch::onMouseClick() {
    set_selected(!_selected);
    dispatchEvent(platform::Event(platform::Event::CHANGE));
}

} // namespace rightmenu::components
