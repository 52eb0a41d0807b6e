#pragma once

#include "popups/Popup.h"
#include "popups/PopupEvent.h"

#include <functional>

namespace popups::alerts {

// The unsaved-changes question: Cancel (Escape) closes it; "No - Continue" (Return) closes it and runs the
// callback. It offers no save: the hint tells the user to cancel and use the save icon.
class SaveFileAlert : public Popup {
    PLATFORM_CLASS(SaveFileAlert)

    static constexpr const char* CANCEL_ACTION = "custom_cancel";
    static constexpr const char* CONTINUE_ACTION = "custom_continue";
    static constexpr unsigned WIDTH = 500;
    static constexpr unsigned HEIGHT = 250;
    static constexpr double TEXT_WIDTH = 400;
    static constexpr double LINE_HEIGHT = 20;

    static std::shared_ptr<SaveFileAlert> create(std::function<void()> callback);

    void dispose() override;

protected:
    SaveFileAlert() = default;
    void init(std::function<void()> callback);
    void onPopupDialogAction(PopupEvent& event);

private:
    std::function<void()> _callback;
};

} // namespace popups::alerts
