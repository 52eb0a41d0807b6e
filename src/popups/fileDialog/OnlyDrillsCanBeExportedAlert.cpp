/*
 * Builds the notice in create() and hands it the caller's title; the message and the button
 * caption are both looked up by their English text, without an id.
 */
#include "popups/fileDialog/OnlyDrillsCanBeExportedAlert.h"

#include "language/LanguageManager.h"

namespace popups::fileDialog {

std::shared_ptr<OnlyDrillsCanBeExportedAlert> OnlyDrillsCanBeExportedAlert::create(const std::string& title) {
    using language::LanguageManager;
    std::shared_ptr<OnlyDrillsCanBeExportedAlert> alert(new OnlyDrillsCanBeExportedAlert());
    alert->init(title, LanguageManager::t("Only Drills can be exported."), LanguageManager::t("Close"));
    return alert;
}

} // namespace popups::fileDialog
