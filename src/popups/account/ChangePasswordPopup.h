#pragma once

#include "popups/account/AccountPopup.h"

#include <memory>
#include <string>

namespace popups::account {

// Changes the signed-in coach's password: the current one and the new one twice. Cancel goes back to the profile.
class ChangePasswordPopup : public AccountPopup {
    PLATFORM_CLASS(ChangePasswordPopup)

    static std::shared_ptr<ChangePasswordPopup> create();

protected:
    ChangePasswordPopup() = default;
    void init();
    void onPopupDialogAction(PopupEvent& event) override;

private:
    void next();
};

} // namespace popups::account
