/*
 * Answers the display object's questions about bounds, hits and filled area straight from one
 * Graphics, so the shape holds no geometry of its own that could fall out of step.
 */
#pragma once

#include "platform/DisplayObject.h"
#include "platform/Graphics.h"

#include <memory>
#include <optional>

namespace platform {

// Vector drawing only; never a mouse target (hits go to its nearest interactive ancestor).
class Shape : public DisplayObject {
    PLATFORM_CLASS(Shape)

    static std::shared_ptr<Shape> create();

    // Drawing through this reference is enough to get a redraw, because the constructor registers
    // a change listener on graphics_.
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

protected:
    // Protected, so outside code goes through create() and gets a shared_ptr.
    Shape();
    void renderContent(RenderContext& ctx) override;
    Rectangle contentBounds(bool withStrokes) const override { return graphics_.bounds(withStrokes); }
    bool hitTestContent(double x, double y) const override { return graphics_.hitTest(x, y); }
    std::optional<Rectangle> contentHitReach() const override { return graphics_.hitReach(); }
    bool contentCacheable() const override { return true; }
    std::optional<Rectangle> contentFilledRectangle() const override { return graphics_.filledRectangle(); }

private:
    Graphics graphics_;
};

} // namespace platform
