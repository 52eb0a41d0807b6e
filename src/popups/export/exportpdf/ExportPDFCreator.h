#pragma once

#include "api/CreatePDF.h"

#include <memory>

namespace drill {
class DrillData;
}
namespace drill::nodes {
class MatchNode;
class TrainingNode;
}
namespace popups::export_ {
class DrillDataSource;
}

namespace popups::export_::exportpdf {

// The request for a drill's PDF: the pitch picture rendered once, at 4 times the given height, when the request
// is made; after the account lookup the drill document with both pages' values, the chosen one flagged, posted to
// the drill method.
class ExportPDFCreator : public utils::CreatePDF {
public:
    static constexpr double PICTURE_SCALE = 4;

    static std::shared_ptr<ExportPDFCreator> create(const std::shared_ptr<DrillDataSource>& source,
                                                    std::shared_ptr<drill::nodes::MatchNode> match,
                                                    std::shared_ptr<drill::nodes::TrainingNode> training,
                                                    bool trainingMode, std::shared_ptr<drill::DrillData> drill,
                                                    double width, double height, bool partialColors = false,
                                                    std::int64_t transferLimitMs = TRANSFER_LIMIT_MS);
    void userId(int id) override;
    // The document for the given account id.
    platform::Json document(int id) const;

    const std::shared_ptr<platform::BitmapData>& bitmapData() const { return _bitmapData; }
    bool trainingMode() const { return _trainingMode; }

protected:
    ExportPDFCreator() = default;

private:
    bool _fullColorMode = true;
    std::shared_ptr<drill::nodes::MatchNode> _match;
    std::shared_ptr<drill::nodes::TrainingNode> _training;
    bool _trainingMode = true;
    std::shared_ptr<drill::DrillData> _drillData;
    std::shared_ptr<platform::BitmapData> _bitmapData;
};

} // namespace popups::export_::exportpdf
