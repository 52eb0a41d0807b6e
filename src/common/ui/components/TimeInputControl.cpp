/*
 * Wraps a time input so that a form can read, write and watch it as one control. Values pass as a
 * pair of texts, which set_value() parses into row numbers; the index methods work on list
 * positions instead, which lie one higher because N/A is row 0. A change in either list reaches
 * onChange(), which announces it again from the control.
 */
#include "common/ui/components/TimeInputControl.h"

#include "language/LanguageManager.h"
#include "platform/Numbers.h"

namespace common::ui::components {

std::shared_ptr<TimeInputControl> TimeInputControl::create() {
    std::shared_ptr<TimeInputControl> control(new TimeInputControl());
    control->init();
    return control;
}

std::shared_ptr<form::FormControl> TimeInputControl::fromArgs(const form::ControlArgs&) { return create(); }

void TimeInputControl::init() {
    timeInput_ = TimeInput::create();
    FormControl::init(true);
    addChild(timeInput_);
    timeInput_->timeInputListHrs()->addEventListener(platform::Event::CHANGE,
                                                     platform::listener(this, &TimeInputControl::onChange));
    timeInput_->timeInputListMin()->addEventListener(platform::Event::CHANGE,
                                                     platform::listener(this, &TimeInputControl::onChange));
}

form::FormControl::Value TimeInputControl::get_value() const {
    return Value::array({timeInput_->get_hrs(), timeInput_->get_min()});
}

form::FormControl::Value TimeInputControl::set_value(const Value& value) {
    auto number = [&](std::size_t i) {
        // Not an array, too short, or not a string at this place: each counts as N/A instead of
        // failing.
        if (!value.is_array() || i >= value.size() || !value[i].is_string()) return TimeInput::NOT_AVAILABLE;
        const std::string& text = value[i].get_ref<const std::string&>();
        // A decimal reading: "08" is 8.
        std::size_t start = 0;
        while (start < text.size() && text[start] == '0' && start + 1 < text.size()) ++start;
        // For "08" start is 1 and "8" is parsed; "00" keeps its last digit, giving 0, and text
        // that is no number gives -1.
        return platform::parseInt(text.substr(start)).value_or(TimeInput::NOT_AVAILABLE);
    };
    auto select = [](DropDownList& list, int n, int count) {
        // -1 passes and picks the N/A row; 24 for the hours, or 60 for the minutes, is out of
        // range and the list keeps its choice.
        if (n >= TimeInput::NOT_AVAILABLE && n < count) list.selectItemByData(n);
    };
    select(*timeInput_->timeInputListHrs(), number(0), 24);
    select(*timeInput_->timeInputListMin(), number(1), 60);
    return value;
}

void TimeInputControl::dispose() {
    // Takes off the same pair that init() put on; the lists remain, so the value can still be read
    // afterwards.
    timeInput_->timeInputListHrs()->removeEventListener(platform::Event::CHANGE,
                                                        platform::listener(this, &TimeInputControl::onChange));
    timeInput_->timeInputListMin()->removeEventListener(platform::Event::CHANGE,
                                                        platform::listener(this, &TimeInputControl::onChange));
}

std::array<int, 2> TimeInputControl::getValueByIndex() const {
    return {timeInput_->timeInputListHrs()->get_selectedIndex(), timeInput_->timeInputListMin()->get_selectedIndex()};
}

void TimeInputControl::setValueByIndex(int hoursIndex, int minutesIndex) {
    timeInput_->timeInputListHrs()->set_selectedIndex(hoursIndex);
    timeInput_->timeInputListMin()->set_selectedIndex(minutesIndex);
}

std::string TimeInputControl::getUserFacingValue(int index) {
    if (index == 0) return language::LanguageManager::t("N/A", "9965");
    // Index 1 gives "0" and 10 gives "9", without the leading zero the rows show.
    return std::to_string(index - 1);
}

void TimeInputControl::onChange() { dispatchEvent(platform::Event(platform::Event::CHANGE)); }

} // namespace common::ui::components
