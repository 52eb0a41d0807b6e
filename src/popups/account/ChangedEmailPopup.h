#pragma once

#include "popups/account/AccountPopup.h"

#include <memory>
#include <string>

namespace popups::account {

// The validation mail went to the new address. Close signs out and opens the sign-in with that address; the close box and the link leave the coach signed in.
class ChangedEmailPopup : public AccountPopup {
    PLATFORM_CLASS(ChangedEmailPopup)

    static std::shared_ptr<ChangedEmailPopup> create(const std::string& email);

protected:
    ChangedEmailPopup() = default;
    void init(const std::string& email);
    void onPopupDialogAction(PopupEvent& event) override;

private:
    std::string _email;
};

} // namespace popups::account
