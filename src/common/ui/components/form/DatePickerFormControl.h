#pragma once

#include "common/ui/DatePicker.h"
#include "common/ui/components/form/ControlArgs.h"
#include "common/ui/components/form/FormControl.h"

#include <memory>
#include <optional>
#include <string>

namespace common::ui::components::form {

// A date field as a form control: the value is the shown date text. Passes on every "change" of the field
// (a day chosen, a date written) as its own until it is disposed.
class DatePickerFormControl : public FormControl {
    PLATFORM_CLASS(DatePickerFormControl)

    // The field is given 1.25 more than the height.
    static constexpr double EXTRA_HEIGHT = 1.25;

    static std::shared_ptr<DatePickerFormControl> create(double width, double height = 35,
                                                         const std::optional<std::string>& value = std::nullopt);

    Value get_value() const override { return datePicker_->get_date(); }
    // Nothing changes nothing; anything else is read as a date text and sends "change".
    Value set_value(const Value& value) override;
    void dispose() override;

    const std::shared_ptr<DatePicker>& datePicker() const { return datePicker_; }

protected:
    DatePickerFormControl() = default;
    void init(double width, double height, const std::optional<std::string>& value);
    virtual std::shared_ptr<DatePicker> createDatePicker(const std::optional<std::string>& date, double width,
                                                         double height);

private:
    void relayChange(platform::Event& event);

    std::shared_ptr<DatePicker> datePicker_;
};

// The compact date field with a grey, slightly spaced text, for compact form groups.
class DatePickerFormControlCompact : public DatePickerFormControl {
    PLATFORM_CLASS(DatePickerFormControlCompact)

    static std::shared_ptr<DatePickerFormControlCompact> create(double width, double height = 35,
                                                                const std::optional<std::string>& value = std::nullopt);
    // Width, height, date text.
    static std::shared_ptr<FormControl> fromArgs(const ControlArgs& args);
    static platform::TextFormat getTextFormat();

protected:
    DatePickerFormControlCompact() = default;
    std::shared_ptr<DatePicker> createDatePicker(const std::optional<std::string>& date, double width,
                                                 double height) override;
};

} // namespace common::ui::components::form
