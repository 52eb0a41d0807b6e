#pragma once

#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/components/MenuButton.h"

#include <memory>

namespace editor::bottom {

// The magnifier with the zoom in force as a whole percentage beside it ("100%" at start). Its clicks leave it as
// "menu_button_click" with the id "zoom".
class ZoomButton : public common::ui::Row {
    PLATFORM_CLASS(ZoomButton)
public:
    static constexpr const char* ID = "zoom";
    static constexpr double ICON_WIDTH = 30;
    static constexpr double ICON_HEIGHT = 38;
    static constexpr double LABEL_WIDTH = 30;
    static constexpr double LABEL_HEIGHT = 20.9;

    static std::shared_ptr<ZoomButton> create();
    // Shows the percentage of a zoom factor.
    void setValue(double factor);
    const std::shared_ptr<common::ui::Label>& label() const { return _label; }
    const std::shared_ptr<common::ui::components::MenuButton>& button() const { return _button; }

protected:
    ZoomButton() = default;
    void init();

private:
    std::shared_ptr<common::ui::Label> _label;
    std::shared_ptr<common::ui::components::MenuButton> _button;
};

} // namespace editor::bottom
