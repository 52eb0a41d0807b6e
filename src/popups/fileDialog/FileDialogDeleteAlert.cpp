#include "popups/fileDialog/FileDialogDeleteAlert.h"

#include "common/ui/components/RoundedButton.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "utils/StringUtil.h"
#include "utils/Trace.h"
#include "utils/UUID.h"

namespace popups::fileDialog {

std::shared_ptr<FileDialogDeleteAlert> FileDialogDeleteAlert::create(const std::string& name) {
    std::shared_ptr<FileDialogDeleteAlert> alert(new FileDialogDeleteAlert());
    alert->init(name);
    return alert;
}

void FileDialogDeleteAlert::init(const std::string& name) {
    // The box asks for its buttons while it is built: the ids must exist first.
    _yesAction = utils::UUID::uuid() + ": yes";
    _noAction = utils::UUID::uuid() + ": no";
    using language::LanguageManager;
    // The message is markup; a file name is data.
    const std::string message =
        LanguageManager::t("Are you sure you want to delete ") + utils::StringUtil::escapeHtml(name) + "?";
    StopAlert::init(LanguageManager::t("Delete", "31"), message);
}

std::optional<std::vector<PopupButtonDescriptor>> FileDialogDeleteAlert::getButtons() const {
    using language::LanguageManager;
    return std::vector<PopupButtonDescriptor>{
        {.title = LanguageManager::t("No"), .action = _noAction,
         .semantic = common::ui::components::RoundedButton::OUTLINE, .width = {}, .left = false},
        {.title = LanguageManager::t("Yes"), .action = _yesAction, .semantic = {}, .width = {}, .left = false}};
}

void FileDialogDeleteAlert::onPopupDialogAction(PopupEvent& event) {
    utils::trace(utils::here("FileDialogDeleteAlert", "onPopupDialogAction"), "onPopupActionAction(): " + event.action);
    // Itself, not whatever lies on top by now.
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
}

} // namespace popups::fileDialog
