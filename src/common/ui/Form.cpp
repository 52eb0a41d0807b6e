#include "common/ui/Form.h"

#include "common/ui/Col.h"
#include "common/ui/Row.h"
#include "platform/Trace.h"

#include <stdexcept>

namespace common::ui {

std::shared_ptr<Form> Form::create(const Items& items, const std::optional<std::string>& type) {
    std::shared_ptr<Form> form(new Form());
    form->init(items, type);
    return form;
}

void Form::init(const Items& items, const std::optional<std::string>& type) {
    Box::init(nullptr, {}, {}, 0, 1, 0, 0, {}, {});
    const std::string layout = type.value_or(VERTICAL);
    if (layout == HORIZONTAL) formContainer_ = Row::create();
    else if (layout == VERTICAL) formContainer_ = Col::create();
    else throw std::runtime_error("Unknown form type: " + layout);

    for (const auto& item : items) {
        if (auto ordered = std::dynamic_pointer_cast<Ordered>(item)) addFormGroupsFromOrdered(ordered->get_children());
        fileGroup(item);
        if (auto form = std::dynamic_pointer_cast<Form>(item)) subforms_.push_back(form);
        formContainer_->addItem(item);
    }
    set_content(formContainer_);
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &Form::addedToStageHandler));
}

void Form::addFormGroupsFromOrdered(const Items& children) {
    for (const auto& child : children) {
        if (auto ordered = std::dynamic_pointer_cast<Ordered>(child)) addFormGroupsFromOrdered(ordered->get_children());
        fileGroup(child);
    }
}

void Form::fileGroup(const std::shared_ptr<platform::DisplayObject>& item) {
    if (auto group = std::dynamic_pointer_cast<FormGroup>(item)) formGroups_[group->field] = group;
}

Form::FormData Form::get_data() const {
    FormData data = FormData::object();
    for (const auto& [key, group] : formGroups_) data[key] = group->get_value();
    return data;
}

Form::FormData Form::set_data(const FormData& data) {
    if (data.is_object()) {
        for (const auto& [key, value] : data.items()) {
            const auto found = formGroups_.find(key);
            if (found == formGroups_.end()) {
                platform::trace("set_data: missing formgroup with key " + key);
                continue;
            }
            found->second->set_value(value);
        }
    }
    return get_data();
}

void Form::addedToStageHandler() {
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &Form::removedFromStageHandler));
    initialize();
}

void Form::removedFromStageHandler() {
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &Form::addedToStageHandler));
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &Form::removedFromStageHandler));
    dispose();
}

} // namespace common::ui
