#include "platform/DisplayObjectContainer.h"

#include "platform/ClassCast.h"
#include "platform/Renderer.h"
#include "platform/Stage.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
struct Recipient {
    std::shared_ptr<DisplayObject> object;
    bool listened;  // a listener would have heard it when the list was made
};

// `captured`: an object above captures the type. The events announced do not bubble, so only an object's own
// target listeners and its ancestors' capture listeners can hear one.
void collectPreOrder(const std::shared_ptr<DisplayObject>& o, const std::string& type, bool captured,
                     std::vector<Recipient>& out) {
    const bool listened = captured || o->hasEventListener(type, false);
    // Objects before the first one that would hear it get no event whatever the listeners do: they are left out.
    if (listened || !out.empty()) out.push_back({o, listened});
    if (auto* c = detail::classCast<DisplayObjectContainer>(o.get())) {
        const bool below = captured || o->hasEventListener(type, true);
        for (const auto& child : c->children()) collectPreOrder(child, type, below, out);
    }
}

// Lists of recipients are kept for reuse: a long list's announcement otherwise grows a large one every time.
std::vector<std::vector<Recipient>>& spareRecipientLists() {
    thread_local std::vector<std::vector<Recipient>> spare;
    return spare;
}

// Sends "addedToStage" (after attaching) or "removedFromStage" (before detaching) to a whole subtree, pre-order.
// Recipients are listed first; one whose stage membership changed again before its turn is skipped. Until a
// listener has run nothing can have changed, so the listing's answers hold; after that each turn asks again.
void announce(const std::shared_ptr<DisplayObject>& subtree, const char* type, bool expectOnStage) {
    const std::string name(type);
    auto& spare = spareRecipientLists();
    std::vector<Recipient> recipients;
    if (!spare.empty()) {
        recipients = std::move(spare.back());
        spare.pop_back();
    }
    bool captured = false;
    for (const DisplayObject* p = subtree->parent(); p && !captured; p = p->parent())
        captured = p->hasEventListener(name, true);
    collectPreOrder(subtree, name, captured, recipients);
    bool ran = false;
    for (const auto& [o, listened] : recipients) {
        // Nobody on the path would hear it: no event.
        if (ran ? !o->hearsUnbubbled(name) : !listened) continue;
        if ((o->stage() != nullptr) != expectOnStage) continue;
        ran = true;
        Event e(type);
        o->dispatchEvent(e);
    }
    recipients.clear();
    if (spare.size() < 4) spare.push_back(std::move(recipients));
}
} // namespace

std::shared_ptr<DisplayObjectContainer> DisplayObjectContainer::create() {
    return makeDisplayObject<DisplayObjectContainer>();
}

DisplayObjectContainer::~DisplayObjectContainer() {
    for (const auto& c : children_) c->parent_ = nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
    return addChildAt(child, numChildren());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(const std::shared_ptr<DisplayObject>& child,
                                                                  int index) {
    if (!child) throw std::invalid_argument("addChild: null child");
    if (child.get() == this || (detail::classCast<DisplayObjectContainer>(child.get()) &&
                                static_cast<DisplayObjectContainer*>(child.get())->contains(this)))
        throw std::invalid_argument("addChild: an object cannot contain itself");
    if (child->parent_ == this) {
        // Already ours: only the position changes.
        const int from = getChildIndex(child.get());
        index = std::clamp(index, 0, numChildren());
        if (index > from) --index;
        children_.erase(children_.begin() + from);
        children_.insert(children_.begin() + index, child);
        child->invalidate();
        return child;
    }
    if (child->parent_) child->parent_->removeChild(child);
    attach(child, std::clamp(index, 0, numChildren()));
    if (stage()) announce(child, Event::ADDED_TO_STAGE, true);
    return child;
}

void DisplayObjectContainer::attach(const std::shared_ptr<DisplayObject>& child, int index) {
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    if (Stage* s = stage()) s->subtreeJoined(*child);
    child->invalidate();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child) {
    if (!child || child->parent_ != this) return nullptr;
    std::shared_ptr<DisplayObject> keep = child;
    if (Stage* s = stage()) {
        s->subtreeLeaving(*child);
        announce(child, Event::REMOVED_FROM_STAGE, true);
    }
    // A handler may already have moved it elsewhere.
    if (child->parent_ == this) detach(child.get());
    return keep;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    const int i = getChildIndex(child);
    return i < 0 ? nullptr : removeChild(children_[i]);
}

void DisplayObjectContainer::detach(DisplayObject* child) {
    if (Stage* s = stage()) s->addDamage(drawnArea(*child));
    // What this subtree measures and draws changed; a mask leaving shows its owner differently.
    for (DisplayObject* o = this; o; o = o->parent_) ++o->subtreeVersion_;
    if (auto owner = child->maskOf_.lock()) owner->invalidate();
    const int i = getChildIndex(child);
    children_[i]->parent_ = nullptr;
    children_.erase(children_.begin() + i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    auto c = getChildAt(index);
    return c ? removeChild(c) : nullptr;
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
    begin = std::max(begin, 0);
    end = std::min(end, numChildren() - 1);
    if (begin > end) return;
    std::vector<std::shared_ptr<DisplayObject>> doomed(children_.begin() + begin, children_.begin() + end + 1);
    for (const auto& c : doomed) removeChild(c);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index) {
    const int from = getChildIndex(child.get());
    if (from < 0 || index < 0 || index > numChildren()) return;
    if (index == numChildren()) index = numChildren() - 1;
    if (index == from) return;
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, child);
    child->invalidate();
}

void DisplayObjectContainer::swapChildren(const std::shared_ptr<DisplayObject>& a,
                                          const std::shared_ptr<DisplayObject>& b) {
    swapChildrenAt(getChildIndex(a.get()), getChildIndex(b.get()));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren() || a == b) return;
    std::swap(children_[a], children_[b]);
    children_[a]->invalidate();
    children_[b]->invalidate();
}

bool DisplayObjectContainer::contains(const DisplayObject* o) const {
    for (; o; o = o->parent())
        if (o == this) return true;
    return false;
}

namespace {
// The reach widened by a pixel and by what rounding in the matrices could have moved it.
bool mayHit(const Rectangle& reach, const Point& p) {
    const double slack = 1 + 1e-9 * (std::fabs(reach.x) + std::fabs(reach.y) + reach.width + reach.height);
    return p.x >= reach.x - slack && p.x <= reach.right() + slack && p.y >= reach.y - slack &&
           p.y <= reach.bottom() + slack;
}
} // namespace

DisplayObject* DisplayObjectContainer::hitChildren(double localX, double localY, HitMode mode) {
    for (int i = numChildren() - 1; i >= 0; --i) {
        const auto& c = children_[i];
        if (c->isMask() || c->isHitArea()) continue;
        const Point p = c->localMatrix().inverted().transformPoint({localX, localY});
        // A long list asks only the children near the point.
        if (const std::optional<Rectangle> reach = c->hitReach(); reach && (reach->isEmpty() || !mayHit(*reach, p)))
            continue;
        if (DisplayObject* hit = c->hitSurface(p.x, p.y, mode)) return hit;
    }
    return nullptr;
}

DisplayObject* DisplayObjectContainer::hitSurface(double localX, double localY, HitMode mode) {
    if (mode != HitMode::Coverage && !visible()) return nullptr;
    if (mode == HitMode::Mouse && !mouseEnabled() && !mouseChildren_) return nullptr;
    if (!insideMask(localX, localY)) return nullptr;
    if (DisplayObject* hit = hitChildren(localX, localY, mode)) return hit;
    return hitTestContent(localX, localY) ? this : nullptr;
}

} // namespace platform
