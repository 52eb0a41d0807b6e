#include "popups/account/ChangeEmailPopup.h"

#include "api/API.h"
#include "managers/ScreenFactory.h"
#include "popups/account/ChangedEmailPopup.h"
#include "popups/account/formsv2/ChangeEmailForm.h"
#include "popups/account/formsv2/FormParts.h"
#include "documents/Validation.h"

namespace popups::account {
namespace {

using formsv2::ChangeEmailForm;
using platform::Json;
using texts::t;

void alert(const std::string& message) { texts::alert(t("Change Email", "9859"), message); }

} // namespace

std::shared_ptr<ChangeEmailPopup> ChangeEmailPopup::create() {
    std::shared_ptr<ChangeEmailPopup> popup(new ChangeEmailPopup());
    popup->init();
    return popup;
}

void ChangeEmailPopup::init() {
    AccountPopup::init(HEIGHT, t("Change Email", "9859"), {cancelButton(), nextButton()}, ChangeEmailForm::create());
}

void ChangeEmailPopup::onPopupDialogAction(PopupEvent& event) {
    if (event.action == CANCEL_ACTION) return replaceWithScreen(managers::ScreenFactory::PROFILE_POPUP);
    if (event.action == NEXT_ACTION) next();
}

void ChangeEmailPopup::next() {
    const auto email = texts::trimmed(formsv2::parts::textValue(*get_form(), ChangeEmailForm::EMAIL));
    if (email.empty()) return alert(t("Please provide your Email address."));
    if (!utils::Validation::validateEmail(email)) return alert(t("Provided Email is not valid."));
    send<ChangeEmailPopup>(
        [body = Json{{"NewEmail", email}, {"CurrentEmail", api::API::get_userName().value_or("")}}] {
            return api::API::account.changeEmail.post(std::nullopt, body);
        },
        [email](ChangeEmailPopup& popup, const Json& reply) {
            if (texts::successIsFalse(reply)) return alert(api::API::getErrorMessages2(reply));
            popup.replaceWith(ChangedEmailPopup::create(email));
        },
        [](ChangeEmailPopup&, const Json& result) { alert(texts::requestErrorText(result)); });
}

} // namespace popups::account
