#include "popups/account/RegisterLoginTypePopup.h"

#include "constants/KeyboardCodes.h"

namespace popups::account {

std::shared_ptr<RegisterLoginTypePopup> RegisterLoginTypePopup::create() {
    std::shared_ptr<RegisterLoginTypePopup> popup(new RegisterLoginTypePopup());
    popup->init();
    return popup;
}

void RegisterLoginTypePopup::init() {
    _typeForm = formsv2::RegisterLoginTypeForm::create();
    auto cancel = cancelButton();
    cancel.semantic.clear();
    AccountPopup::init(HEIGHT, texts::t("App access options", "9891"), {cancel}, _typeForm);
    createFocusManager();
    bindActionKey(CANCEL_ACTION, constants::KeyboardCodes::KEYBOARD_ESCAPE);
}

void RegisterLoginTypePopup::onPopupDialogAction(PopupEvent& event) {
    if (event.action == CANCEL_ACTION) replaceWith(nullptr);
}

} // namespace popups::account
