#pragma once

#include "popups/alerts/StopAlert.h"

#include <string>

namespace popups::alerts {

// Asks whether an existing file of the name is to be replaced. It closes on either answer; a caller listening for
// "popup_action" on it goes on only when the action is yesAction(). The close box answers nothing.
class OverwriteFileAlert : public StopAlert {
    PLATFORM_CLASS(OverwriteFileAlert)

    // The same two ids for every box of the run.
    static const std::string& noAction();
    static const std::string& yesAction();

    static std::shared_ptr<OverwriteFileAlert> create(const std::string& title, const std::string& fileName);

protected:
    OverwriteFileAlert() = default;
    void init(const std::string& title, const std::string& fileName);

    std::string getCancelAction() const override { return noAction(); }
    std::string getOKAction() const override { return yesAction(); }
    std::optional<std::vector<PopupButtonDescriptor>> getButtons() const override;
    void onPopupDialogAction(PopupEvent& event) override;
};

} // namespace popups::alerts
