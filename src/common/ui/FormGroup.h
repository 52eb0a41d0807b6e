#pragma once

#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "common/ui/components/form/ControlArgs.h"
#include "common/ui/components/form/FormControl.h"

#include <memory>
#include <optional>
#include <string>

namespace common::ui {

// One labelled input of a form: an optional caption above a control built from a control class and an argument
// list, and the key (`field`) its value is read and written under. Reports its box size, 0 where none was given.
class FormGroup : public Col {
    PLATFORM_CLASS(FormGroup)

    using FormControl = components::form::FormControl;
    using ControlArgs = components::form::ControlArgs;
    using ControlFactory = components::form::ControlFactory;

    static constexpr const char* TYPE_TEXT = "text";
    static constexpr const char* TYPE_EMAIL = "email";
    static constexpr const char* TYPE_PASSWORD = "password";
    static constexpr double DEFAULT_SPACING = 7;

    // Without a control class, a rounded text input; without arguments, the control gets (width, height).
    static std::shared_ptr<FormGroup> create(const std::string& field, const std::optional<std::string>& label = {},
                                             const std::optional<std::string>& placeholder = {}, Size width = {},
                                             Size height = {}, ControlFactory controlClass = nullptr,
                                             std::optional<ControlArgs> controlArgs = {},
                                             std::optional<double> spacing = {});

    double width() const override { return boxWidth.value_or(0); }
    double height() const override { return boxHeight.value_or(0); }

    FormControl::Value get_value() const { return control->get_value(); }
    FormControl::Value set_value(const FormControl::Value& value) { return control->set_value(value); }

    virtual std::shared_ptr<Label> createLabel(const std::string& text, const Label::Format& format, Size width);
    // What stands above the control; nothing without a caption.
    virtual std::shared_ptr<platform::DisplayObject> createCustomLabel(Size width);

    std::shared_ptr<FormControl> control;
    std::string field;
    std::optional<std::string> label;

protected:
    FormGroup() = default;
    void init(const std::string& field, const std::optional<std::string>& label,
              const std::optional<std::string>& placeholder, Size width, Size height, ControlFactory controlClass,
              std::optional<ControlArgs> controlArgs, double spacing);
};

// A form group with a smaller bold caption and tighter spacing.
class FormGroupCompact : public FormGroup {
    PLATFORM_CLASS(FormGroupCompact)

    static constexpr double DEFAULT_SPACING = 2;

    static std::shared_ptr<FormGroupCompact> create(const std::string& field,
                                                    const std::optional<std::string>& label = {},
                                                    const std::optional<std::string>& placeholder = {},
                                                    Size width = {}, Size height = {},
                                                    ControlFactory controlClass = nullptr,
                                                    std::optional<ControlArgs> controlArgs = {},
                                                    std::optional<double> spacing = {});

    // Without a format: the language's bold font, size 11, black, letter spacing 0.
    std::shared_ptr<Label> createLabel(const std::string& text, const Label::Format& format, Size width) override;

protected:
    FormGroupCompact() = default;
};

} // namespace common::ui
