#pragma once

#include "popups/account/AccountPopup.h"

#include <memory>
#include <string>

namespace popups::account {

// Tells the coach the new account is active; Done closes it (the sign-in runs on meanwhile).
class RegisterFinishedPopup : public AccountPopup {
    PLATFORM_CLASS(RegisterFinishedPopup)

    static std::shared_ptr<RegisterFinishedPopup> create();

protected:
    RegisterFinishedPopup() = default;
    void init();
    void onPopupDialogAction(PopupEvent& event) override;
};

} // namespace popups::account
