#pragma once

#include "popups/PDFWaitPopup.h"

#include <memory>
#include <string>

namespace drill {
class DrillData;
}
namespace popups::export_ {
class DrillDataSource;
}

namespace popups::export_::exportpdf {

// The wait dialog over a drill's PDF request: the request starts, with its picture rendered, when the dialog is
// made.
class CreatePDFPopup : public PDFWaitPopup {
    PLATFORM_CLASS(CreatePDFPopup)

    // The page size is the preview's; the picture goes at 0.55 of its height. The caller shows the dialog.
    static std::shared_ptr<CreatePDFPopup> create(const std::shared_ptr<DrillDataSource>& source,
                                                  std::shared_ptr<drill::DrillData> drill, const std::string& title,
                                                  const std::string& message, bool partialColors, double pageWidth,
                                                  double pageHeight, bool trainingPage = true,
                                                  std::int64_t transferLimitMs = utils::CreatePDF::TRANSFER_LIMIT_MS);

protected:
    CreatePDFPopup() = default;
};

} // namespace popups::export_::exportpdf
