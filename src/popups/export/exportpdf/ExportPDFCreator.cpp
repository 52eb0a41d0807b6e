/*
 * Renders the pitch picture on creation, but builds and posts the document later, when userId is
 * called. Between the two calls the pixels wait in _bitmapData, where document reads them as
 * Base64 text. They are disposed after posting, so document must not be called again after userId.
 */
#include "popups/export/exportpdf/ExportPDFCreator.h"

#include "api/API.h"
#include "drill/DrillData.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/DrillPDFDocument.h"
#include "utils/Trace.h"

#include <cmath>

namespace popups::export_::exportpdf {

namespace {
constexpr int kCaptionSize = 9;
}

std::shared_ptr<ExportPDFCreator> ExportPDFCreator::create(const std::shared_ptr<DrillDataSource>& source,
                                                           std::shared_ptr<drill::nodes::MatchNode> match,
                                                           std::shared_ptr<drill::nodes::TrainingNode> training,
                                                           bool trainingMode, std::shared_ptr<drill::DrillData> drill,
                                                           double width, double height, bool partialColors,
                                                           std::int64_t transferLimitMs) {
    auto creator = std::shared_ptr<ExportPDFCreator>(new ExportPDFCreator());
    creator->_fullColorMode = true;
    utils::trace(utils::here("ExportPDFCreator", "new"), ": createPDF: ", width, height);
    creator->_match = std::move(match);
    creator->_training = std::move(training);
    creator->_trainingMode = trainingMode;
    creator->_drillData = std::move(drill);
    // The size is cut to whole numbers, so a height of 440.7 is rendered as 440. The partialColors
    // choice acts here, on the picture.
    creator->_bitmapData = source->renderPitchBitmap(PICTURE_SCALE, std::trunc(width), std::trunc(height),
                                                     kCaptionSize, true, partialColors);
    // Comes last, when the picture, drill and notes that userId depends on are all in place.
    creator->init(transferLimitMs);
    return creator;
}

// Encodes the picture anew on each call and needs the drill, both notes nodes and undisposed
// pixels.
platform::Json ExportPDFCreator::document(int id) const {
    return DrillPDFDocument::build(*_drillData, *_training, *_match, _trainingMode, id,
                                   convertBitmapDataToBase64String(*_bitmapData), _fullColorMode);
}

void ExportPDFCreator::userId(int id) {
    // The document is complete before createPDF is entered, since it is built as its argument.
    createPDF(document(id), api::API::get_pdfHost() + DRILL_PATH);
    // The picture has gone into the document; its pixels are not needed any longer.
    _bitmapData->dispose();
}

} // namespace popups::export_::exportpdf
