#include "common/ui/FormGroup.h"

#include "common/ui/components/form/RoundedTextInput.h"
#include "constants/Typography.h"

#include <stdexcept>

namespace common::ui {

std::shared_ptr<FormGroup> FormGroup::create(const std::string& field, const std::optional<std::string>& label,
                                             const std::optional<std::string>& placeholder, Size width, Size height,
                                             ControlFactory controlClass, std::optional<ControlArgs> controlArgs,
                                             std::optional<double> spacing) {
    std::shared_ptr<FormGroup> group(new FormGroup());
    group->init(field, label, placeholder, width, height, std::move(controlClass), std::move(controlArgs),
                spacing.value_or(DEFAULT_SPACING));
    return group;
}

void FormGroup::init(const std::string& fieldKey, const std::optional<std::string>& caption,
                     const std::optional<std::string>& placeholder, Size width, Size height,
                     ControlFactory controlClass, std::optional<ControlArgs> controlArgs, double spacing) {
    field = fieldKey;
    label = caption;
    if (!controlClass) controlClass = &components::form::RoundedTextInput::fromArgs;
    if (!controlArgs) {
        std::vector<ControlArgs::Arg> args;
        args.emplace_back(width ? ControlArgs::Arg(*width) : ControlArgs::Arg());
        args.emplace_back(height ? ControlArgs::Arg(*height) : ControlArgs::Arg());
        controlArgs = ControlArgs(std::move(args));
    }
    control = controlClass(*controlArgs);
    if (!control) throw std::runtime_error("FormGroup: the control class made no form control for " + field);
    if (placeholder) control->set_placeholder(*placeholder);
    Items items;
    if (auto caption = createCustomLabel(width)) items.push_back(caption);
    items.push_back(control);
    Ordered::init(&items, width, height, 0, 1, 0, {}, {}, 0);
    set_spacing(spacing);
}

std::shared_ptr<Label> FormGroup::createLabel(const std::string& text, const Label::Format& format, Size width) {
    return Label::create(text, format, width);
}

std::shared_ptr<platform::DisplayObject> FormGroup::createCustomLabel(Size width) {
    if (!label || label->empty()) return nullptr;
    return createLabel(*label, std::nullopt, width);
}

std::shared_ptr<FormGroupCompact> FormGroupCompact::create(const std::string& field,
                                                           const std::optional<std::string>& label,
                                                           const std::optional<std::string>& placeholder,
                                                           Size width, Size height, ControlFactory controlClass,
                                                           std::optional<ControlArgs> controlArgs,
                                                           std::optional<double> spacing) {
    std::shared_ptr<FormGroupCompact> group(new FormGroupCompact());
    group->init(field, label, placeholder, width, height, std::move(controlClass), std::move(controlArgs),
                spacing.value_or(DEFAULT_SPACING));
    return group;
}

std::shared_ptr<Label> FormGroupCompact::createLabel(const std::string& text, const Label::Format& format,
                                                     Size width) {
    if (format) return FormGroup::createLabel(text, format, width);
    platform::TextFormat compact(constants::Typography::get_fontNameBold(), 11, 0x000000, true);
    compact.letterSpacing = 0;
    return FormGroup::createLabel(text, compact, width);
}

} // namespace common::ui
