#pragma once

#include "platform/DisplayObjectContainer.h"
#include "platform/Graphics.h"

#include <memory>
#include <optional>

namespace platform {

// A container with its own vector drawing.
class Sprite : public DisplayObjectContainer {
    PLATFORM_CLASS(Sprite)

    static std::shared_ptr<Sprite> create();

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

    // A point inside h's shape hits this sprite (h's visibility ignored); this sprite's own graphics stop counting.
    std::shared_ptr<DisplayObject> hitArea() const { return hitArea_.lock(); }
    void setHitArea(const std::shared_ptr<DisplayObject>& h);

    // Follows the pointer from now on (see Stage::startDrag); bounds are in the parent's space.
    void startDrag(bool lockCenter = false, const Rectangle* bounds = nullptr);
    void stopDrag();

    std::optional<CursorKind> cursorHint() const override;
    DisplayObject* hitSurface(double localX, double localY, HitMode mode) override;

protected:
    Sprite();
    void renderContent(RenderContext& ctx) override;
    Rectangle contentBounds(bool withStrokes) const override { return graphics_.bounds(withStrokes); }
    bool hitTestContent(double x, double y) const override { return graphics_.hitTest(x, y); }
    // A hit area can be anywhere.
    std::optional<Rectangle> contentHitReach() const override;
    bool contentCacheable() const override { return true; }
    std::optional<Rectangle> contentFilledRectangle() const override { return graphics_.filledRectangle(); }

private:
    Graphics graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
    std::weak_ptr<DisplayObject> hitArea_;
};

} // namespace platform
