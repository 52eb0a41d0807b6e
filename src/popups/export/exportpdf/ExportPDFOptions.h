#pragma once

#include "common/ui/Col.h"
#include "common/ui/components/RadioButton.h"
#include "common/ui/components/RadioButtonGroup.h"
#include "common/ui/components/RoundedButton.h"

#include <cstdint>
#include <memory>
#include <string>

namespace popups::export_::exportpdf {

// The left column of the drill "Save to PDF" popup: the heading, Training notes / Match notes, CANCEL and SAVE TO
// PDF. Every press leaves as a "popup_action" (PopupEvent) on the column with one of the four ids; the owner asks
// getNoteSelection, which already answers the new choice inside its listener. Raises nothing once it has left the
// stage.
class ExportPDFOptions : public common::ui::Col {
    PLATFORM_CLASS(ExportPDFOptions)

    static const std::string cancelAction;
    static const std::string saveAction;
    static const std::string trainingAction;
    static const std::string matchAction;
    static constexpr double PADDING = 20;
    static constexpr const char* TRAINING = "training";
    static constexpr const char* MATCH = "match";

    static std::shared_ptr<ExportPDFOptions> create(int width, int height, std::uint32_t backgroundColor = 0x717171);

    // "training" or "match".
    std::string getNoteSelection() const { return trainingNotes->get_selected() ? TRAINING : MATCH; }
    bool isFullColour() const { return true; }
    void addEventListeners();
    void removeEventListeners();

    std::shared_ptr<common::ui::components::RoundedButton> cancelButton;
    std::shared_ptr<common::ui::components::RoundedButton> saveButton;
    std::unique_ptr<common::ui::components::RadioButtonGroup> notesGroup;
    std::shared_ptr<common::ui::components::RadioButton> trainingNotes;
    std::shared_ptr<common::ui::components::RadioButton> matchNotes;

protected:
    ExportPDFOptions() = default;
    void init(int width, int height, std::uint32_t backgroundColor);

private:
    void cancelButtonHandler();
    void saveButtonHandler();
    void trainingNotesHandler();
    void matchNotesHandler();
    void raise(const std::string& action);
    void onRemovedFromStage();

    double _panelWidth = 0;
    double _panelHeight = 0;
};

} // namespace popups::export_::exportpdf
