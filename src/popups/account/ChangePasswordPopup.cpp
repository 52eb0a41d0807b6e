#include "popups/account/ChangePasswordPopup.h"

#include "api/API.h"
#include "managers/ScreenFactory.h"
#include "popups/account/ChangedPasswordPopup.h"
#include "popups/account/formsv2/ChangePasswordForm.h"
#include "popups/account/formsv2/FormParts.h"

namespace popups::account {
namespace {

using formsv2::ChangePasswordForm;
using platform::Json;
using texts::t;

void alert(const std::string& message) { texts::alert(t("Change password", "9860"), message); }

} // namespace

std::shared_ptr<ChangePasswordPopup> ChangePasswordPopup::create() {
    std::shared_ptr<ChangePasswordPopup> popup(new ChangePasswordPopup());
    popup->init();
    return popup;
}

void ChangePasswordPopup::init() {
    AccountPopup::init(HEIGHT, t("Change password", "9860"), {cancelButton(), nextButton()},
                       ChangePasswordForm::create());
}

void ChangePasswordPopup::onPopupDialogAction(PopupEvent& event) {
    if (event.action == CANCEL_ACTION) return replaceWithScreen(managers::ScreenFactory::PROFILE_POPUP);
    if (event.action == NEXT_ACTION) next();
}

void ChangePasswordPopup::next() {
    const auto& form = *get_form();
    const auto current = formsv2::parts::textValue(form, ChangePasswordForm::PASSWORD);
    const auto fresh = formsv2::parts::textValue(form, ChangePasswordForm::NEW_PASSWORD);
    if (current.empty()) return alert(t("Please provide your Password."));
    if (fresh.empty()) return alert(t("Please provide your new Password."));
    if (fresh != formsv2::parts::textValue(form, ChangePasswordForm::NEW_PASSWORD_CONFIRM))
        return alert(t("New Passwords do not match, please try again."));
    send<ChangePasswordPopup>(
        [body = Json{{"NewPassword", fresh}, {"OldPassword", current}}] {
            return api::API::account.changePassword.post(std::nullopt, body);
        },
        [](ChangePasswordPopup& popup, const Json& reply) {
            if (texts::successIsFalse(reply)) return alert(api::API::getErrorMessages2(reply));
            popup.replaceWith(ChangedPasswordPopup::create());
        },
        [](ChangePasswordPopup&, const Json& result) { alert(texts::requestErrorText(result)); });
}

} // namespace popups::account
