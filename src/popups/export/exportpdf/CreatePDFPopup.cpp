/*
 * Joins a wait dialog to its request in a fixed order: init receives the texts, the creator
 * renders the picture, and start takes the finished creator. An exception while rendering leaves
 * before start, so the caller gets no dialog and has to handle the error.
 */
#include "popups/export/exportpdf/CreatePDFPopup.h"

#include "drill/DrillData.h"
#include "drill/nodes/NotesNode.h"
#include "popups/export/exportpdf/ExportPDFCreator.h"

namespace popups::export_::exportpdf {

namespace {
// A page height of 800 gives a picture height of 440.
constexpr double kPictureShare = 0.55;
}

std::shared_ptr<CreatePDFPopup> CreatePDFPopup::create(const std::shared_ptr<DrillDataSource>& source,
                                                       std::shared_ptr<drill::DrillData> drill,
                                                       const std::string& title, const std::string& message,
                                                       bool partialColors, double pageWidth, double pageHeight,
                                                       bool trainingPage, std::int64_t transferLimitMs) {
    auto popup = std::shared_ptr<CreatePDFPopup>(new CreatePDFPopup());
    popup->init(title, message);
    // The drill and its notes must exist here, as both are dereferenced without a test.
    const auto& notes = *drill->notes;
    popup->start(ExportPDFCreator::create(source, notes.match, notes.training, trainingPage, drill, pageWidth,
                                          kPictureShare * pageHeight, partialColors, transferLimitMs));
    return popup;
}

} // namespace popups::export_::exportpdf
