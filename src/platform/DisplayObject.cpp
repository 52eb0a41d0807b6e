/*
 * Implements the base of the display tree: placement, bounds, hit tests and change tracking.
 * Setters store a new value and invalidate, which raises version counters up the parent chain and
 * queues the object on its stage. Bounds and hit reach are gathered down the tree and kept in
 * memos that stay valid while those versions, and where needed the count of bitmap disposals, are
 * unchanged. Masks and hit areas are tied to their owners by weak links, so their changes are
 * passed on separately. Storage blocks for display objects are recycled per thread.
 */
#include "platform/DisplayObject.h"

#include "platform/BitmapData.h"
#include "platform/ClassCast.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/FrameBroadcast.h"
#include "platform/Stage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include <sanitizer/asan_interface.h>

namespace platform {

namespace {
uint64_t nextInstanceSerial() {
    // Atomic, so objects made in different threads get different serials. The first is 1.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// An only moved child's local matrix multiplied by m, written out: the same operations as building the matrix
// and multiplying (so the same values, signed zeros included), without the calls. Most children are only moved.
Matrix movedUnder(double x, double y, const Matrix& m) {
    // Adding 0.0 turns -0.0 into 0.0. The zero terms in the result are kept for the same reason:
    // dropping one could flip the sign of a zero and break equality with the general product.
    x = 0.0 + x;
    y = 0.0 + y;
    return {m.a + 0.0 * m.c, m.b + 0.0 * m.d, 0.0 * m.a + m.c, 0.0 * m.b + m.d, x * m.a + y * m.c + m.tx,
            x * m.b + y * m.d + m.ty};
}

// The result lies above -180 and up to 180: 270 becomes -90 and -180 becomes 180. fmod keeps the
// sign, so one correction either way is enough.
double normaliseDegrees(double d) {
    if (!std::isfinite(d)) return 0;
    d = std::fmod(d, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
} // namespace

namespace detail {
namespace {
// Sizes in steps of 64 bytes up to 4 KB; a block always spans its whole step, so any kept block of a step fits
// every object of that step. At most 32 MB are kept per thread. Under the address sanitizer a kept block is
// poisoned until it is handed out again, and the unused tail of a handed-out block stays poisoned, so a late use
// of a freed object or a write past its end is caught as it would be with the general allocator.
constexpr std::size_t kStep = 64;
constexpr std::size_t kSteps = 64;
constexpr std::size_t kKeptBytes = std::size_t(32) << 20;
// The link is written into the free block itself, so the lists need no memory of their own.
struct KeptBlock {
    KeptBlock* next;
};
thread_local std::array<KeptBlock*, kSteps> keptLists{};
thread_local std::size_t keptBytes = 0;
thread_local bool keptListsEnded = false;  // the thread is ending: blocks go straight back

void releaseBlock(void* p, std::size_t bytes) noexcept {
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
    ::operator delete(p);
}

struct DrainKept {
    bool armed = false;
    ~DrainKept() {
        // Set before the lists are emptied, so an object destroyed later in the thread's shutdown
        // returns its block to the general allocator and not to a list that nobody empties again.
        keptListsEnded = true;
        for (std::size_t i = 0; i < kSteps; ++i)
            while (KeptBlock* b = keptLists[i]) {
                // Only the link has to be readable here; releaseBlock unpoisons the rest.
                ASAN_UNPOISON_MEMORY_REGION(b, sizeof(KeptBlock));
                keptLists[i] = b->next;
                releaseBlock(b, (i + 1) * kStep);
            }
        keptBytes = 0;
    }
};
thread_local DrainKept drainKept;
} // namespace

void* takeDisplayBlock(std::size_t bytes) {
    // Rounds up to whole steps: 100 bytes take step 2, a block of 128. 4096 bytes take step 64,
    // the last with a list, and 4097 bytes bypass the lists.
    const std::size_t step = (bytes + kStep - 1) / kStep;
    if (step > kSteps) return ::operator new(bytes);
    KeptBlock* b = keptLists[step - 1];
    if (b) {
        ASAN_UNPOISON_MEMORY_REGION(b, step * kStep);
        keptLists[step - 1] = b->next;
        keptBytes -= step * kStep;
    } else {
        b = static_cast<KeptBlock*>(::operator new(step * kStep));
    }
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(b) + bytes, step * kStep - bytes);
    return b;
}

// bytes must be the size the block was taken with. It selects the list and the amount counted, so
// a size from another step would file the block where larger objects might receive it.
void keepDisplayBlock(void* p, std::size_t bytes) noexcept {
    const std::size_t step = (bytes + kStep - 1) / kStep;
    if (step > kSteps) {
        ::operator delete(p);
        return;
    }
    if (keptListsEnded || keptBytes + step * kStep > kKeptBytes) {
        releaseBlock(p, step * kStep);
        return;
    }
#if defined(__SANITIZE_ADDRESS__)
    // A kept block is poisoned: one that is freed again would be handed out twice.
    if (__asan_address_is_poisoned(p)) {
        std::fprintf(stderr, "display block freed twice: %p\n", p);
        __sanitizer_print_stack_trace();
        std::abort();
    }
#endif
    drainKept.armed = true;  // made in this thread now, so it empties the lists when the thread ends
    // The tail was left poisoned by takeDisplayBlock, so the whole block is opened before the link
    // is written and closed again after it.
    ASAN_UNPOISON_MEMORY_REGION(p, step * kStep);
    auto* b = static_cast<KeptBlock*>(p);
    b->next = keptLists[step - 1];
    keptLists[step - 1] = b;
    keptBytes += step * kStep;
    ASAN_POISON_MEMORY_REGION(b, step * kStep);
}
} // namespace detail

DisplayObject::DisplayObject() : serial_(nextInstanceSerial()) {}

// Fills in a default name on demand: serial 7 gives "instance7". It is const because the name
// fields are mutable.
void DisplayObject::nameBySerial() const {
    name_ = "instance" + std::to_string(serial_);
    named_ = true;
}

DisplayObject::~DisplayObject() = default;

// The shared path for changes to the five placement values. Equal values return early, so setting
// the same position on each frame queues no redraw.
void DisplayObject::setTransformFields(double x, double y, double sx, double sy, double rot) {
    if (transformLocked()) return;
    if (x == x_ && y == y_ && sx == scaleX_ && sy == scaleY_ && rot == rotation_) return;
    x_ = x;
    y_ = y;
    scaleX_ = sx;
    scaleY_ = sy;
    rotation_ = rot;
    // Moving an object does not alter what it looks like in its own space, so its own
    // subtreeVersion_ stays and its memos remain usable.
    invalidatePlacement();
}

void DisplayObject::setX(double v) {
    if (!std::isfinite(v)) return;
    // While skewed, localMatrix() returns skewMatrix_ and ignores x_, so the move must be written
    // there too. The lock is tested here as well because this write comes before the test in
    // setTransformFields.
    if (skewed_ && !transformLocked()) skewMatrix_.tx = v;
    setTransformFields(v, y_, scaleX_, scaleY_, rotation_);
}

void DisplayObject::setY(double v) {
    if (!std::isfinite(v)) return;
    if (skewed_ && !transformLocked()) skewMatrix_.ty = v;
    setTransformFields(x_, v, scaleX_, scaleY_, rotation_);
}

void DisplayObject::setScaleX(double v) {
    if (!std::isfinite(v)) return;
    skewed_ = false;
    setTransformFields(x_, y_, v, scaleY_, rotation_);
}

void DisplayObject::setScaleY(double v) {
    if (!std::isfinite(v)) return;
    skewed_ = false;
    setTransformFields(x_, y_, scaleX_, v, rotation_);
}

void DisplayObject::setRotation(double degrees) {
    if (!std::isfinite(degrees)) return;
    skewed_ = false;
    setTransformFields(x_, y_, scaleX_, scaleY_, normaliseDegrees(degrees));
}

void DisplayObject::setAlpha(double v) {
    // clamp would let NaN through, and NaN equals nothing, so it is turned away first. Infinities
    // end up at 0 or 1.
    if (std::isnan(v)) return;
    v = std::clamp(v, 0.0, 1.0);
    if (v == alpha_) return;
    alpha_ = v;
    invalidate();
}

void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    invalidate();
}

void DisplayObject::setDragged(bool v) {
    if (v == dragged_) return;
    dragged_ = v;
    invalidate();
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    if (ct == colorTransform_) return;
    colorTransform_ = ct;
    invalidate();
}

std::vector<std::shared_ptr<BitmapFilter>> DisplayObject::filters() const {
    std::vector<std::shared_ptr<BitmapFilter>> out;
    // Copies are handed out, so editing a returned filter changes nothing until the list is given
    // back through setFilters.
    for (const auto& f : filters_) out.push_back(f->clone());
    return out;
}

void DisplayObject::setFilters(const std::vector<std::shared_ptr<BitmapFilter>>& list) {
    // The same filters again change nothing: the filtered image is kept.
    std::vector<const BitmapFilter*> given;
    for (const auto& f : list)
        if (f) given.push_back(f.get());
    // Null entries are left out of the comparison just as they are when storing. Filters are
    // compared by position, so a new order counts as a change.
    if (given.size() == filters_.size() &&
        std::equal(given.begin(), given.end(), filters_.begin(),
                   [](const BitmapFilter* a, const auto& b) { return a->equals(*b); }))
        return;
    // Old extents are damaged now; the new ones once the renderer measures again.
    invalidate();
    filters_.clear();
    for (const auto& f : list)
        if (f) filters_.push_back(f->clone());
    invalidate();
}

Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    // The topmost object is a Stage only while the tree is attached to one. For a detached tree
    // the result is null.
    return detail::classCast<Stage>(const_cast<DisplayObject*>(top));
}

DisplayObject* DisplayObject::root() const {
    Stage* s = stage();
    if (!s) return nullptr;
    DisplayObject* main = s->mainChild();
    // Anything inside the main child, itself included, has that child as its root; other objects
    // on the stage get the stage.
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (o == main) return main;
    return s;
}

// Keeps mask_ and maskOf_ in step as a one-to-one pair: a mask taken from another owner is
// unlinked there first. Both links are weak, so the caller has to keep the mask alive.
void DisplayObject::setMask(const std::shared_ptr<DisplayObject>& m) {
    auto old = mask_.lock();
    if (old == m) return;
    if (old) {
        old->maskOf_.reset();
        old->invalidate();
    }
    mask_.reset();
    if (m) {
        if (auto previousOwner = m->maskOf_.lock()) {
            previousOwner->mask_.reset();
            previousOwner->invalidate();
        }
        // shared_from_this needs this object to be held by a shared_ptr already, so a mask cannot
        // be set in a constructor.
        m->maskOf_ = std::static_pointer_cast<DisplayObject>(shared_from_this());
        mask_ = m;
        m->invalidate();
    }
    invalidate();
}

Matrix DisplayObject::localMatrix() const {
    if (skewed_) return skewMatrix_;
    Matrix m;
    m.createBox(scaleX_, scaleY_, rotation_ * std::numbers::pi / 180.0, x_, y_);
    return m;
}

Matrix DisplayObject::transformMatrix() const { return localMatrix(); }

void DisplayObject::setTransformMatrix(const Matrix& m) {
    if (transformLocked()) return;
    if (!std::isfinite(m.a) || !std::isfinite(m.b) || !std::isfinite(m.c) || !std::isfinite(m.d) ||
        !std::isfinite(m.tx) || !std::isfinite(m.ty))
        return;
    const double sx = std::hypot(m.a, m.b);
    double sy = std::hypot(m.c, m.d);
    const double det = m.a * m.d - m.b * m.c;
    // A mirror goes into the y scale. The matrix a = -1, d = 1 gives scaleX 1, scaleY -1 and
    // rotation 180.
    if (det < 0) sy = -sy;
    const double rot = std::atan2(m.b, m.a);
    Matrix rebuilt;
    rebuilt.createBox(sx, sy, rot, m.tx, m.ty);
    // The tolerance grows with the largest entry, so rounding in the sine and cosine is not
    // mistaken for skew.
    const double eps = 1e-9 * std::max({1.0, std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
    // Scale and rotation cannot express a shear. For a = 1, b = 0, c = 1, d = 1 the rebuilt c is 0
    // and d about 1.414, so the object is marked skewed and the matrix itself is used from then
    // on.
    skewed_ = std::fabs(rebuilt.c - m.c) > eps || std::fabs(rebuilt.d - m.d) > eps;
    skewMatrix_ = m;
    setTransformFields(m.tx, m.ty, sx, sy, normaliseDegrees(rot * 180.0 / std::numbers::pi));
    // Needed besides the call above, which returns early when the five values match. Matrices with
    // c, d of 0, 1 and of 0.6, 0.8 share scales and rotation yet place the object differently.
    invalidatePlacement();
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    // Goes outwards from this object; matrix products depend on the order, so it cannot be
    // reversed.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->localMatrix());
    return m;
}

double DisplayObject::mouseX() const {
    // An object that is off the stage reads the pointer of the active stage, and without one the
    // answer is 0.
    Stage* s = stage() ? stage() : Stage::active();
    return s ? globalToLocal(s->pointer()).x : 0;
}

double DisplayObject::mouseY() const {
    Stage* s = stage() ? stage() : Stage::active();
    return s ? globalToLocal(s->pointer()).y : 0;
}

Matrix DisplayObject::maskMatrix() const {
    // With a parent, the tree places the mask or hit area. Without one, it is placed as if it were
    // a sibling of its owner, in the space of the owner's parent.
    if (parent_) return concatenatedMatrix();
    auto owner = maskOf_.lock();
    if (!owner) owner = hitAreaOf_.lock();
    Matrix m = localMatrix();
    if (owner && owner->parent_) m.concat(owner->parent_->concatenatedMatrix());
    return m;
}

Rectangle DisplayObject::boundsUnder(const Matrix& m, bool withStrokes) const {
    return walkBounds(m, withStrokes, nullptr);
}

// Disposing of bitmap data can change bounds without raising a version, so memos of any kind but
// Version also compare the disposal count.
bool DisplayObject::memoHolds(BoundsHold hold, uint64_t version, uint64_t disposals) const {
    return hold != BoundsHold::Never && version == subtreeVersion_ &&
           (hold == BoundsHold::Version || disposals == BitmapData::disposals());
}

Rectangle DisplayObject::walkBounds(const Matrix& m, bool withStrokes, BoundsHold* hold, bool* filtered) const {
    // Kept for subtrees whose every change bumps subtreeVersion (or disposes of bitmap data): then the same matrix
    // gives the same answer.
    WalkMemo& memo = lastWalk_[withStrokes ? 1 : 0];
    if (memoHolds(memo.hold, memo.version, memo.disposals) && memo.matrix == m) {
        if (filtered && memo.filtered) *filtered = true;
        // The larger value is the shorter-lived hold, so a parent's memo lasts no longer than the
        // least lasting part below it. The order of the BoundsHold values matters for this.
        if (hold) *hold = std::max(*hold, memo.hold);
        return memo.rect;
    }
    // Read before the walk, so a disposal during it leaves the memo stale instead of seemingly
    // fresh.
    const uint64_t disposals = BitmapData::disposals();
    // The placement of a mask or hit area also depends on objects outside this subtree, whose
    // changes do not raise this version, so such results are not reused.
    BoundsHold kept =
        isMask() || isHitArea() || !mask_.expired() ? BoundsHold::Never : contentBoundsHold();
    bool anyFilter = !filters_.empty();
    Rectangle r = m.transformRect(contentBounds(withStrokes));
    if (const auto* c = detail::classCast<const DisplayObjectContainer>(this)) {
        for (const auto& child : c->children()) {
            if (child->isMask() || child->isHitArea()) {
                kept = BoundsHold::Never;
                continue;
            }
            const DisplayObject& o = *child;
            const bool moved = !o.skewed_ && o.rotation_ == 0 && o.scaleX_ == 1 && o.scaleY_ == 1;
            const Matrix placed = moved ? movedUnder(o.x_, o.y_, m) : Matrix::multiply(o.localMatrix(), m);
            // The child folds its hold and filter flag into kept and anyFilter, so one descendant
            // reaches every level above it.
            r = r.unionWith(child->walkBounds(placed, withStrokes, &kept, &anyFilter));
        }
    }
    if (auto mk = mask_.lock()) {
        // The mask's placement relative to this object, then into the requested space.
        Matrix toMask = Matrix::multiply(mk->maskMatrix(), concatenatedMatrix().inverted());
        r = r.intersection(mk->boundsUnder(Matrix::multiply(toMask, m), true));
    }
    memo = {kept, anyFilter, subtreeVersion_, disposals, m, r};
    if (hold) *hold = std::max(*hold, kept);
    // Raised but not cleared, so one flag can collect the answer of a whole walk.
    if (filtered && anyFilter) *filtered = true;
    return r;
}

Rectangle DisplayObject::ownSpaceBounds(bool withStrokes, bool* filtered) const {
    // Separate from lastWalk_, which remembers one matrix at a time and is overwritten by walks
    // under others.
    BoundsMemo& memo = ownBounds_[withStrokes ? 1 : 0];
    if (!memoHolds(memo.hold, memo.version, memo.disposals)) {
        const uint64_t disposals = BitmapData::disposals();
        BoundsHold hold = BoundsHold::Version;
        bool anyFilter = false;
        const Rectangle r = walkBounds(Matrix{}, withStrokes, &hold, &anyFilter);
        memo = {hold, anyFilter, subtreeVersion_, disposals, r};
    }
    // Unlike walkBounds, this assigns the flag, so false is reported too.
    if (filtered) *filtered = memo.filtered;
    return memo.rect;
}

std::optional<Rectangle> DisplayObject::hitReach() const {
    // Starts from the longest-lived hold, and the walk can only shorten it. The caller here needs
    // the area alone.
    BoundsHold hold = BoundsHold::Version;
    return walkHitReach(hold);
}

// Visibility, masks and the mouse flags only ever take hits away, so they are left out. A child that is a mask
// or a hitArea now may stop being one without a new subtreeVersion: then nothing is kept.
std::optional<Rectangle> DisplayObject::walkHitReach(BoundsHold& hold) const {
    if (memoHolds(hitReach_.hold, hitReach_.version, hitReach_.disposals)) {
        hold = std::max(hold, hitReach_.hold);
        return hitReach_.reach;
    }
    const uint64_t disposals = BitmapData::disposals();
    BoundsHold kept = contentBoundsHold();
    std::optional<Rectangle> r = contentHitReach();
    if (const auto* c = detail::classCast<const DisplayObjectContainer>(this)) {
        for (const auto& child : c->children()) {
            if (child->isMask() || child->isHitArea()) {
                kept = BoundsHold::Never;
                continue;
            }
            const std::optional<Rectangle> below = child->walkHitReach(kept);
            if (!below) {
                // No rectangle means that no limit can be given, which is not the same as an empty
                // area. One such child settles the answer for the parent, and its hold is already
                // merged, so the remaining children need no visit.
                r.reset();
                break;
            }
            // The child's area is in its own space and must be moved into this one before joining.
            if (r) r = r->unionWith(child->localMatrix().transformRect(*below));
        }
    }
    hitReach_ = {kept, subtreeVersion_, disposals, r};
    hold = std::max(hold, kept);
    return r;
}

Rectangle DisplayObject::measure(const DisplayObject* targetSpace, bool withStrokes) const {
    Matrix m;
    Rectangle r;
    if (targetSpace && targetSpace != this) {
        // Goes from this object up to the top of the tree and down into the target's space. With
        // no target, or itself as target, the object's own space is used.
        m = Matrix::multiply(concatenatedMatrix(), targetSpace->concatenatedMatrix().inverted());
        r = boundsUnder(m, withStrokes);
    } else {
        r = ownSpaceBounds(withStrokes);
    }
    if (r.isEmpty()) {
        // Nothing drawn: a zero-size box at the origin.
        const Point o = m.transformPoint({0, 0});
        return {o.x, o.y, 0, 0};
    }
    return r;
}

// Measured in the parent's space, so rotation counts: a 100 by 50 box turned by 90 degrees has a
// width of 50.
double DisplayObject::width() const { return boundsUnder(localMatrix(), true).width; }
double DisplayObject::height() const { return boundsUnder(localMatrix(), true).height; }

void DisplayObject::setWidth(double v) {
    if (!std::isfinite(v)) return;
    if (rotation_ == 0 && !skewed_) {
        // Without rotation or skew the unscaled width decides: content 40 wide set to 100 gives
        // scale 2.5 whatever the scale was, even 0. Content without width leaves the scale alone.
        const double w = boundsUnder(Matrix{}, true).width;
        if (w > 0) setScaleX(v / w);
        return;
    }
    const double w = width();
    // Otherwise the current scale is multiplied by the ratio of wanted to present width: scale 2
    // at width 50, set to 100, becomes 4.
    if (w > 0) setScaleX(scaleX_ * v / w);
}

void DisplayObject::setHeight(double v) {
    if (!std::isfinite(v)) return;
    if (rotation_ == 0 && !skewed_) {
        const double h = boundsUnder(Matrix{}, true).height;
        if (h > 0) setScaleY(v / h);
        return;
    }
    const double h = height();
    if (h > 0) setScaleY(scaleY_ * v / h);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    // Compares the upright boxes of both objects in the shared top-level space, not their shapes.
    return boundsUnder(concatenatedMatrix(), true).intersects(other.boundsUnder(other.concatenatedMatrix(), true));
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    const Matrix m = concatenatedMatrix();
    if (!shapeFlag) return boundsUnder(m, true).contains(stageX, stageY);
    const Point local = m.inverted().transformPoint({stageX, stageY});
    // The base hitSurface also answers null for an invisible object, which the box test above does
    // not look at.
    return const_cast<DisplayObject*>(this)->hitSurface(local.x, local.y, HitMode::Shape) != nullptr;
}

bool DisplayObject::insideMask(double localX, double localY) const {
    auto mk = mask_.lock();
    if (!mk) return true;
    const Matrix toMask = Matrix::multiply(concatenatedMatrix(), mk->maskMatrix().inverted());
    const Point p = toMask.transformPoint({localX, localY});
    // Coverage mode skips the visibility test in hitSurface, so a hidden mask still clips.
    return mk->hitSurface(p.x, p.y, HitMode::Coverage) != nullptr;
}

DisplayObject* DisplayObject::hitSurface(double localX, double localY, HitMode mode) {
    if (mode != HitMode::Coverage && !visible_) return nullptr;
    if (!insideMask(localX, localY)) return nullptr;
    return hitTestContent(localX, localY) ? this : nullptr;
}

void DisplayObject::renderContent(RenderContext&) {}
Rectangle DisplayObject::contentBounds(bool) const { return {}; }
bool DisplayObject::hitTestContent(double, double) const { return false; }

void DisplayObject::invalidateContent() {
    // Counts changes to the object's own drawing apart from changes such as alpha or visibility,
    // which call invalidate() directly.
    ++contentVersion_;
    invalidate();
}

void DisplayObject::invalidate() {
    // Unlike a move, this makes the object's own memos stale as well as those of its ancestors.
    ++subtreeVersion_;
    invalidatePlacement();
}

void DisplayObject::invalidatePlacement() {
    for (DisplayObject* o = parent_; o; o = o->parent_) ++o->subtreeVersion_;
    // The owner's picture depends on where its mask is, so it gets a full invalidation. A hit area
    // affects hits but not pixels, so raising its owner's version is enough.
    if (auto owner = maskOf_.lock()) owner->invalidate();
    if (auto owner = hitAreaOf_.lock()) ++owner->subtreeVersion_;
    // Tested only after the versions are raised: memos may be read again before the queue is
    // worked off, so each change must count even when the object is already queued.
    if (queuedDirty) return;
    if (Stage* s = stage()) s->queueDirty(*this);
}

EventDispatcher* DisplayObject::eventParent() const { return parent_; }

void DisplayObject::listenerAdded(const std::string& type) {
    // An object enrols when it gains an enterFrame listener; other event types need nothing here.
    if (type == Event::ENTER_FRAME) FrameBroadcast::instance().enroll(*this);
}

} // namespace platform
