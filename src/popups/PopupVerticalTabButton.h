#pragma once

#include "popups/PopupTabButton.h"

namespace popups {

// The side tab: a 27 × 25 tab rounded on its left, white when active, light grey otherwise; black captions.
class PopupVerticalTabButton : public PopupTabButton {
    PLATFORM_CLASS(PopupVerticalTabButton)

    static constexpr double TAB_WIDTH = 27;
    static constexpr double TAB_HEIGHT = 25;
    static constexpr double RADIUS = 5;

    static std::shared_ptr<PopupVerticalTabButton> create(const std::string& id, const std::string& title,
                                                          const std::optional<std::string>& icon,
                                                          const std::shared_ptr<Popup>& popup);

    double getTabWidth() const { return TAB_WIDTH; }

protected:
    PopupVerticalTabButton() = default;
    void init(const std::string& id, const std::string& title, const std::optional<std::string>& icon,
              const std::shared_ptr<Popup>& popup);
    void drawTab(platform::Shape& shape) override;
    std::uint32_t getInactiveColor() const override { return 0xAAAAAA; }
};

} // namespace popups
