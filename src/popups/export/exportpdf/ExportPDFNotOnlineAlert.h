#pragma once

#include "popups/fileDialog/FileDialogNotice.h"

#include <memory>

namespace popups::export_::exportpdf {

// Tells the coach that a PDF is made only while signed in and online. One Close button with an id of its own;
// Close, Return, Escape and the close box close this alert, whatever lies above it.
class ExportPDFNotOnlineAlert : public fileDialog::FileDialogNotice {
    PLATFORM_CLASS(ExportPDFNotOnlineAlert)

    static std::shared_ptr<ExportPDFNotOnlineAlert> create();

    const std::string& closeAction() const { return get_closeAction(); }

protected:
    ExportPDFNotOnlineAlert() = default;
    void init();
};

} // namespace popups::export_::exportpdf
