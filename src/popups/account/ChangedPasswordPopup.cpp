#include "popups/account/ChangedPasswordPopup.h"

#include "managers/ScreenFactory.h"
#include "popups/account/formsv2/ChangedPasswordForm.h"

namespace popups::account {

std::shared_ptr<ChangedPasswordPopup> ChangedPasswordPopup::create() {
    std::shared_ptr<ChangedPasswordPopup> popup(new ChangedPasswordPopup());
    popup->init();
    return popup;
}

void ChangedPasswordPopup::init() {
    AccountPopup::init(HEIGHT, texts::t("Change password", "9860"), {closeButton()},
                       formsv2::ChangedPasswordForm::create());
}

void ChangedPasswordPopup::onPopupDialogAction(PopupEvent& event) {
    if (event.action == CLOSE_ACTION) replaceWithScreen(managers::ScreenFactory::PROFILE_POPUP);
}

} // namespace popups::account
