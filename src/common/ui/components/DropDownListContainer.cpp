/*
 * Assembles the pop-up's frame and the scrolling area on top of it, in the colours the virtual
 * getters give. Wheel events on the whole pop-up go straight to the scroll container's handler,
 * and dispose undoes that link. DropDownList decides when the pop-up is shown and where.
 */
#include "common/ui/components/DropDownListContainer.h"

#include "platform/MouseEvent.h"

namespace common::ui::components {

std::shared_ptr<DropDownListContainer> DropDownListContainer::create(double width, double height) {
    std::shared_ptr<DropDownListContainer> list(new DropDownListContainer(width, height));
    list->init();
    return list;
}

std::shared_ptr<DarkDropDownListContainer> DarkDropDownListContainer::create(double width, double height) {
    // init runs after construction so that the getters it calls resolve to the dark subclass.
    std::shared_ptr<DarkDropDownListContainer> list(new DarkDropDownListContainer(width, height));
    list->init();
    return list;
}

void DropDownListContainer::init() {
    const auto line = getLineColor();
    _bg = RoundedRectangle::create(_width, _height, 4, line, true, getBGColor());
    // Added before the scroll container, so the background lies behind it.
    addChild(_bg);
    _scrollContainer = ScrollContainer::create(_width, _height, getScrollContainerBGColor());
    addChild(_scrollContainer);
    _content = platform::Sprite::create();
    // The listener is bound to a raw pointer, so it relies on _scrollContainer staying alive until
    // dispose removes it.
    addEventListener(platform::MouseEvent::MOUSE_WHEEL,
                     platform::listener(_scrollContainer.get(), &ScrollContainer::scrollHandler));
}

void DropDownListContainer::scrollToSelectedItem(const std::shared_ptr<platform::DisplayObject>& row) {
    _scrollContainer->scrollIntoView(row.get());
}

void DropDownListContainer::dispose() {
    // Unhooked first, so no wheel event reaches the scroll container once it is disposed.
    removeEventListener(platform::MouseEvent::MOUSE_WHEEL,
                        platform::listener(_scrollContainer.get(), &ScrollContainer::scrollHandler));
    _scrollContainer->dispose();
}

} // namespace common::ui::components
