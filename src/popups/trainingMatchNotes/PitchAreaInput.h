#pragma once

#include "popups/trainingMatchNotes/IndexChoice.h"

#include <memory>
#include <string>
#include <vector>

namespace popups::trainingMatchNotes {

// One row of the pitch-area choice: both members hold the text shown.
struct PitchAreaOption {
    std::string data;
    std::string text;
};

// The pitch-area choice of the training notes. Drills store the row index, so the rows keep their order.
class PitchAreaInput : public IndexChoice {
    PLATFORM_CLASS(PitchAreaInput)

    static std::shared_ptr<PitchAreaInput> create();

    // A new table of the 17 rows in stored-index order, built at every call (the named areas are translated then).
    static std::vector<PitchAreaOption> createPitchAreaTable();
    static PitchAreaOption createPitchArea(const std::string& name);
    // The row's text, or "Unknown" outside the table.
    static std::string getUserFacingArea(int index);

    std::shared_ptr<common::ui::components::DropDownList> pitchAreaInput;

protected:
    PitchAreaInput() = default;
};

class PitchAreaInputControl : public IndexChoiceControl {
    PLATFORM_CLASS(PitchAreaInputControl)

    static std::shared_ptr<PitchAreaInputControl> create();
    static std::shared_ptr<FormControl> fromArgs(const common::ui::components::form::ControlArgs&);

    std::shared_ptr<PitchAreaInput> _pitchAreaInput;

protected:
    PitchAreaInputControl() = default;
};

} // namespace popups::trainingMatchNotes
