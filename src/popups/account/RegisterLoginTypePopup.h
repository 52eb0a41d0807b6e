#pragma once

#include "popups/account/AccountPopup.h"
#include "popups/account/formsv2/RegisterLoginTypeForm.h"

namespace popups::account {

// How a coach who is not signed in goes on: the access options, with Cancel (also Escape while the dialog holds
// the focus) closing the dialog.
class RegisterLoginTypePopup : public AccountPopup {
    PLATFORM_CLASS(RegisterLoginTypePopup)

    static std::shared_ptr<RegisterLoginTypePopup> create();

    const std::shared_ptr<formsv2::RegisterLoginTypeForm>& form() const { return _typeForm; }

protected:
    RegisterLoginTypePopup() = default;
    void init();
    void onPopupDialogAction(PopupEvent& event) override;

private:
    std::shared_ptr<formsv2::RegisterLoginTypeForm> _typeForm;
};

} // namespace popups::account
