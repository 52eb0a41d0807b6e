/*
 * Forwards window resizes to nested screens and turns recorded depths into child indices. Adding
 * or removing a sortable child changes the display list first, then the depth record, then runs
 * update. The records hold weak references, so the code that reads them has to skip destroyed
 * children.
 */
#include "common/Resizable.h"

#include <algorithm>
#include <cmath>

namespace common {

std::optional<double> SpriteDepths::get(const platform::DisplayObject* child) const {
    for (const auto& [object, depth] : entries_) {
        // Without the expired check a null child would match a destroyed entry, whose lock is null
        // too.
        if (!object.expired() && object.lock().get() == child) return depth;
    }
    return std::nullopt;
}

void SpriteDepths::set(const std::shared_ptr<platform::DisplayObject>& child, double depth) {
    std::erase_if(entries_, [](const auto& entry) { return entry.first.expired(); });
    // A known child keeps its place in the list and only its depth changes.
    for (auto& entry : entries_) {
        if (entry.first.lock() == child) {
            entry.second = depth;
            return;
        }
    }
    entries_.emplace_back(child, depth);
}

void SpriteDepths::erase(const platform::DisplayObject* child) {
    std::erase_if(entries_, [child](const auto& entry) {
        const auto object = entry.first.lock();
        return !object || object.get() == child;
    });
}

std::shared_ptr<Resizable> Resizable::create() {
    return std::shared_ptr<Resizable>(new Resizable());
}

void Resizable::resize(std::optional<double> width, std::optional<double> height) {
    const int count = numChildren();
    for (int i = 0; i < count; ++i) {
        if (auto* screen = dynamic_cast<IResizable*>(getChildAt(i).get())) screen->resize(width, height);
    }
}

void Resizable::addSortableChild(const std::shared_ptr<platform::DisplayObject>& child, double depth) {
    // Has to come before update, which moves only children whose parent is this object.
    addChild(child);
    spriteDepths.set(child, depth);
    update();
}

void Resizable::removeSortableChild(const std::shared_ptr<platform::DisplayObject>& child) {
    removeChild(child);
    spriteDepths.erase(child.get());
    update();
}

void Resizable::update() {
    // Sorts a copy, so the first-recorded order in spriteDepths is left intact.
    auto ordered = spriteDepths.entries();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return std::trunc(a.second - b.second) < 0; });
    int index = 0;
    for (const auto& [weak, depth] : ordered) {
        const auto child = weak.lock();
        if (!child) continue;
        if (child->parent() == this) setChildIndex(child, index);
        ++index;
    }
}

} // namespace common
