/*
 * Wraps a date field as a form control, in a plain and a compact variant. Both share one setup,
 * which asks an overridable method for the field, listens to its changes and adds it as a child.
 * From then on a change in the field is sent out again from the control, until disposal removes
 * the listener. Values pass through to the field as text.
 */
#include "common/ui/components/form/DatePickerFormControl.h"

#include "constants/Typography.h"

namespace common::ui::components::form {

std::shared_ptr<DatePickerFormControl> DatePickerFormControl::create(double width, double height,
                                                                     const std::optional<std::string>& value) {
    std::shared_ptr<DatePickerFormControl> control(new DatePickerFormControl());
    control->init(width, height, value);
    return control;
}

void DatePickerFormControl::init(double width, double height, const std::optional<std::string>& value) {
    FormControl::init(true);
    // The virtual call picks the variant's field. It works because setup runs after construction;
    // inside the base constructor the compact override wouldn't be reached. A height of 35 gives a
    // field of 36.25.
    datePicker_ = createDatePicker(value, width, height + EXTRA_HEIGHT);
    // Registered after the field was built: the field's own first "change" is not passed on.
    datePicker_->addEventListener(platform::Event::CHANGE, platform::listener(this, &DatePickerFormControl::relayChange));
    addChild(datePicker_);
}

std::shared_ptr<DatePicker> DatePickerFormControl::createDatePicker(const std::optional<std::string>& date,
                                                                    double width, double height) {
    return DatePicker::create(date, std::nullopt, width, height);
}

FormControl::Value DatePickerFormControl::set_value(const Value& value) {
    if (value.is_null()) return datePicker_->set_date(std::nullopt);
    // A string is taken by its content, since dumping it would add quotation marks. Other JSON is
    // written out as text, so the number 2024 is read as "2024".
    return datePicker_->set_date(value.is_string() ? value.get<std::string>() : value.dump());
}

void DatePickerFormControl::dispose() {
    // Removal must name the same event, object and method as the registration in setup, or the
    // relay would stay attached.
    datePicker_->removeEventListener(platform::Event::CHANGE,
                                     platform::listener(this, &DatePickerFormControl::relayChange));
}

void DatePickerFormControl::relayChange(platform::Event& event) {
    // The field's own event is still being delivered at this point, so a copy is dispatched from
    // the control instead.
    auto copy = event.clone();
    dispatchEvent(*copy);
}

std::shared_ptr<DatePickerFormControlCompact> DatePickerFormControlCompact::create(double width, double height,
                                                                                   const std::optional<std::string>& value) {
    // The compact type is constructed here so that the inherited setup reaches its field override.
    std::shared_ptr<DatePickerFormControlCompact> control(new DatePickerFormControlCompact());
    control->init(width, height, value);
    return control;
}

std::shared_ptr<FormControl> DatePickerFormControlCompact::fromArgs(const ControlArgs& args) {
    // A missing or mistyped width becomes 0 and height 35; without a text the field gets no date.
    return create(args.number(0, 0), args.number(1, 35), args.text(2));
}

platform::TextFormat DatePickerFormControlCompact::getTextFormat() {
    platform::TextFormat format(constants::Typography::get_fontName(), 12, 0x545354, false);
    format.align = "left";
    format.letterSpacing = 0.5;
    return format;
}

std::shared_ptr<DatePicker> DatePickerFormControlCompact::createDatePicker(const std::optional<std::string>& date,
                                                                           double width, double height) {
    return DatePickerCompact::create(date, getTextFormat(), width, height);
}

} // namespace common::ui::components::form
