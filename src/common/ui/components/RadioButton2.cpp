/*
 * Lays out an image and a wrapping label in one sprite and hands that sprite to the box. create
 * measures the image first, because the label's place and width depend on it, and calls init once
 * the content is complete. Afterwards set_selected keeps the flag and the image's visibility in
 * step, and clicks go through it too.
 */
#include "common/ui/components/RadioButton2.h"

#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "platform/Assets.h"
#include "platform/MouseEvent.h"

namespace common::ui::components {

std::shared_ptr<RadioButton2> RadioButton2::create(const std::string& label, double width, double height,
                                                   std::optional<platform::TextFormat> format, bool selected) {
    std::shared_ptr<RadioButton2> button(new RadioButton2());
    button->_label = label;
    button->_selected = selected;
    auto content = platform::Sprite::create();
    button->_selectedBitmap = constants::AssetLibrary::scaleHighResBitmap(
        platform::Bitmap::create(platform::Assets::getBitmapData(ICON)));
    content->addChild(button->_selectedBitmap);
    auto& mark = *button->_selectedBitmap;
    mark.setY((height - mark.height()) * 0.5);
    mark.setVisible(selected);
    auto& field = *(button->_labelTextField = platform::TextField::create());
    content->addChild(button->_labelTextField);
    field.setX(mark.width() + button->_textPadding);
    field.setDefaultTextFormat(format.value_or(constants::Typography::getFormLabel()));
    field.setText(label);
    field.setSelectable(false);
    field.setMultiline(true);
    field.setWordWrap(true);
    // The label gets what the image and the padding leave: with width 200, an image 20 wide and
    // padding 5, it starts at x = 25 and is 175 wide. The width must be set before the height,
    // because wrapping decides how tall the text is.
    field.setWidth(width - button->_textPadding - mark.width());
    field.setHeight(field.textHeight());
    // Taking off the first line's descent lifts the label by half of it: with height 40, text 16
    // high and descent 4, y is 10.
    field.setY((height - field.textHeight() - field.getLineMetrics(0).descent) * 0.5);
    button->init(content, width, height, 0, 1, 0, 0, "left", "top");
    button->setMouseChildren(false);
    button->setUseHandCursor(true);
    button->setButtonMode(true);
    button->addEventListener(platform::MouseEvent::CLICK, platform::listener(button.get(), &RadioButton2::onClick));
    button->addEventListener(platform::Event::REMOVED_FROM_STAGE,
                             platform::listener(button.get(), &RadioButton2::dispose));
    return button;
}

std::string RadioButton2::set_label(const std::string& label) {
    _label = label;
    _labelTextField->setText(label);
    return _label;
}

bool RadioButton2::set_selected(bool value) {
    _selected = value;
    _selectedBitmap->setVisible(value);
    return _selected;
}

void RadioButton2::onClick() {
    // The state changes before the event, so listeners read the new value.
    set_selected(!_selected);
    dispatchEvent(platform::Event(platform::Event::CHANGE));
}

void RadioButton2::dispose() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &RadioButton2::dispose));
    removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &RadioButton2::onClick));
}

} // namespace common::ui::components
