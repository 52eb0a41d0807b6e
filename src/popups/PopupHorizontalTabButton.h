/*
 * Declares a tab that supplies its captions and outline to the shared tab behaviour of
 * PopupTabButton, and that measures itself from its active caption.
 */
#pragma once

#include "popups/PopupTabButton.h"

namespace popups {

// The top tab: as wide as its caption plus 25, at most 150; white when active, dark grey otherwise.
class PopupHorizontalTabButton : public PopupTabButton {
    PLATFORM_CLASS(PopupHorizontalTabButton)

    static constexpr double TAB_HEIGHT = 26;
    // Total for both sides: the centred caption gets 12.5 on each until MAX_TAB_WIDTH cuts into
    // it.
    static constexpr double CAPTION_MARGIN = 25;
    static constexpr double MAX_TAB_WIDTH = 150;
    static constexpr double RADIUS = 5;

    static std::shared_ptr<PopupHorizontalTabButton> create(const std::string& id, const std::string& title,
                                                            const std::optional<std::string>& icon,
                                                            const std::shared_ptr<Popup>& popup);

    // Computed from the active caption on each call, so a new title changes it.
    virtual double getTabWidth() const;

protected:
    PopupHorizontalTabButton() = default;
    void init(const std::string& id, const std::string& title, const std::optional<std::string>& icon,
              const std::shared_ptr<Popup>& popup);
    void drawTab(platform::Shape& shape) override;
};

} // namespace popups
