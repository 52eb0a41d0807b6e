#include "popups/account/ChangedEmailPopup.h"

#include "api/API.h"
#include "managers/PopupManager.h"
#include "popups/account/LoginPopup.h"
#include "popups/account/formsv2/ChangedEmailForm.h"

namespace popups::account {

std::shared_ptr<ChangedEmailPopup> ChangedEmailPopup::create(const std::string& email) {
    std::shared_ptr<ChangedEmailPopup> popup(new ChangedEmailPopup());
    popup->init(email);
    return popup;
}

void ChangedEmailPopup::init(const std::string& email) {
    _email = email;
    AccountPopup::init(HEIGHT, texts::t("Change E-Mail", "9870"), {closeButton()},
                       formsv2::ChangedEmailForm::create(email));
}

void ChangedEmailPopup::onPopupDialogAction(PopupEvent& event) {
    if (event.action != CLOSE_ACTION) return;
    const auto keep = shared_from_this();
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(keep));
    api::API::logout();
    managers::PopupManager::get_instance()->showPopup(LoginPopup::create(_email));
}

} // namespace popups::account
