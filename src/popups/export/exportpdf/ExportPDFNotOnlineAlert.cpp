#include "popups/export/exportpdf/ExportPDFNotOnlineAlert.h"

#include "language/LanguageManager.h"

namespace popups::export_::exportpdf {

using language::LanguageManager;

std::shared_ptr<ExportPDFNotOnlineAlert> ExportPDFNotOnlineAlert::create() {
    auto alert = std::shared_ptr<ExportPDFNotOnlineAlert>(new ExportPDFNotOnlineAlert());
    alert->init();
    return alert;
}

void ExportPDFNotOnlineAlert::init() {
    // The message has no key: it reads the same in every language.
    FileDialogNotice::init(LanguageManager::t("Save to PDF", "28"),
                           LanguageManager::t("You must be logged in to Save to PDF"),
                           LanguageManager::t("Close", "76"));
}

} // namespace popups::export_::exportpdf
