#pragma once

#include "popups/account/AccountPopup.h"

#include <memory>
#include <string>

namespace popups::account {

// Moves the account to a new e-mail address; Cancel goes back to the profile.
class ChangeEmailPopup : public AccountPopup {
    PLATFORM_CLASS(ChangeEmailPopup)

    static std::shared_ptr<ChangeEmailPopup> create();

protected:
    ChangeEmailPopup() = default;
    void init();
    void onPopupDialogAction(PopupEvent& event) override;

private:
    void next();
};

} // namespace popups::account
