#pragma once

#include "common/ui/ColorPicker.h"
#include "common/ui/components/form/ControlArgs.h"
#include "common/ui/components/form/FormControl.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace common::ui::components::form {

// A colour dot as a form control: the value is the colour. The dot's bubbling colour event rises through it.
class ColorPickerFormControl : public FormControl {
    PLATFORM_CLASS(ColorPickerFormControl)

    static std::shared_ptr<ColorPickerFormControl>
    create(double width = 10, double height = 35, std::uint32_t color = 0xFFFFFF,
           std::optional<ColorPickerSelector::Palette> colorPalette = std::nullopt);

    // Width, height, colour, palette (a JSON array of colours).
    static std::shared_ptr<FormControl> fromArgs(const ControlArgs& args);

    const std::shared_ptr<ColorPicker>& colorPicker() const { return colorPicker_; }

    Value get_value() const override { return colorPicker_->get_color(); }
    // Anything that is not a number (nothing included) is 0, black.
    Value set_value(const Value& value) override;

protected:
    ColorPickerFormControl() = default;
    void init(double width, double height, std::uint32_t color, std::optional<ColorPickerSelector::Palette> palette);

private:
    std::shared_ptr<ColorPicker> colorPicker_;
};

} // namespace common::ui::components::form
