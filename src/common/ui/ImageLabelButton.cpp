/*
 * Assembles a button from a scaled icon and a caption, laid out by the inherited IconLabel code
 * with the icon on the left. When a hover colour is given, mouse listeners change the background
 * as the pointer enters and leaves. An optional stage listener takes them off again when the
 * button leaves the stage.
 */
#include "common/ui/ImageLabelButton.h"

#include "platform/MouseEvent.h"

namespace common::ui {

std::shared_ptr<ImageLabelButton> ImageLabelButton::create(const std::string& iconId, const std::string& caption,
                                                           bool scaleIcon, Label::Format format, double width,
                                                           double size, std::uint32_t hoverColor,
                                                           std::uint32_t backgroundColor, bool html,
                                                           double spaceWidth, bool removeListenersOffStage) {
    // The icon box is narrower than it is high: a size of 40 gives 32 x 40. Image reports its box
    // width, so the label is computed from 32 whatever the picture measures.
    auto icon = Image::create(iconId, scaleIcon, size * 0.8, size, 0, "center", "middle");
    // This padding belongs to the icon's own box. The row's padding, which computeWidth subtracts,
    // is a separate value.
    icon->set_paddingLeft(4);
    std::shared_ptr<ImageLabelButton> button(new ImageLabelButton());
    button->init(icon, spaceWidth, caption, format, width, size, backgroundColor, 1, 10, html, "left", "middle");
    // Set before the listeners are attached, since mouseOverHandler reads it.
    button->_hoverBgColor = hoverColor;
    button->setMouseChildren(false);
    button->setButtonMode(true);
    if (hoverColor != 0) {
        button->addEventListeners();
        if (removeListenersOffStage)
            button->addEventListener(platform::Event::REMOVED_FROM_STAGE,
                                     platform::listener(button.get(), &ImageLabelButton::removedFromStageHandler));
    }
    return button;
}

void ImageLabelButton::addEventListeners() {
    addEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &ImageLabelButton::mouseOverHandler));
    addEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &ImageLabelButton::mouseOutHandler));
}

// Each removal names the same object and method as the matching call in addEventListeners; the two
// lists have to stay in step, or a listener would remain attached.
void ImageLabelButton::removeEventListeners() {
    removeEventListener(platform::MouseEvent::MOUSE_OVER,
                        platform::listener(this, &ImageLabelButton::mouseOverHandler));
    removeEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &ImageLabelButton::mouseOutHandler));
}

void ImageLabelButton::dispose() {
    removeEventListeners();
}

void ImageLabelButton::mouseOverHandler() {
    set_backgroundColor(_hoverBgColor);
}

void ImageLabelButton::mouseOutHandler() {
    set_backgroundColor(0);
}

// Works once: it takes off its own listener along with the hover pair. A button put back on the
// stage reacts to hovering again only after addEventListeners is called.
void ImageLabelButton::removedFromStageHandler() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &ImageLabelButton::removedFromStageHandler));
    removeEventListeners();
}

} // namespace common::ui
