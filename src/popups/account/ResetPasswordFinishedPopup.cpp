#include "popups/account/ResetPasswordFinishedPopup.h"

#include "popups/account/LoginPopup.h"
#include "popups/account/formsv2/ResetPasswordFinishedForm.h"

namespace popups::account {

std::shared_ptr<ResetPasswordFinishedPopup> ResetPasswordFinishedPopup::create(const std::string& email) {
    std::shared_ptr<ResetPasswordFinishedPopup> popup(new ResetPasswordFinishedPopup());
    popup->init(email);
    return popup;
}

void ResetPasswordFinishedPopup::init(const std::string& email) {
    _email = email;
    AccountPopup::init(HEIGHT, texts::t("Reset Password", "9881"), {doneButton(NEXT_ACTION)},
                       formsv2::ResetPasswordFinishedForm::create());
}

void ResetPasswordFinishedPopup::onPopupDialogAction(PopupEvent& event) {
    if (event.action == NEXT_ACTION) replaceWith(LoginPopup::create(_email));
}

} // namespace popups::account
