#pragma once

#include "common/ui/Spacer.h"
#include "common/ui/components/FixedSizeContainer.h"
#include "common/ui/components/ScrollContainer.h"
#include "popups/Popup.h"

#include <memory>
#include <optional>
#include <string>

namespace popups {
class PopupEvent;
}
namespace popups::export_ {
class DrillDataSource;
}
namespace popups::export_::exportpdf {
class ExportPDFPageMatchPreview;
class ExportPDFPageTrainingPreview;
}

namespace popups::trainingMatchNotes {

class MatchNotes;
class TrainingNotes;

// The notes window of the open drill: a Training Notes and a Match Notes tab, each a form beside a live, scaled
// preview of its printed page. The forms edit a copy of the open drill; Save writes both into the open drill and
// stores its file when it has one, Cancel and the close box leave it as it was, Save to PDF sends the copy as the
// active tab's page. Builds itself over three frames behind the wait mask.
class TrainingMatchNotes : public Popup {
    PLATFORM_CLASS(TrainingMatchNotes)

    static constexpr unsigned WIDTH = 853;
    static constexpr unsigned HEIGHT = 650;
    static constexpr double ROW_HEIGHT = 604;
    static constexpr double COLUMN_WIDTH = 400;
    static constexpr double PAGE_WIDTH = 475;
    static constexpr double PAGE_HEIGHT = 630;
    static constexpr double PREVIEW_SCALE = 435.0 / 475.0;

    static std::shared_ptr<TrainingMatchNotes> create(std::optional<int> noteInputMode = std::nullopt);
    static std::shared_ptr<common::ui::Spacer> createSpacer();

    void createPDFPopup();
    void dispose() override;

    int initStep() const { return _initStep; }
    int noteInputMode() const { return _noteInputMode; }
    const std::shared_ptr<export_::DrillDataSource>& drillDataSource() const { return _drillDataSource; }
    const std::shared_ptr<TrainingNotes>& trainingNotes() const { return _trainingNotes; }
    const std::shared_ptr<MatchNotes>& matchNotes() const { return _matchNotes; }
    const std::shared_ptr<export_::exportpdf::ExportPDFPageMatchPreview>& matchPreview() const {
        return _matchPreview;
    }
    const std::shared_ptr<export_::exportpdf::ExportPDFPageTrainingPreview>& trainingPreview() const {
        return _trainingPreview;
    }
    const std::shared_ptr<common::ui::components::ScrollContainer>& matchPreviewScrollContainer() const {
        return _matchPreviewScrollContainer;
    }

protected:
    TrainingMatchNotes() = default;
    void init(int noteInputMode);

private:
    void initLoop();
    void onLoaded();
    void buildTabs();
    // Ends a failed set-up: mask down, this window closed, the coach told.
    void abandon(const std::string& reason);
    void hideMask();
    void popupButtonActionHandler(PopupEvent& event);
    void matchPreviewUpdateHandler();
    void save();
    void closeSelf();
    static void showStop(const std::string& message);

    int _noteInputMode = 1;
    std::shared_ptr<common::ui::components::ScrollContainer> _matchPreviewScrollContainer;
    std::shared_ptr<export_::DrillDataSource> _drillDataSource;
    std::shared_ptr<TrainingNotes> _trainingNotes;
    std::shared_ptr<MatchNotes> _matchNotes;
    std::shared_ptr<export_::exportpdf::ExportPDFPageMatchPreview> _matchPreview;
    int _initStep = 0;
    std::shared_ptr<common::ui::components::FixedSizeContainer> _matchPage;
    // Not a field of the window's own; kept for tests and the look.
    std::shared_ptr<export_::exportpdf::ExportPDFPageTrainingPreview> _trainingPreview;
    bool _maskUp = false;
    bool _disposed = false;
};

} // namespace popups::trainingMatchNotes
