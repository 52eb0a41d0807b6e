#pragma once

#include "common/ui/components/Component.h"

#include <memory>

namespace common::ui::components {

// A list row: hovered while the mouse is over it and it is not selected; chosen by a click ("complete" that
// bubbles) or by `click` (one that does not).
class BaseListItem : public Component {
    PLATFORM_CLASS(BaseListItem)

    static std::shared_ptr<BaseListItem> create(double width, double height);

    bool get_selected() const { return _selected; }
    virtual bool set_selected(bool value);
    bool get_hovered() const { return _hovered; }
    virtual bool set_hovered(bool value);
    void onMouseOver();
    void onMouseOut();
    void onMouseClick();
    void click();
    void dispose();

    bool _hovered = false;
    bool _selected = false;

protected:
    BaseListItem(double width, double height) : Component(width, height) {}
    void init();
};

} // namespace common::ui::components
