/*
 * Holds what a display tree shares: keyboard focus, the drag in progress, the mouse target search
 * and the lists of changed objects and areas. Changes collect in dirty_ and damage_ until
 * takeDirty and takeDamage hand them over and empty them. Focus, drag target and main child are
 * weak references, so the stage does not keep those objects alive.
 */
#include "platform/Stage.h"

#include "platform/FocusEvent.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
Stage* g_active = nullptr;
}

std::shared_ptr<Stage> Stage::create(int width, int height) { return std::shared_ptr<Stage>(new Stage(width, height)); }

Stage::Stage(int width, int height) : width_(width), height_(height) {
    setName("stage");
    // The first stage stays active until it is destroyed; one that already exists then does not
    // take its place.
    if (!g_active) g_active = this;
}

Stage::~Stage() {
    if (g_active == this) g_active = nullptr;
}

Stage* Stage::active() { return g_active; }

void Stage::setColor(uint32_t rgb) {
    color_ = rgb & 0xFFFFFF;
    addDamage({0, 0, double(width_), double(height_)});
}

void Stage::setFrameRate(double fps) {
    // std::clamp would let NaN through. Other values are limited, so 0 becomes 0.01.
    if (std::isnan(fps)) return;
    frameRate_ = std::clamp(fps, 0.01, 1000.0);
}

void Stage::setSize(int width, int height) {
    width_ = width;
    height_ = height;
    addDamage({0, 0, double(width_), double(height_)});
}

InteractiveObject* Stage::focus() const { return focus_.lock().get(); }

void Stage::setFocus(const std::shared_ptr<DisplayObject>& o) { setFocus(dynamic_cast<InteractiveObject*>(o.get())); }

// Focusing the stage itself means no focus, and an object that is not on this stage is ignored.
// focus_ changes before the events go out, so handlers already see the new state.
void Stage::setFocus(InteractiveObject* o) {
    if (o == this) o = nullptr;
    if (o && o->stage() != this) return;
    auto old = focus_.lock();
    if (old.get() == o) return;
    // Held here, as old is, so that neither object can die while handlers run.
    std::shared_ptr<InteractiveObject> next = o ? std::static_pointer_cast<InteractiveObject>(o->shared_from_this()) : nullptr;
    focus_ = next;
    if (old) {
        FocusEvent out(FocusEvent::FOCUS_OUT, true, false);
        out.relatedObject = next.get();
        old->dispatchEvent(out);
    }
    // A FOCUS_OUT handler may have moved the focus again; FOCUS_IN is then skipped for an object
    // that no longer has it.
    if (next && focus_.lock() == next) {
        FocusEvent in(FocusEvent::FOCUS_IN, true, true);
        in.relatedObject = old.get();
        next->dispatchEvent(in);
    }
    updateTextInput();
}

void Stage::updateTextInput() {
    auto f = focus_.lock();
    const bool on = f && f->stage() == this && f->wantsTextInput();
    Rectangle caret;
    if (on) caret = f->concatenatedMatrix().transformRect(f->textInputRect());
    // Being off is reported once, but being on is reported at each call because the caret may have
    // moved.
    if (!on && !textInputOn_) return;
    textInputOn_ = on;
    if (textInputSink) textInputSink(on, caret);
}

DisplayObject* Stage::mainChild() const { return mainChild_.lock().get(); }

void Stage::subtreeJoined(DisplayObject& o) {
    // Only a direct child qualifies, and a new one is taken only after the previous main child has
    // been destroyed, not merely removed.
    if (mainChild_.expired() && o.parent() == this) mainChild_ = o.sharedAs<DisplayObject>();
}

void Stage::subtreeLeaving(DisplayObject& o) {
    auto f = focus_.lock();
    if (!f) return;
    auto* c = dynamic_cast<DisplayObjectContainer*>(&o);
    // Focus is dropped when the leaving object has it or contains the object that does.
    if (f.get() == &o || (c && c->contains(f.get()))) setFocus(nullptr);
}

InteractiveObject* Stage::mouseTargetAt(double stageX, double stageY) {
    DisplayObject* surface = hitChildren(stageX, stageY, HitMode::Mouse);
    if (!surface) return this;
    // Nearest enabled interactive object from the surface up...
    InteractiveObject* target = nullptr;
    for (DisplayObject* o = surface; o && o != this; o = o->parent()) {
        auto* io = dynamic_cast<InteractiveObject*>(o);
        if (io && io->mouseEnabled()) {
            target = io;
            break;
        }
    }
    // ...unless an ancestor takes the hit as a whole.
    for (DisplayObject* o = surface->parent(); o && o != this; o = o->parent()) {
        // The loop runs on to the top without a break, so the outermost such ancestor wins. The
        // cast holds because a parent is a container.
        auto* c = static_cast<DisplayObjectContainer*>(o);
        if (!c->mouseChildren() && c->mouseEnabled()) target = c;
    }
    return target ? target : this;
}

void Stage::startDrag(DisplayObject& o, bool lockCenter, std::optional<Rectangle> bounds) {
    drag_.target = o.sharedAs<DisplayObject>();
    drag_.bounds = bounds;
    drag_.offset = {};
    // The offset keeps the grabbed point under the pointer: an object at x = 50 gripped at 42 gets
    // 8, and a pointer at 100 then puts it at 108. With lockCenter the offset stays zero and the
    // object's origin jumps to the pointer.
    if (!lockCenter) {
        const Point p = o.parent() ? o.parent()->globalToLocal(pointer_) : pointer_;
        drag_.offset = {o.x() - p.x, o.y() - p.y};
    }
    updateDrag();
}

void Stage::stopDrag() { drag_.target.reset(); }

void Stage::updateDrag() {
    auto o = drag_.target.lock();
    if (!o) return;
    const Point p = o->parent() ? o->parent()->globalToLocal(pointer_) : pointer_;
    double x = p.x + drag_.offset.x, y = p.y + drag_.offset.y;
    if (drag_.bounds) {
        const Rectangle& b = *drag_.bounds;
        // std::clamp needs low <= high, so the edges are sorted first in case the rectangle has a
        // negative size.
        x = std::clamp(x, std::min(b.left(), b.right()), std::max(b.left(), b.right()));
        y = std::clamp(y, std::min(b.top(), b.bottom()), std::max(b.top(), b.bottom()));
    }
    o->setX(x);
    o->setY(y);
}

void Stage::queueDirty(DisplayObject& o) {
    auto w = o.weak_from_this();
    // An object no shared_ptr owns, as during its construction, cannot be queued, so the whole
    // stage is damaged instead.
    if (w.expired()) {
        addDamage({0, 0, double(width_), double(height_)});
        return;
    }
    o.queuedDirty = true;
    dirty_.push_back(std::static_pointer_cast<DisplayObject>(w.lock()));
}

void Stage::addDamage(const Rectangle& stageRect) {
    if (!stageRect.isEmpty()) damage_.push_back(stageRect);
}

std::vector<std::weak_ptr<DisplayObject>> Stage::takeDirty() {
    auto out = std::move(dirty_);
    dirty_.clear();
    // Clearing the flag marks the object as no longer queued; objects destroyed since then are
    // left in the list as expired entries.
    for (auto& w : out)
        if (auto o = w.lock()) o->queuedDirty = false;
    return out;
}

std::vector<Rectangle> Stage::takeDamage() {
    auto out = std::move(damage_);
    damage_.clear();
    return out;
}

} // namespace platform
