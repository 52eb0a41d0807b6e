#pragma once

#include "platform/ColorTransform.h"
#include "platform/EventDispatcher.h"
#include "platform/Filters.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DisplayObjectContainer;
class Stage;
struct RenderContext;
struct RenderCache;

namespace detail {
// Blocks for display objects, kept per thread by size once freed and handed out again before asking the general
// allocator: a rebuilt long list frees and makes thousands of objects of a few sizes at once.
void* takeDisplayBlock(std::size_t bytes);
void keepDisplayBlock(void* p, std::size_t bytes) noexcept;

// Allocates a display object and its shared count together (std::allocate_shared), also through a protected
// constructor: the classes befriend it. A long list's row is several objects; each saves an allocation.
template <class T> struct OneBlock {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;
    OneBlock() = default;
    template <class U> OneBlock(const OneBlock<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(takeDisplayBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { keepDisplayBlock(p, n * sizeof(T)); }
    template <class U, class... A> void construct(U* p, A&&... args) { ::new (static_cast<void*>(p)) U(std::forward<A>(args)...); }
    template <class U> bool operator==(const OneBlock<U>&) const noexcept { return true; }
};
} // namespace detail

// The create() functions' way to build a display class with a PLATFORM_CLASS line.
template <class T, class... A> std::shared_ptr<T> makeDisplayObject(A&&... args) {
    return std::allocate_shared<T>(detail::OneBlock<T>(), std::forward<A>(args)...);
}

// Declares a display class's short name (put it first in the class body; it leaves the section public).
#define PLATFORM_CLASS(Name)                                                                                          \
    template <class> friend struct ::platform::detail::OneBlock;                                                       \
                                                                                                                      \
public:                                                                                                               \
    std::string_view className() const override { return #Name; }

// What hitSurface honours: Mouse = visibility, masks and the mouse flags; Shape = visibility and masks;
// Coverage = masks only (a mask's or hitArea's own visibility does not matter).
enum class HitMode { Mouse, Shape, Coverage };

// Anything in the display tree. Local matrix = scale, then rotate, then translate by (x, y).
class DisplayObject : public EventDispatcher {
public:
    ~DisplayObject() override;

    virtual std::string_view className() const { return "DisplayObject"; }
    std::string toString() const { return "[object " + std::string(className()) + "]"; }

    double x() const { return x_; }
    void setX(double v);
    double y() const { return y_; }
    void setY(double v);
    double scaleX() const { return scaleX_; }
    void setScaleX(double v);
    double scaleY() const { return scaleY_; }
    void setScaleY(double v);
    // Degrees, clockwise, normalised to (-180, 180].
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    double alpha() const { return alpha_; }
    void setAlpha(double v);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    const std::string& name() const {
        if (!named_) nameBySerial();
        return name_;
    }
    void setName(std::string n) {
        name_ = std::move(n);
        named_ = true;
    }
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }
    // Set on siblings that move together (a drag): each run of consecutive dragged siblings is drawn on screen as
    // one image, as a group would be, and a move of the whole run by whole device pixels blits that image again.
    // Setting or clearing it redraws the object.
    bool dragged() const { return dragged_; }
    void setDragged(bool v);
    // Stored only; everything is drawn "normal".
    const std::string& blendMode() const { return blendMode_; }
    void setBlendMode(std::string m) { blendMode_ = std::move(m); }

    // A copy; assigning redraws. Separate from alpha: the drawn opacity is alpha x alphaMultiplier (+ offset).
    ColorTransform colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct);
    // Copies both ways: changing a filter after assigning has no effect until it is assigned again.
    std::vector<std::shared_ptr<BitmapFilter>> filters() const;
    void setFilters(const std::vector<std::shared_ptr<BitmapFilter>>& list);
    const std::vector<std::shared_ptr<const BitmapFilter>>& filterList() const { return filters_; }

    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const;
    // The application's main object for objects inside it, the stage for other objects on the stage, else null.
    DisplayObject* root() const;

    std::shared_ptr<DisplayObject> mask() const { return mask_.lock(); }
    void setMask(const std::shared_ptr<DisplayObject>& m);
    // This object clips another one, or serves as a sprite's hitArea: never drawn, measured or targeted.
    bool isMask() const { return !maskOf_.expired(); }
    bool isHitArea() const { return !hitAreaOf_.expired(); }

    Matrix transformMatrix() const;
    // A skewed matrix is kept as given.
    void setTransformMatrix(const Matrix& m);
    // Local to stage space (off-list: to the space of the topmost ancestor's parent).
    Matrix concatenatedMatrix() const;
    Point localToGlobal(const Point& p) const { return concatenatedMatrix().transformPoint(p); }
    Point globalToLocal(const Point& p) const { return concatenatedMatrix().inverted().transformPoint(p); }
    // The pointer's last stage position in local coordinates.
    double mouseX() const;
    double mouseY() const;

    // Drawn-content bounds in targetSpace (null = own space). Virtual so views can report a declared size.
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const { return measure(targetSpace, true); }
    // The same without stroke widths.
    Rectangle getRect(const DisplayObject* targetSpace) const { return measure(targetSpace, false); }
    virtual double width() const;
    virtual void setWidth(double v);
    virtual double height() const;
    virtual void setHeight(double v);
    bool hitTestObject(const DisplayObject& other) const;
    // Stage point inside the stage bounding box, or (shapeFlag) inside the drawn shape.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

    // Layer internals (renderer, hit testing): the non-virtual measure in the space that `m` maps local
    // coordinates to. Masks and hitArea objects among the children do not count.
    Rectangle boundsUnder(const Matrix& m, bool withStrokes) const;
    // The same in own space, kept per subtreeVersion where that is safe. `filtered` (when given) turns true when a
    // filter in the subtree draws beyond them.
    Rectangle ownSpaceBounds(bool withStrokes, bool* filtered = nullptr) const;
    // Own-space area outside which hitSurface finds nothing, whatever the mode (null: anywhere); kept like
    // ownSpaceBounds.
    std::optional<Rectangle> hitReach() const;
    // The deepest object under a local point whose drawn surface is hit, honouring visibility, masks and the
    // mouse flags; null when nothing is hit.
    virtual DisplayObject* hitSurface(double localX, double localY, HitMode mode);
    Matrix localMatrix() const;
    // Bumped on every content change; caches key on it.
    uint64_t contentVersion() const { return contentVersion_; }
    void renderOwnContent(RenderContext& ctx) { renderContent(ctx); }
    bool cachesOwnContent() const { return contentCacheable(); }
    Rectangle ownContentBounds(bool withStrokes) const { return contentBounds(withStrokes); }
    bool hitsOwnContent(double localX, double localY) const { return hitTestContent(localX, localY); }
    // The one rectangle own content fills opaquely in coverage, when that is all it draws (null: anything else).
    std::optional<Rectangle> ownFilledRectangle() const { return contentFilledRectangle(); }
    // Mask or hitArea placement in stage space (a parentless one is taken in its owner's parent space).
    Matrix maskMatrix() const;
    // Bumped when anything in this subtree changes (offscreen caches key on it).
    uint64_t subtreeVersion() const { return subtreeVersion_; }
    // Renderer bookkeeping: the stage area this subtree covered when last drawn, and the renderer's caches.
    Rectangle renderedBounds;
    bool queuedDirty = false;
    std::shared_ptr<RenderCache> renderCache;

protected:
    DisplayObject();

    // Own content (children are drawn by the container). ctx.cr maps local space to device pixels.
    virtual void renderContent(RenderContext& ctx);
    // Local bounds of own content; an empty rectangle means none.
    virtual Rectangle contentBounds(bool withStrokes) const;
    virtual bool hitTestContent(double localX, double localY) const;
    // Where hitTestContent can be true (null: anywhere); override it with hitTestContent when the content
    // bounds do not cover every hit.
    virtual std::optional<Rectangle> contentHitReach() const { return contentBounds(true); }
    virtual std::optional<Rectangle> contentFilledRectangle() const { return std::nullopt; }
    // Own content that the renderer may rasterise once and reuse until invalidateContent (vector drawings).
    virtual bool contentCacheable() const { return false; }
    // How long measured bounds hold: until the next subtreeVersion, or also only until bitmap data is disposed of
    // anywhere (BitmapData::disposals), or not beyond the question. Ordered: a subtree holds as its shortest part.
    enum class BoundsHold : uint8_t { Version, Disposals, Never };
    // Disposals when contentBounds can change before invalidateContent says so (bitmap data shared with others).
    virtual BoundsHold contentBoundsHold() const { return BoundsHold::Version; }
    // Own content changed: redraw and drop caches.
    void invalidateContent();
    // Appearance or placement changed: redraw the old and new areas.
    void invalidate();
    // Only the placement changed: what the object draws in its own space stays valid (a pure move reuses it).
    void invalidatePlacement();

    EventDispatcher* eventParent() const override;
    void listenerAdded(const std::string& type) override;
    // Stage ignores transform writes.
    virtual bool transformLocked() const { return false; }

private:
    friend class DisplayObjectContainer;
    friend class Sprite;
    Rectangle measure(const DisplayObject* targetSpace, bool withStrokes) const;
    // boundsUnder; `hold` (when given) is raised to how long the subtree's bounds hold (Never for masks and hitArea
    // objects); `filtered` turns true at any filter.
    Rectangle walkBounds(const Matrix& m, bool withStrokes, BoundsHold* hold, bool* filtered = nullptr) const;
    std::optional<Rectangle> walkHitReach(BoundsHold& hold) const;
    // A memo made at `version` after `disposals` disposals of bitmap data still holds.
    bool memoHolds(BoundsHold hold, uint64_t version, uint64_t disposals) const;
    bool insideMask(double localX, double localY) const;
    void setTransformFields(double x, double y, double sx, double sy, double rot);
    // The default "instanceN" name, written when first asked: most objects are never asked.
    void nameBySerial() const;

    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool cacheAsBitmap_ = false;
    bool dragged_ = false;
    bool skewed_ = false;
    Matrix skewMatrix_;
    mutable std::string name_;
    mutable bool named_ = false;
    uint64_t serial_;
    std::string blendMode_ = "normal";
    ColorTransform colorTransform_;
    std::vector<std::shared_ptr<const BitmapFilter>> filters_;
    DisplayObjectContainer* parent_ = nullptr;
    std::weak_ptr<DisplayObject> mask_;
    std::weak_ptr<DisplayObject> maskOf_;
    std::weak_ptr<DisplayObject> hitAreaOf_;
    uint64_t contentVersion_ = 0;
    uint64_t subtreeVersion_ = 0;
    struct BoundsMemo {
        BoundsHold hold = BoundsHold::Never;
        bool filtered = false;
        uint64_t version = 0;
        uint64_t disposals = 0;
        Rectangle rect;
    };
    mutable BoundsMemo ownBounds_[2]; // without, with strokes
    // The last walk's answer and the matrix it was asked under: the same question again costs nothing.
    struct WalkMemo {
        BoundsHold hold = BoundsHold::Never;
        bool filtered = false;
        uint64_t version = 0;
        uint64_t disposals = 0;
        Matrix matrix;
        Rectangle rect;
    };
    mutable WalkMemo lastWalk_[2];
    struct ReachMemo {
        BoundsHold hold = BoundsHold::Never;
        uint64_t version = 0;
        uint64_t disposals = 0;
        std::optional<Rectangle> reach;
    };
    mutable ReachMemo hitReach_;
};

} // namespace platform
