#pragma once

#include "popups/account/AccountPopup.h"

#include <memory>
#include <string>

namespace popups::account {

// The reset request went out; Done goes back to the sign-in with the address it was sent for.
class ResetPasswordFinishedPopup : public AccountPopup {
    PLATFORM_CLASS(ResetPasswordFinishedPopup)

    static std::shared_ptr<ResetPasswordFinishedPopup> create(const std::string& email);

protected:
    ResetPasswordFinishedPopup() = default;
    void init(const std::string& email);
    void onPopupDialogAction(PopupEvent& event) override;

private:
    std::string _email;
};

} // namespace popups::account
