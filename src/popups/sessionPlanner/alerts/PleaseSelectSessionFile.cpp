/*
 * Shows a fixed message with a single Close button under a title chosen by the caller. Button,
 * Return and Escape share one action string, generated per alert.
 */
#include "popups/sessionPlanner/alerts/PleaseSelectSessionFile.h"

#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "utils/Trace.h"
#include "utils/UUID.h"

namespace popups::sessionPlanner::alerts {

using language::LanguageManager;

std::shared_ptr<PleaseSelectSessionFile> PleaseSelectSessionFile::create(const std::string& title) {
    std::shared_ptr<PleaseSelectSessionFile> alert(new PleaseSelectSessionFile());
    alert->init(title);
    return alert;
}

void PleaseSelectSessionFile::init(const std::string& title) {
    // Must precede StopAlert::init: getButtons() copies this string into the button descriptor,
    // and a button described earlier would carry an empty action.
    closeAction = utils::UUID::uuid() + ": close";
    StopAlert::init(title, LanguageManager::t("Please select atleast one session.", "185"));
}

std::optional<std::vector<PopupButtonDescriptor>> PleaseSelectSessionFile::getButtons() const {
    return std::vector<PopupButtonDescriptor>{{.title = LanguageManager::t("Close", "76"), .action = closeAction}};
}

// The action is traced but not compared with closeAction, so whatever action reaches this handler
// closes the alert.
void PleaseSelectSessionFile::onPopupDialogAction(PopupEvent& event) {
    utils::trace(utils::here("PleaseSelectSessionFile", "onPopupDialogAction"), "onPopupActionAction(): " + event.action);
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
}

} // namespace popups::sessionPlanner::alerts
