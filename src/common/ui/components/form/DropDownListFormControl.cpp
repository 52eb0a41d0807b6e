/*
 * Wraps a drop-down list so that a form works with the data of its records instead of their
 * positions. Setup creates and fills the list at once but holds back the host container until the
 * control is on the stage. Reading takes the data from the selected record, and writing searches
 * the records for equal data and selects by index.
 */
#include "common/ui/components/form/DropDownListFormControl.h"

namespace common::ui::components::form {

std::shared_ptr<DropDownListFormControl> DropDownListFormControl::create(
    double width, double height, std::shared_ptr<platform::DisplayObjectContainer> host,
    nlohmann::ordered_json records, std::optional<platform::TextFormat> format) {
    std::shared_ptr<DropDownListFormControl> control(new DropDownListFormControl());
    control->init(width, height, std::move(host), std::move(records), std::move(format));
    return control;
}

std::shared_ptr<FormControl> DropDownListFormControl::fromArgs(const ControlArgs& args) {
    return create(args.number(0, 0), args.number(1, 40),
                  std::dynamic_pointer_cast<platform::DisplayObjectContainer>(args.object(2)),
                  args.json(3).value_or(nlohmann::ordered_json::array()), args.format(4));
}

void DropDownListFormControl::init(double width, double height, std::shared_ptr<platform::DisplayObjectContainer> host,
                                   nlohmann::ordered_json records, std::optional<platform::TextFormat> format) {
    FormControl::init(true);
    hostComponent_ = std::move(host);
    dropDownList_ = DropDownList::create(width, height, 210, std::move(format));
    dropDownList_->set_dataSource(std::move(records));
    // The host is passed on once: the handler removes itself on the first call, so later returns
    // to the stage don't set it again.
    addEventListener(platform::Event::ADDED_TO_STAGE,
                     platform::listener(this, &DropDownListFormControl::addedToStageHandler));
    addChild(dropDownList_);
}

void DropDownListFormControl::addedToStageHandler() {
    removeEventListener(platform::Event::ADDED_TO_STAGE,
                        platform::listener(this, &DropDownListFormControl::addedToStageHandler));
    // Only a weak reference is held, so the host must be kept alive elsewhere until now; if it is
    // gone, the list receives null.
    dropDownList_->set_hostComponent(hostComponent_.lock());
}

FormControl::Value DropDownListFormControl::get_value() const {
    const auto& item = dropDownList_->get_selectedItem();
    if (!item) return nullptr;
    const auto& record = item->get_data();
    // A record that isn't an object, or has no data, reads as null, just like no selection.
    return record.is_object() && record.contains("data") ? record["data"] : Value();
}

FormControl::Value DropDownListFormControl::set_value(const Value& value) {
    const auto& records = dropDownList_->get_dataSource();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // This check must come before the lookup below, because indexing a constant JSON object
        // with a missing key is undefined.
        if (!records[i].is_object() || !records[i].contains("data")) continue;
        // JSON equality compares numbers by value (1 equals 1.0) and everything else by content.
        if (records[i]["data"] == value) {
            // The first match wins: with data 1, 2, 1 and the value 1.0, index 0 is selected.
            dropDownList_->set_selectedIndex(static_cast<int>(i));
            break;
        }
    }
    // The value comes back even when no record matched, so only reading the control again shows
    // whether the choice changed.
    return value;
}

const nlohmann::ordered_json& DropDownListFormControl::set_dataSource(nlohmann::ordered_json records) {
    return dropDownList_->set_dataSource(std::move(records));
}

} // namespace common::ui::components::form
