#pragma once

#include "popups/Popup.h"
#include "popups/PopupEvent.h"

#include <optional>
#include <string>
#include <vector>

namespace popups::alerts {

// The success box: a check mark above a plain-text message, with the buttons a subclass gives. No keys are bound.
class OKAlert : public Popup {
    PLATFORM_CLASS(OKAlert)

    static constexpr unsigned WIDTH = 500;
    static constexpr unsigned HEIGHT = 300;
    static constexpr double ICON_BOX_HEIGHT = 150;
    static constexpr double MESSAGE_HEIGHT = 40;
    static constexpr double CONTENT_HEIGHT = 175;
    static constexpr double ICON_SCALE = 4;

    static std::shared_ptr<OKAlert> create(const std::string& title, const std::string& message);

protected:
    OKAlert() = default;
    void init(const std::string& title, const std::string& message);

    virtual std::optional<std::vector<PopupButtonDescriptor>> getButtons() const { return std::nullopt; }
    // By default the box stops listening to its own buttons.
    virtual void onPopupDialogAction(PopupEvent& event);
};

} // namespace popups::alerts
