#pragma once

#include "common/ui/Row.h"
#include "common/ui/components/MenuButton.h"

#include <optional>
#include <string>

namespace common::ui::components {

// A row of menu buttons of one size, lined up from the left in the order they are added.
class ButtonsMenu : public Row {
    PLATFORM_CLASS(ButtonsMenu)

    static std::shared_ptr<ButtonsMenu> create(int buttonWidth, int buttonHeight,
                                               std::optional<std::uint32_t> backgroundColor = {});

    std::shared_ptr<MenuButton> addButton(const std::string& id, const std::string& assetId, bool disabled = false,
                                          bool toggleAble = false);

    double _buttonWidth = 0;
    double _buttonHeight = 0;

protected:
    ButtonsMenu() = default;
};

} // namespace common::ui::components
