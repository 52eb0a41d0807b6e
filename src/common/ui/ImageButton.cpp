/*
 * Builds an image through the inherited init and then makes it act as a single button: with mouse
 * handling off for the children, events target the button itself rather than the picture inside
 * it.
 */
#include "common/ui/ImageButton.h"

namespace common::ui {

std::shared_ptr<ImageButton> ImageButton::create(const std::string& name, bool scaleImage, Size width, Size height,
                                                 std::uint32_t backgroundColor, Word horizontalAlignment,
                                                 Word verticalAlignment) {
    std::shared_ptr<ImageButton> button(new ImageButton());
    button->init(name, scaleImage, width, height, backgroundColor, std::move(horizontalAlignment),
                 std::move(verticalAlignment));
    button->setMouseChildren(false);
    button->setButtonMode(true);
    return button;
}

} // namespace common::ui
