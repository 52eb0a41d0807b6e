#pragma once

#include "popups/account/AccountPopup.h"

#include <memory>
#include <string>

namespace popups::account {

// Asks the service for a password-reset e-mail. Next checks and sends the address; Cancel goes back to the sign-in with the field text as typed.
class ResetPasswordPopup : public AccountPopup {
    PLATFORM_CLASS(ResetPasswordPopup)

    static std::shared_ptr<ResetPasswordPopup> create(const std::string& email);

protected:
    ResetPasswordPopup() = default;
    void init(const std::string& email);
    void onPopupDialogAction(PopupEvent& event) override;

private:
    void next();
};

} // namespace popups::account
