/*
 * Stores how one object wants to be placed and passes changes on to its group. Alignment, fit and
 * margin setters write their field first and then ask the linked group for a full layout, which
 * reads the new value back through the getters. Without a live group they only store.
 */
#include "common/ui/layout/LayoutItem.h"

#include "common/ui/layout/LayoutGroup.h"
#include "platform/Sprite.h"

namespace common::ui::layout {

// An absent word becomes left or top here; the setters store an absent word as it is.
LayoutItem::LayoutItem(std::shared_ptr<platform::DisplayObject> object, Word horizontalAlign, Word verticalAlign,
                       bool fitSize)
    : displayObject(std::move(object)), horizontalAlign_(horizontalAlign ? std::move(horizontalAlign) : "left"),
      verticalAlign_(verticalAlign ? std::move(verticalAlign) : "top"), fitSize_(fitSize) {}

void LayoutItem::relayoutGroup() {
    if (auto group = layoutGroup.lock()) group->invalidateLayout();
}

LayoutItem::Word LayoutItem::set_horizontalAlign(Word word) { return relayout(horizontalAlign_, std::move(word)); }
LayoutItem::Word LayoutItem::set_verticalAlign(Word word) { return relayout(verticalAlign_, std::move(word)); }
bool LayoutItem::set_fitSize(bool value) { return relayout(fitSize_, value); }
double LayoutItem::set_marginLeft(double value) { return relayout(marginLeft_, value); }
double LayoutItem::set_marginRight(double value) { return relayout(marginRight_, value); }
double LayoutItem::set_marginTop(double value) { return relayout(marginTop_, value); }
double LayoutItem::set_marginBottom(double value) { return relayout(marginBottom_, value); }

// Writes all the sides before the single layout, so the group never sees half-changed margins.
double LayoutItem::set_margin(double value) {
    margin_ = marginLeft_ = marginRight_ = marginTop_ = marginBottom_ = value;
    relayoutGroup();
    return value;
}

bool LayoutItem::set_useHandCursor(bool value) {
    // Other display objects have no button mode; for them only the flag is kept.
    if (auto* sprite = dynamic_cast<platform::Sprite*>(displayObject.get())) {
        sprite->setButtonMode(value);
        sprite->setUseHandCursor(value);
    }
    useHandCursor = value;
    return value;
}

} // namespace common::ui::layout
