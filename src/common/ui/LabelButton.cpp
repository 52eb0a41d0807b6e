/*
 * Builds a label through the inherited init, with an opaque background and square corners, and
 * then makes it a single button: the text field inside gets no mouse events of its own, so they
 * target the button.
 */
#include "common/ui/LabelButton.h"

namespace common::ui {

std::shared_ptr<LabelButton> LabelButton::create(const std::string& caption, Format format, Size width,
                                                 Size height, std::uint32_t backgroundColor, bool html,
                                                 Word horizontalAlignment, Word verticalAlignment) {
    std::shared_ptr<LabelButton> button(new LabelButton());
    button->init(caption, format, width, height, backgroundColor, 1, 0, html, std::move(horizontalAlignment),
                 std::move(verticalAlignment));
    button->setMouseChildren(false);
    button->setButtonMode(true);
    return button;
}

} // namespace common::ui
