#pragma once

#include "common/ui/components/TimeInput.h"
#include "common/ui/components/form/ControlArgs.h"
#include "common/ui/components/form/FormControl.h"

#include <array>
#include <memory>
#include <string>

namespace common::ui::components {

// A time input as a form control: the value is [hours, minutes] as texts ("N/A" for no time). Writing a value
// shows it without "change"; choices in the lists, and index writes that change them, send "change" until the
// control is disposed.
class TimeInputControl : public form::FormControl {
    PLATFORM_CLASS(TimeInputControl)

    static std::shared_ptr<TimeInputControl> create();
    static std::shared_ptr<FormControl> fromArgs(const form::ControlArgs& args);

    Value get_value() const override;
    // An array of texts; an entry missing or not a number is N/A, one no row has leaves its list alone.
    Value set_value(const Value& value) override;
    void dispose() override;

    // The lists' committed indexes (0 is N/A).
    std::array<int, 2> getValueByIndex() const;
    void setValueByIndex(int hoursIndex, int minutesIndex);
    // The translated "N/A" for 0, else index - 1.
    static std::string getUserFacingValue(int index);

    const std::shared_ptr<TimeInput>& timeInput() const { return timeInput_; }

protected:
    TimeInputControl() = default;
    void init();

private:
    void onChange();

    std::shared_ptr<TimeInput> timeInput_;
};

} // namespace common::ui::components
