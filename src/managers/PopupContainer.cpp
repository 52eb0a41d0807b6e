/*
 * Wraps one popup as its child and places it within a layer by the popup's optional edge
 * distances.
 */
#include "managers/PopupContainer.h"

namespace managers {
namespace {

// From the near anchor, else from the far one, else centred; never rounded.
double place(double layer, double size, const std::optional<double>& near, const std::optional<double>& far) {
    // In a layer of 800 with a size of 200, near 10 gives 10, far 10 gives 590 and neither gives
    // 300. Near wins when both are set.
    if (near) return *near;
    if (far) return layer - size - *far;
    return (layer - size) * 0.5;
}

} // namespace

std::shared_ptr<PopupContainer> PopupContainer::create(const std::shared_ptr<popups::Popup>& popup) {
    std::shared_ptr<PopupContainer> container(new PopupContainer());
    container->_popup = popup;
    container->addChild(popup);
    return container;
}

void PopupContainer::resize(std::optional<double> width, std::optional<double> height) {
    // A missing width counts as 0.
    _popup->setX(place(width.value_or(0), _popup->width(), _popup->left, _popup->right));
    _popup->setY(place(height.value_or(0), _popup->height(), _popup->top, _popup->bottom));
}

} // namespace managers
