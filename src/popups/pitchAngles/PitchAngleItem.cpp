/*
 * Builds one clickable thumbnail from an optional image path and an id. create runs init straight
 * after construction, which makes the bitmap and attaches the mouse listeners. From then on
 * hovering changes only the bitmap's alpha, and a click dispatches the stored id. When the bitmap
 * leaves the stage, the listeners come off again.
 */
#include "popups/pitchAngles/PitchAngleItem.h"

#include "common/ui/events/MenuButtonEvent.h"
#include "platform/Assets.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"

namespace popups::pitchAngles {

std::shared_ptr<PitchAngleItem> PitchAngleItem::create(const std::optional<std::string>& path, const std::string& id) {
    auto item = std::shared_ptr<PitchAngleItem>(new PitchAngleItem());
    item->init(path, id);
    return item;
}

void PitchAngleItem::init(const std::optional<std::string>& path, const std::string& id) {
    // Without a path _icon stays null and _id empty. The hover handlers use _icon unchecked, which
    // holds because they are registered only in this branch.
    if (path) {
        _id = id;
        _icon = platform::Bitmap::create(platform::Assets::getBitmapData("assets/img/" + *path + ".png"), "auto", true);
        _icon->setWidth(WIDTH);
        _icon->setHeight(HEIGHT);
        addChild(_icon);
        addEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &PitchAngleItem::onMouseOver));
        addEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &PitchAngleItem::onMouseOut));
        addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &PitchAngleItem::onMouseClick));
        // The listener sits on the bitmap, not on the item, so onIconDispose has to take it off
        // _icon as well.
        _icon->addEventListener(platform::Event::REMOVED_FROM_STAGE,
                                platform::listener(this, &PitchAngleItem::onIconDispose));
    }
    setButtonMode(true);
    setUseHandCursor(true);
}

void PitchAngleItem::onMouseOver() { _icon->setAlpha(HOVER_ALPHA); }

void PitchAngleItem::onMouseOut() { _icon->setAlpha(1); }

void PitchAngleItem::onMouseClick() {
    dispatchEvent(common::ui::events::MenuButtonEvent(common::ui::events::MenuButtonEvent::CLICK, _id));
}

// The bitmap data belongs to the asset cache, which hands it to the next picker: only the listeners go.
void PitchAngleItem::onIconDispose() {
    // Each removal must name the same event, object and method as its registration in init; a
    // listener added there needs its counterpart here.
    removeEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &PitchAngleItem::onMouseOver));
    removeEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &PitchAngleItem::onMouseOut));
    removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &PitchAngleItem::onMouseClick));
    _icon->removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                               platform::listener(this, &PitchAngleItem::onIconDispose));
}

} // namespace popups::pitchAngles
