#include "popups/alerts/OverwriteFileAlert.h"

#include "common/ui/components/RoundedButton.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "utils/StringUtil.h"
#include "utils/Trace.h"
#include "utils/UUID.h"

namespace popups::alerts {

const std::string& OverwriteFileAlert::noAction() {
    static const std::string id = utils::UUID::uuid() + ": no";
    return id;
}

const std::string& OverwriteFileAlert::yesAction() {
    static const std::string id = utils::UUID::uuid() + ": yes";
    return id;
}

std::shared_ptr<OverwriteFileAlert> OverwriteFileAlert::create(const std::string& title, const std::string& fileName) {
    std::shared_ptr<OverwriteFileAlert> alert(new OverwriteFileAlert());
    alert->init(title, fileName);
    return alert;
}

void OverwriteFileAlert::init(const std::string& title, const std::string& fileName) {
    // The name is data: shown literally, never as markup.
    const std::string message = language::LanguageManager::t("Are you sure you want to overwrite", "9980") + " <b>" +
                                utils::StringUtil::escapeHtml(fileName) + "</b>?";
    StopAlert::init(title, message);
}

std::optional<std::vector<PopupButtonDescriptor>> OverwriteFileAlert::getButtons() const {
    using language::LanguageManager;
    return std::vector<PopupButtonDescriptor>{
        {.title = LanguageManager::t("No", "80"), .action = noAction(),
         .semantic = common::ui::components::RoundedButton::OUTLINE},
        {.title = LanguageManager::t("Yes", "79"), .action = yesAction()}};
}

void OverwriteFileAlert::onPopupDialogAction(PopupEvent& event) {
    utils::trace(utils::here("OverwriteFileAlert", "onPopupDialogAction"), "onPopupActionAction(): " + event.action);
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
}

} // namespace popups::alerts
