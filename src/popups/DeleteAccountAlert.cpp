/*
 * Builds a confirmation alert whose two buttons carry action ids made for this one instance, and
 * closes it on whichever footer action arrives.
 */
#include "popups/DeleteAccountAlert.h"

#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Trace.h"
#include "utils/UUID.h"

namespace popups {

std::shared_ptr<DeleteAccountAlert> DeleteAccountAlert::create() {
    std::shared_ptr<DeleteAccountAlert> alert(new DeleteAccountAlert());
    alert->init();
    return alert;
}

void DeleteAccountAlert::init() {
    // Both ids are set before StopAlert::init, so that they are in place whenever getButtons() or
    // the action getters are asked for them.
    _yesAction = utils::UUID::uuid() + ": yes";
    _noAction = utils::UUID::uuid() + ": no";
    using language::LanguageManager;
    StopAlert::init(LanguageManager::t("Warning!", "16"),
                    LanguageManager::t("Are you sure you want to permanently delete your account and all content in cloud?",
                                       "134"));
}

std::optional<std::vector<PopupButtonDescriptor>> DeleteAccountAlert::getButtons() const {
    using language::LanguageManager;
    return std::vector<PopupButtonDescriptor>{
        {LanguageManager::t("No"), _noAction, common::ui::components::RoundedButton::OUTLINE, std::nullopt},
        {LanguageManager::t("Yes"), _yesAction, {}, std::nullopt}};
}

// Closes without looking at the action: telling yes from no is left to whoever listens for the
// event and compares its id.
void DeleteAccountAlert::onPopupDialogAction(PopupEvent& event) {
    platform::trace("onPopupActionAction(): " + event.action);
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
}

} // namespace popups
