/*
 * Wraps a bitmap in a Box and sends its clicks to onImageButtonClick(). set_disabled() sets both
 * the look and the flag that method tests.
 */
#include "common/ui/components/ImageButton.h"

#include "common/ui/events/ImageButtonEvent.h"
#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/MouseEvent.h"

namespace common::ui::components {

std::shared_ptr<ImageButton> ImageButton::create(const std::string& imageSrc, std::function<void()> clickHandler,
                                                 std::optional<std::string> imageButtonId, bool enabled) {
    std::shared_ptr<ImageButton> button(new ImageButton());
    button->init(nullptr, {}, {}, 0, 1, 0, 0, {}, {});
    button->set_disabled(!enabled);
    // Buttons created without an id share this text, so a listener cannot tell them apart by it.
    button->imageButtonId = imageButtonId.value_or("no_id_provided");
    button->addChild(platform::Bitmap::create(platform::Assets::getBitmapData(imageSrc)));
    button->clickHandler_ = std::move(clickHandler);
    button->addEventListener(platform::MouseEvent::CLICK,
                             platform::listener(button.get(), &ImageButton::onImageButtonClick));
    return button;
}

bool ImageButton::set_disabled(bool value) {
    disabled = value;
    setAlpha(value ? 0.5 : 1);
    setButtonMode(!value);
    setUseHandCursor(!value);
    return value;
}

void ImageButton::onImageButtonClick() {
    if (disabled) return;
    // An empty std::function tests false. A handler takes the place of the event, so listeners
    // hear nothing from a button that has one.
    if (clickHandler_) clickHandler_();
    else dispatchEvent(events::ImageButtonEvent(events::ImageButtonEvent::CLICK, imageButtonId));
}

} // namespace common::ui::components
