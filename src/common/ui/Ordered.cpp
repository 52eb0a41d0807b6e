/*
 * Holds the children of rows and columns in one container sprite and manages adding, removing and
 * measuring them. Changes that affect the layout end in the virtual reorder, where a derived class
 * places the children; the version here just resets actualHeight. Callers can hold back that step
 * with a flag when they make several changes in a row. init must run first, since the container is
 * created there.
 */
#include "common/ui/Ordered.h"

#include "common/ui/SizedSprite.h"

#include <stdexcept>

namespace common::ui {

void Ordered::init(const Items* items, Size width, Size height, std::uint32_t backgroundColor,
                   double backgroundAlpha, int backgroundRadius, Word mainAxis, Word secondAxis, double padding) {
    mainAxisAlign = mainAxis ? std::move(mainAxis) : Word("start");
    secondAxisAlign = secondAxis ? std::move(secondAxis) : Word("none");
    // A container of fixed size is possible only with both sides known, and decreaseHeight depends
    // on getting this kind.
    if (width && height) childrenContainer_ = SizedSprite::create(*width, *height);
    else childrenContainer_ = platform::Sprite::create();
    Box::init(childrenContainer_, width, height, backgroundColor, backgroundAlpha, backgroundRadius, padding, {}, {});
    // Null means no items yet, so there is nothing to lay out. A list, even an empty one, goes on
    // to reorder, which reaches the derived class's version.
    if (!items) return;
    for (const auto& item : *items)
        if (!childrenContainer_->contains(item)) childrenContainer_->addChild(item);
    reorder();
}

void Ordered::resize(Size width, Size height) {
    Box::resize(width, height);
    reorder();
}

void Ordered::reorder() {
    actualHeight = 0;
}

// Zero until init has created the container.
double Ordered::width() const {
    return childrenContainer_ ? childrenContainer_->width() : 0;
}

double Ordered::height() const {
    return childrenContainer_ ? childrenContainer_->height() : 0;
}

double Ordered::set_spacing(double value) {
    spacing_ = value;
    reorder();
    return spacing_;
}

const Ordered::Items& Ordered::get_children() const {
    return childrenContainer_->children();
}

// Spacing is not included; a caller that needs the full run adds it, as Row does for
// "spaceAround".
double Ordered::get_childrenWidth() const {
    double sum = 0;
    for (const auto& child : get_children()) sum += getChildWidth(*child);
    return sum;
}

bool Ordered::addItem(const std::shared_ptr<platform::DisplayObject>& item, bool reorderAfter) {
    return addItemAt(item, childrenContainer_->numChildren(), reorderAfter);
}

// An item already inside is refused with false and keeps its place, so this cannot be used to move
// a child to another index.
bool Ordered::addItemAt(const std::shared_ptr<platform::DisplayObject>& item, int index, bool reorderAfter) {
    if (childrenContainer_->contains(item)) return false;
    childrenContainer_->addChildAt(item, index);
    if (reorderAfter) reorder();
    return true;
}

void Ordered::addItems(const Items& items, bool reorderAfter) {
    bool added = false;
    // The call stands on the left of || so that it runs for every item; the other way round, the
    // first success would skip the rest. Passing false leaves one layout pass for the whole batch.
    for (const auto& item : items) added = addItem(item, false) || added;
    if (added && reorderAfter) reorder();
}

void Ordered::removeItem(const std::shared_ptr<platform::DisplayObject>& item, bool reorderAfter) {
    if (!childrenContainer_->contains(item)) return;
    // The item's own parent does the removing, so that need not be the container itself.
    if (auto* parent = item->parent()) parent->removeChild(item);
    if (reorderAfter) reorder();
}

// Resets actualHeight directly instead of calling reorder, as no children are left to place.
void Ordered::removeAllItems() {
    childrenContainer_->removeChildren();
    actualHeight = 0;
}

void Ordered::decreaseHeight() {
    auto sized = std::dynamic_pointer_cast<SizedSprite>(childrenContainer_);
    if (!sized) throw std::runtime_error("Size not set - decrease height not available");
    sized->decreaseHeight();
}

// width() of a nested row or column leaves out its own scale, so it is applied here: content 100
// wide at scale 0.5 counts as 50. One without content counts as 0. Other objects report their own
// width.
double Ordered::getChildWidth(const platform::DisplayObject& child) {
    if (auto* ordered = dynamic_cast<const Ordered*>(&child)) {
        const auto& content = ordered->get_content();
        return content ? content->width() * ordered->scaleX() : 0;
    }
    return child.width();
}

double Ordered::getChildHeight(const platform::DisplayObject& child) {
    if (auto* ordered = dynamic_cast<const Ordered*>(&child)) {
        const auto& content = ordered->get_content();
        return content ? content->height() * ordered->scaleY() : 0;
    }
    return child.height();
}

} // namespace common::ui
