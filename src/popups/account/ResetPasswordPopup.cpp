#include "popups/account/ResetPasswordPopup.h"

#include "api/API.h"
#include "popups/account/LoginPopup.h"
#include "popups/account/ResetPasswordFinishedPopup.h"
#include "popups/account/formsv2/FormParts.h"
#include "popups/account/formsv2/ResetPasswordForm.h"
#include "documents/Validation.h"

namespace popups::account {
namespace {

using formsv2::ResetPasswordForm;
using platform::Json;
using texts::t;

void alert(const std::string& message) { texts::alert(t("Reset Password", "9881"), message); }

} // namespace

std::shared_ptr<ResetPasswordPopup> ResetPasswordPopup::create(const std::string& email) {
    std::shared_ptr<ResetPasswordPopup> popup(new ResetPasswordPopup());
    popup->init(email);
    return popup;
}

void ResetPasswordPopup::init(const std::string& email) {
    AccountPopup::init(HEIGHT, t("Reset Password", "9881"), {cancelButton(), nextButton()},
                       ResetPasswordForm::create(email));
}

void ResetPasswordPopup::onPopupDialogAction(PopupEvent& event) {
    if (event.action == CANCEL_ACTION)
        return replaceWith(LoginPopup::create(formsv2::parts::textValue(*get_form(), ResetPasswordForm::EMAIL)));
    if (event.action == NEXT_ACTION) next();
}

void ResetPasswordPopup::next() {
    const auto email = texts::trimmed(formsv2::parts::textValue(*get_form(), ResetPasswordForm::EMAIL));
    if (email.empty()) return alert(t("Please provide your Email address."));
    if (!utils::Validation::validateEmail(email)) return alert(t("Provided Email is not valid."));
    send<ResetPasswordPopup>(
        [email] { return api::API::account.forgetPassword.post(std::nullopt, Json{{"Email", email}}); },
        [email](ResetPasswordPopup& popup, const Json& reply) {
            if (!texts::successIsTrue(reply)) return alert(api::API::getErrorMessages2(reply));
            popup.replaceWith(ResetPasswordFinishedPopup::create(email));
        },
        [](ResetPasswordPopup&, const Json& result) { alert(texts::requestErrorText(result)); });
}

} // namespace popups::account
