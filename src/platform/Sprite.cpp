/*
 * Gives a container its own drawing, a replaceable hit area and dragging. Hit tests use the hit
 * area while that object lives and otherwise the container's normal path; dragging is handed to a
 * Stage, which keeps the drag state.
 */
#include "platform/Sprite.h"

#include "platform/RenderContext.h"
#include "platform/Stage.h"

namespace platform {

std::shared_ptr<Sprite> Sprite::create() { return makeDisplayObject<Sprite>(); }

Sprite::Sprite() {
    graphics_.setChangeListener([this] { invalidateContent(); });
}

void Sprite::renderContent(RenderContext& ctx) { graphics_.render(ctx.cr); }

// Keeps the link in both directions. The old partner is released first, so passing the same object
// again works, and null simply removes the area. hitArea_ is weak: the sprite does not keep h
// alive.
void Sprite::setHitArea(const std::shared_ptr<DisplayObject>& h) {
    if (auto old = hitArea_.lock()) {
        old->hitAreaOf_.reset();
        old->invalidate();
    }
    hitArea_.reset();
    if (h) {
        h->hitAreaOf_ = sharedAs<DisplayObject>();
        hitArea_ = h;
        h->invalidate();
    }
    invalidate();
}

std::optional<Rectangle> Sprite::contentHitReach() const {
    if (!hitArea_.expired()) return std::nullopt;
    return graphics_.hitReach();
}

void Sprite::startDrag(bool lockCenter, const Rectangle* bounds) {
    // A sprite that is not on a stage falls back to the active one.
    Stage* s = stage() ? stage() : Stage::active();
    if (!s) return;
    s->startDrag(*this, lockCenter, bounds ? std::optional<Rectangle>(*bounds) : std::nullopt);
}

void Sprite::stopDrag() {
    Stage* s = stage() ? stage() : Stage::active();
    // Another object's drag is left running.
    if (s && s->dragTarget() == this) s->stopDrag();
}

std::optional<CursorKind> Sprite::cursorHint() const {
    if (!buttonMode_) return std::nullopt;
    return useHandCursor_ ? CursorKind::Hand : CursorKind::Arrow;
}

DisplayObject* Sprite::hitSurface(double localX, double localY, HitMode mode) {
    auto h = hitArea_.lock();
    if (!h) return DisplayObjectContainer::hitSurface(localX, localY, mode);
    // Coverage asks about shape alone, so visibility does not matter to it.
    if (mode != HitMode::Coverage && !visible()) return nullptr;
    if (mode == HitMode::Mouse && !mouseEnabled() && !mouseChildren()) return nullptr;
    if (!insideMask(localX, localY)) return nullptr;
    // Children come before the hit area and are returned themselves; in Mouse mode they count only
    // with mouseChildren on.
    if (mode != HitMode::Mouse || mouseChildren())
        if (DisplayObject* hit = hitChildren(localX, localY, mode)) return hit;
    // Takes the point out through this sprite's concatenated matrix, then into h's space through
    // the inverse of h's matrix.
    const Matrix toArea = Matrix::multiply(concatenatedMatrix(), h->maskMatrix().inverted());
    const Point p = toArea.transformPoint({localX, localY});
    return h->hitSurface(p.x, p.y, HitMode::Coverage) ? this : nullptr;
}

} // namespace platform
