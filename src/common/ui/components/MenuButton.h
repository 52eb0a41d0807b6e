#pragma once

#include "common/ui/components/IDisableable.h"

#include "common/ui/Box.h"

#include <string>

namespace common::ui::components {

// A fixed-size tool-bar icon reporting every mouse action as a MenuButtonEvent with its id; toggle-able ones
// flip on each click and glow while toggled. A disabled button is dimmed and deaf to the mouse.
class MenuButton : public Box, public IDisableable {
    PLATFORM_CLASS(MenuButton)

    static std::shared_ptr<MenuButton> create(double width, double height, const std::string& id,
                                              const std::string& assetId, bool disabled = false,
                                              bool toggleAble = false);

    bool get_toggled() const { return toggled_; }
    bool set_toggled(bool value);
    bool get_disabled() const override { return !buttonMode(); }
    bool set_disabled(bool value);

    void onClick();
    void onDown();
    void onUp();
    void onOut();
    void onReleaseOutside();
    void onRollOut();

    std::string _id;
    bool _toggleAble = false;

protected:
    MenuButton() = default;

private:
    void report(const char* type, bool toggled = false);

    bool toggled_ = false;
};

} // namespace common::ui::components
