#pragma once

#include "common/ui/Box.h"
#include "common/ui/components/IDisableable.h"
#include "platform/Shape.h"
#include "popups/PopupTabLabel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace popups {

class Popup;

// One tab of a dialog: an active and an inactive look (shape and caption each), a disabled state, and a click that
// makes its dialog show the tab. The tab stands at the right of its box, an 8-pixel gap on its left.
class PopupTabButton : public common::ui::Box, public common::ui::components::IDisableable {
    PLATFORM_CLASS(PopupTabButton)

    static constexpr double TAB_GAP = 8;
    static constexpr double DISABLED_ALPHA = 0.5;

    std::string get_title() const { return _activeLabel->get_caption(); }
    // Both captions; a new title resizes the tab and lays its strip out again.
    std::string set_title(const std::string& title);
    bool get_active() const { return _activeBg->visible(); }
    bool set_active(bool active);
    bool get_disabled() const override { return !mouseEnabled(); }
    bool set_disabled(bool disabled);
    const std::string& get_id() const { return _id; }

    std::uint32_t getActiveColor() const { return 0xFFFFFF; }

protected:
    PopupTabButton() = default;
    // Subclasses make their two captions, then call this.
    void initTab(const std::string& id, const std::shared_ptr<Popup>& popup,
                 std::shared_ptr<PopupTabLabel> activeLabel, std::shared_ptr<PopupTabLabel> inActiveLabel);

    // Draws the outline into the shape (its fill already begun).
    virtual void drawTab(platform::Shape& shape) { (void)shape; }
    virtual std::uint32_t getInactiveColor() const { return 0x353535; }

    std::shared_ptr<PopupTabLabel> _activeLabel;
    std::shared_ptr<PopupTabLabel> _inActiveLabel;

private:
    void clickHandler();
    // Both shapes at the tab's width and the captions centred on them.
    void drawShapes();

    std::shared_ptr<platform::Shape> _activeBg;
    std::shared_ptr<platform::Shape> _inActiveBg;
    std::weak_ptr<Popup> _popup;
    std::string _id;
};

} // namespace popups
