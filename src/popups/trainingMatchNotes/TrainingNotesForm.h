#pragma once

#include "common/ui/FormGroup.h"
#include "common/ui/components/TimeInputControl.h"
#include "common/ui/components/form/DatePickerFormControl.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "common/ui/components/form/TextArea.h"
#include "popups/trainingMatchNotes/AgeGroups.h"
#include "popups/trainingMatchNotes/IndexChoice.h"
#include "popups/trainingMatchNotes/NotesForm.h"
#include "popups/trainingMatchNotes/TextAreaFormGroup.h"

#include "platform/Listener.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace drill::nodes {
class TrainingNode;
}
namespace popups::export_::exportpdf {
class ExportPDFPageTrainingPreview;
}

namespace popups::trainingMatchNotes {

// The Training Notes tab's form. Reads the open drill's training notes once, writes every change into the data
// source's copy and has the training page beside it follow; only saveToDrillData with the open drill (the popup's
// Save) changes that drill. The four texts are held to the lines their boxes have on the page.
class TrainingNotesForm : public NotesForm {
    PLATFORM_CLASS(TrainingNotesForm)

    static std::shared_ptr<TrainingNotesForm> create(
        const std::shared_ptr<Popup>& popup, std::shared_ptr<export_::DrillDataSource> drillDataSource,
        std::shared_ptr<export_::exportpdf::ExportPDFPageTrainingPreview> exportPDFPagePreview, int width,
        int noteInputMode);

    void loadFromDrillData();
    // Nothing without a drill; a drill without training notes gets an empty node first.
    void saveToDrillData(const std::shared_ptr<drill::DrillData>& drill) override;
    // Attaches a new empty node to the open drill.
    static std::shared_ptr<drill::nodes::TrainingNode> createEmptyTrainingNode();

    void addListeners();
    void removeListeners() override;

    std::shared_ptr<common::ui::FormGroupCompact> _titleForm, _dateForm, _timeForm, _durationForm, _numPlayersForm,
        _pitchAreaForm;
    std::shared_ptr<AgeGroups> _ageGroups;
    std::shared_ptr<TextAreaFormGroup> _objectivesForm, _descriptionForm, _coachingPointsForm, _progressionForm;
    std::shared_ptr<common::ui::components::form::TextArea> _objectivesTextArea, _descriptionTextArea,
        _coachingPointsTextArea, _progressFormTextArea;

    common::ui::components::form::RoundedTextInput& titleInput() const;
    common::ui::components::form::DatePickerFormControl& dateControl() const;
    common::ui::components::TimeInputControl& timeControl() const;
    IndexChoiceControl& durationControl() const;
    IndexChoiceControl& numPlayersControl() const;
    IndexChoiceControl& pitchAreaControl() const;

protected:
    TrainingNotesForm() = default;
    void init(const std::shared_ptr<Popup>& popup, std::shared_ptr<export_::DrillDataSource> drillDataSource,
              std::shared_ptr<export_::exportpdf::ExportPDFPageTrainingPreview> preview, int width,
              int noteInputMode);

private:
    void formsChangedHandler();
    void dateChangedHandler();
    void timeChangedHandler();
    void textChangedHandler(std::size_t row);

    std::shared_ptr<export_::exportpdf::ExportPDFPageTrainingPreview> _exportPDFPagePreview;
    // The stored date is written back as it was unless the coach picks another (it may not read as a date).
    std::string storedDate_;
    bool dateChanged_ = false;
    // A stored hour or minute the lists have no row for, kept until the coach picks one.
    std::array<std::optional<int>, 2> unlistedTime_;
    std::vector<std::pair<std::shared_ptr<platform::EventDispatcher>, platform::Listener>> listeners_;
};

} // namespace popups::trainingMatchNotes
