/*
 * Wraps a colour picker so that a form can read and write its colour as a JSON value. Both ways of
 * creating it end in the same setup, which makes the picker that the value methods rely on.
 * Incoming values are reduced to 32 unsigned bits before they reach the picker.
 */
#include "common/ui/components/form/ColorPickerFormControl.h"

#include <cmath>

namespace common::ui::components::form {

std::shared_ptr<ColorPickerFormControl> ColorPickerFormControl::create(double width, double height,
                                                                       std::uint32_t color,
                                                                       std::optional<ColorPickerSelector::Palette> palette) {
    std::shared_ptr<ColorPickerFormControl> control(new ColorPickerFormControl());
    control->init(width, height, color, std::move(palette));
    return control;
}

std::shared_ptr<FormControl> ColorPickerFormControl::fromArgs(const ControlArgs& args) {
    std::optional<ColorPickerSelector::Palette> palette;
    if (auto list = args.json(3); list && list->is_array()) {
        palette.emplace();
        // Entries that aren't integers are dropped: [255, "x", 1.5] leaves a palette of just 255.
        // An empty array still gives an empty palette, unlike a missing one, which passes nothing.
        for (const auto& entry : *list)
            if (entry.is_number_integer()) palette->push_back(entry.get<std::uint32_t>());
    }
    return create(args.number(0, 10), args.number(1, 35), static_cast<std::uint32_t>(args.number(2, 0xFFFFFF)),
                  std::move(palette));
}

void ColorPickerFormControl::init(double width, double height, std::uint32_t color,
                                  std::optional<ColorPickerSelector::Palette> palette) {
    FormControl::init(true);
    colorPicker_ = ColorPicker::create(color, width, height, std::nullopt, std::move(palette));
    addChild(colorPicker_);
}

FormControl::Value ColorPickerFormControl::set_value(const Value& value) {
    // Negative integers wrap, so -1 becomes 0xFFFFFFFF. Fractions are cut toward zero, 255.9
    // giving 255. The step through a signed 64-bit integer keeps negative floats defined, and
    // floats that aren't finite or reach 2^32 in size stay 0.
    std::uint32_t color = 0;
    if (value.is_number_unsigned()) color = value.get<std::uint32_t>();
    else if (value.is_number_integer()) color = static_cast<std::uint32_t>(value.get<std::int64_t>());
    else if (value.is_number_float() && std::isfinite(value.get<double>()) && std::abs(value.get<double>()) < 4294967296.0)
        color = static_cast<std::uint32_t>(static_cast<std::int64_t>(value.get<double>()));
    colorPicker_->set_color(color);
    return color;
}

} // namespace common::ui::components::form
