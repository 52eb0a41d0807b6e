/*
 * Shows a warning box whose single button carries one generated action id, also used as its OK and
 * cancel action; whatever action arrives, the box closes itself.
 */
#include "popups/fileDialog/FileDialogNotice.h"

#include "managers/PopupManager.h"
#include "utils/Trace.h"
#include "utils/UUID.h"

namespace popups::fileDialog {

void FileDialogNotice::init(const std::string& title, const std::string& message, const std::string& closeTitle) {
    // Both fields are filled before the base init, so getButtons() finds them set if it is called
    // from there.
    _closeAction = utils::UUID::uuid() + ": close";
    _closeTitle = closeTitle;
    StopAlert::init(title, message);
}

std::optional<std::vector<PopupButtonDescriptor>> FileDialogNotice::getButtons() const {
    return std::vector<PopupButtonDescriptor>{{.title = _closeTitle, .action = _closeAction, .semantic = {}, .width = {}, .left = false}};
}

void FileDialogNotice::onPopupDialogAction(PopupEvent& event) {
    utils::trace(utils::here("FileDialogNotice", "onPopupDialogAction"), "onPopupActionAction(): " + event.action);
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
}

} // namespace popups::fileDialog
