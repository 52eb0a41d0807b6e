#include "popups/account/RegisterFinishedPopup.h"

#include "popups/account/formsv2/RegisterFinishedForm.h"

namespace popups::account {

std::shared_ptr<RegisterFinishedPopup> RegisterFinishedPopup::create() {
    std::shared_ptr<RegisterFinishedPopup> popup(new RegisterFinishedPopup());
    popup->init();
    return popup;
}

void RegisterFinishedPopup::init() {
    AccountPopup::init(HEIGHT, texts::t("Free Account Active", "9917"), {doneButton(DONE_ACTION)},
                       formsv2::RegisterFinishedForm::create());
}

void RegisterFinishedPopup::onPopupDialogAction(PopupEvent& event) {
    if (event.action == DONE_ACTION) replaceWith(nullptr);
}

} // namespace popups::account
