/*
 * Draws, measures and hit-tests a node from a single rectangle, so the three always agree; the
 * setters invalidate the content after a change.
 */
#include "support/Box.h"

#include "platform/RenderContext.h"

namespace testing_support {

std::shared_ptr<Box> Box::create(std::string name, platform::Rectangle rect, uint32_t argb) {
    // The constructor is protected, which std::make_shared could not reach.
    auto b = std::shared_ptr<Box>(new Box());
    b->setName(std::move(name));
    b->rect_ = rect;
    b->argb_ = argb;
    return b;
}

void Box::setRect(platform::Rectangle r) {
    rect_ = r;
    invalidateContent();
}

void Box::setArgb(uint32_t argb) {
    argb_ = argb;
    invalidateContent();
}

void Box::renderContent(platform::RenderContext& ctx) {
    if (rect_.isEmpty()) return;
    // Splits 0xAARRGGBB into cairo's 0 to 1 channels: 0x80FF0000 gives red 1.0, green and blue 0,
    // and alpha 128/255, about 0.5.
    cairo_set_source_rgba(ctx.cr, ((argb_ >> 16) & 255) / 255.0, ((argb_ >> 8) & 255) / 255.0, (argb_ & 255) / 255.0,
                          (argb_ >> 24) / 255.0);
    cairo_rectangle(ctx.cr, rect_.x, rect_.y, rect_.width, rect_.height);
    cairo_fill(ctx.cr);
}

platform::Rectangle Box::contentBounds(bool) const { return rect_; }

bool Box::hitTestContent(double x, double y) const { return rect_.contains(x, y); }

} // namespace testing_support
