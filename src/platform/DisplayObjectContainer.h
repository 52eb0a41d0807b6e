#pragma once

#include "platform/InteractiveObject.h"

#include <limits>
#include <memory>
#include <vector>

namespace platform {

// An ordered child list; index 0 is drawn first (bottom).
class DisplayObjectContainer : public InteractiveObject {
    PLATFORM_CLASS(DisplayObjectContainer)

    static std::shared_ptr<DisplayObjectContainer> create();
    // Children that outlive the container are left parentless.
    ~DisplayObjectContainer() override;

    // Appends on top; a child of another parent leaves it first; a child of this one moves to the top.
    virtual std::shared_ptr<DisplayObject> addChild(const std::shared_ptr<DisplayObject>& child);
    // Inserts at index, clamped to [0, numChildren].
    virtual std::shared_ptr<DisplayObject> addChildAt(const std::shared_ptr<DisplayObject>& child, int index);
    // A non-child is ignored (null).
    virtual std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    // Removes the inclusive range [begin, end], clamped.
    void removeChildren(int begin = 0, int end = std::numeric_limits<int>::max());
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    int getChildIndex(const std::shared_ptr<DisplayObject>& child) const { return getChildIndex(child.get()); }
    // 0 <= index < n moves the child there, n moves it to the top; other indices leave it in place.
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
    void swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b);
    void swapChildrenAt(int a, int b);
    int numChildren() const { return static_cast<int>(children_.size()); }
    // Deep: true for this container and every descendant.
    bool contains(const DisplayObject* o) const;
    bool contains(const std::shared_ptr<DisplayObject>& o) const { return contains(o.get()); }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    DisplayObject* hitSurface(double localX, double localY, HitMode mode) override;

protected:
    DisplayObjectContainer() = default;
    // The children's part of hitSurface (front to back).
    DisplayObject* hitChildren(double localX, double localY, HitMode mode);

private:
    void attach(const std::shared_ptr<DisplayObject>& child, int index);
    void detach(DisplayObject* child);

    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
};

} // namespace platform
