#pragma once

#include "common/ui/Box.h"
#include "platform/Bitmap.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <optional>
#include <string>

namespace common::ui::components {

// A radio choice built on a box: an image marks it selected, a wrapping label stands to its right. A click
// inverts the selection and raises "change" (a group keeps one selected).
class RadioButton2 : public Box {
    PLATFORM_CLASS(RadioButton2)

    static constexpr const char* ICON = "assets/img/radiobutton2_icon.png";

    static std::shared_ptr<RadioButton2> create(const std::string& label, double width, double height,
                                                std::optional<platform::TextFormat> format = {},
                                                bool selected = false);

    const std::string& get_label() const { return _label; }
    std::string set_label(const std::string& label);
    bool get_selected() const { return _selected; }
    bool set_selected(bool value);
    void onClick();
    void dispose();

    std::shared_ptr<platform::TextField> _labelTextField;
    std::shared_ptr<platform::Bitmap> _selectedBitmap;
    double _textPadding = 5;
    std::string _label;
    bool _selected = false;

protected:
    RadioButton2() = default;
};

} // namespace common::ui::components
