#pragma once

#include "common/ui/Row.h"
#include "common/ui/components/DropDownList.h"
#include "common/ui/components/form/ControlArgs.h"
#include "common/ui/components/form/FormControl.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace popups::trainingMatchNotes {

// A row holding one drop-down list of fixed rows; the drills store the row index.
class IndexChoice : public common::ui::Row {
    PLATFORM_CLASS(IndexChoice)

    static constexpr double LIST_HEIGHT = 32;

    const std::shared_ptr<common::ui::components::DropDownList>& list() const { return list_; }

protected:
    IndexChoice() = default;
    void init(double listWidth, nlohmann::ordered_json rows);

private:
    std::shared_ptr<common::ui::components::DropDownList> list_;
};

// The form control around an index choice: the value is the selected row's index, and every "change" of the list
// is dispatched again from the control. A stored index the list has no row for selects none and is reported back
// unchanged until the coach picks a row, so that saving keeps what the file held.
class IndexChoiceControl : public common::ui::components::form::FormControl {
    PLATFORM_CLASS(IndexChoiceControl)

    Value get_value() const override;
    // A missing value counts as 0.
    Value set_value(const Value& value) override;
    void dispose() override;

    int get_index() const { return get_value().get<int>(); }
    const std::shared_ptr<common::ui::components::DropDownList>& list() const { return choice_->list(); }

protected:
    IndexChoiceControl() = default;
    void init(std::shared_ptr<IndexChoice> choice);

private:
    void relayChange(platform::Event& event);

    std::shared_ptr<IndexChoice> choice_;
    std::optional<int> unlisted_;
};

// Minutes 0 to 60; 0 is "N/A".
class DurationInput : public IndexChoice {
    PLATFORM_CLASS(DurationInput)

    static std::shared_ptr<DurationInput> create();

    std::shared_ptr<common::ui::components::DropDownList> durationInputMin;

protected:
    DurationInput() = default;
};

class DurationInputControl : public IndexChoiceControl {
    PLATFORM_CLASS(DurationInputControl)

    static std::shared_ptr<DurationInputControl> create();
    static std::shared_ptr<FormControl> fromArgs(const common::ui::components::form::ControlArgs&);
    // "N/A" for 0, else the minutes without a leading zero.
    static std::string getUserFacingValue(int minutes);

    std::shared_ptr<DurationInput> _durationInput;

protected:
    DurationInputControl() = default;
};

// One to thirty players, stored as the count minus 1.
class NumPlayersInput : public IndexChoice {
    PLATFORM_CLASS(NumPlayersInput)

    static std::shared_ptr<NumPlayersInput> create();

    std::shared_ptr<common::ui::components::DropDownList> numPlayersInput;

protected:
    NumPlayersInput() = default;
};

class NumPlayersInputControl : public IndexChoiceControl {
    PLATFORM_CLASS(NumPlayersInputControl)

    static std::shared_ptr<NumPlayersInputControl> create();
    static std::shared_ptr<FormControl> fromArgs(const common::ui::components::form::ControlArgs&);
    // The player count of a stored index, without a leading zero.
    static std::string getUserFacingValue(int index);

    std::shared_ptr<NumPlayersInput> _numPlayersInput;

protected:
    NumPlayersInputControl() = default;
};

} // namespace popups::trainingMatchNotes
