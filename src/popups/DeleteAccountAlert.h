#pragma once

#include "popups/alerts/StopAlert.h"

#include <memory>
#include <string>

namespace popups {

// Asks before the account and its cloud content are deleted for good. Its "No" and "Yes" carry fresh action ids;
// the asker listens for "popup_action" and deletes only on yesAction. Return and Escape both answer No: only a
// click confirms. The close box answers nothing.
class DeleteAccountAlert : public alerts::StopAlert {
    PLATFORM_CLASS(DeleteAccountAlert)

    static std::shared_ptr<DeleteAccountAlert> create();

    const std::string& get_yesAction() const { return _yesAction; }
    const std::string& get_noAction() const { return _noAction; }

protected:
    DeleteAccountAlert() = default;
    void init();

    std::string getCancelAction() const override { return _noAction; }
    std::string getOKAction() const override { return _noAction; }
    std::optional<std::vector<PopupButtonDescriptor>> getButtons() const override;
    void onPopupDialogAction(PopupEvent& event) override;

private:
    std::string _yesAction;
    std::string _noAction;
};

} // namespace popups
