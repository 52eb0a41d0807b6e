/*
 * Provides a one-button warning box and two ready-made variants that differ only in their message.
 * The variants reuse the base's init, buttons and handler, so a change to any of these alters all
 * three alerts.
 */
#include "popups/sessionPlanner/alerts/SessionBuilderAlert.h"

#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "utils/Trace.h"
#include "utils/UUID.h"

namespace popups::sessionPlanner::alerts {

using language::LanguageManager;

std::shared_ptr<SessionBuilderAlert> SessionBuilderAlert::create(const std::string& message) {
    std::shared_ptr<SessionBuilderAlert> alert(new SessionBuilderAlert());
    alert->init(message);
    return alert;
}

void SessionBuilderAlert::init(const std::string& message) {
    // The box asks for its buttons while it is built.
    closeAction = utils::UUID::uuid() + ": close";
    // The title is looked up by key, while the message is passed without one.
    StopAlert::init(LanguageManager::t("Session Builder", "9977"), LanguageManager::t(message));
}

std::optional<std::vector<PopupButtonDescriptor>> SessionBuilderAlert::getButtons() const {
    return std::vector<PopupButtonDescriptor>{{.title = LanguageManager::t("Close", "76"), .action = closeAction}};
}

// Closes on whatever action arrives, with no comparison against closeAction.
void SessionBuilderAlert::onPopupDialogAction(PopupEvent& event) {
    utils::trace(utils::here("SessionBuilderAlert", "onPopupDialogAction"), "onPopupActionAction(): " + event.action);
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
}

// Has its own factory because the inherited create() would construct a plain SessionBuilderAlert.
// The message goes through the same init, which also generates the close action.
std::shared_ptr<SessionNameAlert> SessionNameAlert::create() {
    std::shared_ptr<SessionNameAlert> alert(new SessionNameAlert());
    alert->init(MESSAGE);
    return alert;
}

std::shared_ptr<DrillFileAlert> DrillFileAlert::create() {
    std::shared_ptr<DrillFileAlert> alert(new DrillFileAlert());
    alert->init(MESSAGE);
    return alert;
}

} // namespace popups::sessionPlanner::alerts
