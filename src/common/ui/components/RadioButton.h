#pragma once

#include "common/ui/components/Component.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace common::ui::components {

// A drawn radio button: a circle, a dot while selected, a faint dot under the pointer and a one-line label.
// A click selects it (never unselects) and raises "change".
class RadioButton : public Component {
    PLATFORM_CLASS(RadioButton)

    static constexpr double PADDING = 5;

    static std::shared_ptr<RadioButton> create(double width, double height,
                                               std::optional<platform::TextFormat> format = {},
                                               std::uint32_t color = 0xFFFFFF, bool selected = false,
                                               bool listen = true);

    std::string get_label() const { return _text->text(); }
    std::string set_label(const std::string& label);
    bool get_selected() const { return _checker->visible(); }
    bool set_selected(bool value);
    void redraw(double width, double height);
    void resize(Size width, Size height) override;
    // Takes the button's colour into the caller's format, then uses it.
    void updateTextFormat(platform::TextFormat& format);
    void addListeners();
    void removeListeners();
    void dispose();
    void overHandler() { _hover->setVisible(true); }
    void outHandler() { _hover->setVisible(false); }
    void clickHandler();

    std::uint32_t _color = 0xFFFFFF;
    std::shared_ptr<platform::Shape> _hover;
    std::shared_ptr<platform::Shape> _border;
    std::shared_ptr<platform::Shape> _checker;
    std::shared_ptr<platform::TextField> _text;

protected:
    RadioButton(double width, double height) : Component(width, height) {}
};

} // namespace common::ui::components
