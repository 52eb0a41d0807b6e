/*
 * Builds the notice in create() with the caller's title; the message is looked up without an id,
 * the button caption with one.
 */
#include "popups/fileDialog/PleaseSelectFileAlert.h"

#include "language/LanguageManager.h"

namespace popups::fileDialog {

std::shared_ptr<PleaseSelectFileAlert> PleaseSelectFileAlert::create(const std::string& title) {
    using language::LanguageManager;
    std::shared_ptr<PleaseSelectFileAlert> alert(new PleaseSelectFileAlert());
    alert->init(title, LanguageManager::t("Please select a file."), LanguageManager::t("Close", "76"));
    return alert;
}

} // namespace popups::fileDialog
