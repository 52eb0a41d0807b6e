#pragma once

#include "common/IResizable.h"
#include "platform/Sprite.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace common {

// The depth recorded per sortable child, in the order the children were first recorded. Entries do not keep their
// child alive; a destroyed child drops out of the order.
class SpriteDepths {
public:
    std::optional<double> get(const platform::DisplayObject* child) const;
    void set(const std::shared_ptr<platform::DisplayObject>& child, double depth);
    void erase(const platform::DisplayObject* child);
    const std::vector<std::pair<std::weak_ptr<platform::DisplayObject>, double>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::weak_ptr<platform::DisplayObject>, double>> entries_;
};

// A full-window screen: passes resizes on to the screens it holds and keeps its sortable children in depth order
// below all others.
class Resizable : public platform::Sprite, public IResizable {
    PLATFORM_CLASS(Resizable)

    static std::shared_ptr<Resizable> create();

    // Forwards to every child that is itself a full-window screen.
    void resize(std::optional<double> width, std::optional<double> height) override;
    // Adds (or brings to the top) and records the depth, then re-sorts.
    void addSortableChild(const std::shared_ptr<platform::DisplayObject>& child, double depth = 0);
    void removeSortableChild(const std::shared_ptr<platform::DisplayObject>& child);
    // Sortable children to the lowest indices, ascending depth; depths less than 1 apart count as equal.
    void update();

    SpriteDepths spriteDepths;

protected:
    Resizable() = default;
};

} // namespace common
