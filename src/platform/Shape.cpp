/*
 * Ties a shape to its drawing: changes to graphics_ invalidate the content, and rendering draws
 * graphics_ into the context's cairo target.
 */
#include "platform/Shape.h"

#include "platform/RenderContext.h"

namespace platform {

std::shared_ptr<Shape> Shape::create() { return makeDisplayObject<Shape>(); }

Shape::Shape() {
    graphics_.setChangeListener([this] { invalidateContent(); });
}

void Shape::renderContent(RenderContext& ctx) { graphics_.render(ctx.cr); }

} // namespace platform
