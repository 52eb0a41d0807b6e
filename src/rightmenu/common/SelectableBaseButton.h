#pragma once

#include "platform/Sprite.h"

#include <memory>

namespace rightmenu::common {

// A button that is either selected or not and shows a hover look while the pointer rests on an unselected one.
// It draws nothing: subclasses switch their looks in the two hooks. Every write of `selected` clears the hover.
class SelectableBaseButton : public platform::Sprite {
    PLATFORM_CLASS(SelectableBaseButton)

    bool get_selected() const { return _selected; }
    // Runs both hooks also when the value does not change.
    bool set_selected(bool value);
    bool get_hovered() const { return _hovered; }
    bool set_hovered(bool value);
    void dispose();

protected:
    SelectableBaseButton() = default;
    void init();
    virtual void onSelected() {}
    virtual void onHovered() {}

private:
    void onMouseOver();
    void onMouseOut();
    void onMouseClick();

    bool _hovered = false;
    bool _selected = false;
};

} // namespace rightmenu::common
