#pragma once

#include "common/ui/FormGroup.h"
#include "common/ui/components/TimeInputControl.h"
#include "common/ui/components/form/DatePickerFormControl.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "common/ui/components/form/TextArea.h"
#include "platform/Listener.h"
#include "popups/trainingMatchNotes/MatchFormations.h"
#include "popups/trainingMatchNotes/MultiInputListing.h"
#include "popups/trainingMatchNotes/NotesForm.h"
#include "popups/trainingMatchNotes/TextAreaFormGroup.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace drill::nodes {
class MatchNode;
}
namespace popups::export_::exportpdf {
class ExportPDFPageMatchPreview;
}

namespace popups::trainingMatchNotes {

// The Match Notes tab's form: name, date, time, formation, opposition, venue, coach and notes of the open drill's
// match notes, with the line-up and substitutes of the pitch shown read only. Works like the training form: every
// change goes to the data source's copy and the match page beside it; the open drill only takes it on Save.
class MatchNotesForm : public NotesForm {
    PLATFORM_CLASS(MatchNotesForm)

    static constexpr std::size_t LINEUP_SIZE = 11;
    static constexpr double LISTINGS_MIN_HEIGHT = 425;

    static std::shared_ptr<MatchNotesForm> create(
        const std::shared_ptr<Popup>& popup, std::shared_ptr<export_::DrillDataSource> drillDataSource,
        std::shared_ptr<export_::exportpdf::ExportPDFPageMatchPreview> exportPDFPagePreview, int width,
        int noteInputMode);

    void loadFromDrillData();
    void saveToDrillData(const std::shared_ptr<drill::DrillData>& drill) override;
    static std::shared_ptr<drill::nodes::MatchNode> createEmptyMatchNodeData();
    // The pitch's goalkeepers then players, at most eleven and padded to eleven; and every substitute.
    static std::vector<std::string> lineup(const drill::DrillData& pitch);
    static std::vector<std::string> substitutes(const drill::DrillData& pitch);

    void addListeners();
    void removeListeners() override;

    std::shared_ptr<common::ui::FormGroupCompact> _titleForm, _dateForm, _timeForm, _formationForm, _oppositionForm,
        _venueForm, _coachNameForm;
    std::shared_ptr<MultiInputListing> _teamLineUp, _subs;
    std::shared_ptr<TextAreaFormGroup> _notesForm;
    std::shared_ptr<common::ui::components::form::TextArea> _notesTextArea;

    common::ui::components::form::RoundedTextInput& input(const common::ui::FormGroupCompact& group) const;
    common::ui::components::form::DatePickerFormControl& dateControl() const;
    common::ui::components::TimeInputControl& timeControl() const;
    MatchFormations& formations() const;
    // The row of the two listings as the form's column counts it.
    double listingsHeight() const { return listingsHeight_; }

protected:
    MatchNotesForm() = default;
    void init(const std::shared_ptr<Popup>& popup, std::shared_ptr<export_::DrillDataSource> drillDataSource,
              std::shared_ptr<export_::exportpdf::ExportPDFPageMatchPreview> preview, int width, int noteInputMode);

private:
    void formsChangedHandler();
    void notesChangedHandler();
    void refreshPreviewNotes();

    std::shared_ptr<export_::exportpdf::ExportPDFPageMatchPreview> _exportPDFPagePreview;
    std::string storedDate_;
    bool dateChanged_ = false;
    std::array<std::optional<int>, 2> unlistedTime_;
    double listingsHeight_ = LISTINGS_MIN_HEIGHT;
    std::vector<std::pair<std::shared_ptr<platform::EventDispatcher>, platform::Listener>> listeners_;
};

} // namespace popups::trainingMatchNotes
