/*
 * Sets up the row with a height but no width, then makes its buttons from one stored size. A
 * missing background colour becomes 0.
 */
#include "common/ui/components/ButtonsMenu.h"

namespace common::ui::components {

std::shared_ptr<ButtonsMenu> ButtonsMenu::create(int buttonWidth, int buttonHeight,
                                                 std::optional<std::uint32_t> backgroundColor) {
    std::shared_ptr<ButtonsMenu> menu(new ButtonsMenu());
    menu->init(nullptr, {}, buttonHeight, backgroundColor.value_or(0), 1, 0, {}, {}, 0);
    // Takes effect at the next layout with a width.
    menu->storeHorizontalAlignment("left");
    // Read by addButton at each call, so a later change affects new buttons and leaves those
    // already in the row alone.
    menu->_buttonWidth = buttonWidth;
    menu->_buttonHeight = buttonHeight;
    return menu;
}

std::shared_ptr<MenuButton> ButtonsMenu::addButton(const std::string& id, const std::string& assetId, bool disabled,
                                                   bool toggleAble) {
    auto button = MenuButton::create(_buttonWidth, _buttonHeight, id, assetId, disabled, toggleAble);
    addItem(button);
    return button;
}

} // namespace common::ui::components
