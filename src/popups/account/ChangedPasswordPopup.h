#pragma once

#include "popups/account/AccountPopup.h"

#include <memory>
#include <string>

namespace popups::account {

// The password was changed; Close goes back to the profile.
class ChangedPasswordPopup : public AccountPopup {
    PLATFORM_CLASS(ChangedPasswordPopup)

    static std::shared_ptr<ChangedPasswordPopup> create();

protected:
    ChangedPasswordPopup() = default;
    void init();
    void onPopupDialogAction(PopupEvent& event) override;
};

} // namespace popups::account
