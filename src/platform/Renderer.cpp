#include "platform/Renderer.h"

#include "platform/ClassCast.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Filters.h"
#include "platform/RenderContext.h"
#include "platform/Stage.h"
#include "platform/SvgLayer.h"
#include "platform/SymbolLayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <optional>
#include <span>

namespace platform {

// An image kept between frames, and the key it was made for.
struct CachedRaster {
    uint64_t version = 0;
    Matrix matrix;
    PixelRect region;
    cairo_surface_t* image = nullptr;
    int offsetX = 0, offsetY = 0;

    // Takes the image, first evicting the least recently used rasters to stay within the memory budget.
    void store(cairo_surface_t* fresh);
    void touch();
    void reset();
    ~CachedRaster() { reset(); }

private:
    std::list<CachedRaster*>::iterator lruPosition_;
    bool listed_ = false;
};

// What a kept group's raster was drawn for: any change of it, of its mask or of their placement redraws it.
struct GroupKey {
    uint64_t version = 0;
    uint64_t maskVersion = 0;
    bool masked = false;
    Matrix matrix;
    Matrix toMask;
    PixelRect region;
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
    bool operator==(const GroupKey&) const = default;
};

// A dragged sibling as its run's image holds it: the device matrix is taken relative to the run's whole-pixel base.
struct RunMember {
    const DisplayObject* object = nullptr;
    uint64_t version = 0;
    bool shown = false;
    Matrix matrix;
};

// The image of a run of dragged siblings and what it was drawn for.
struct DraggedRun {
    CachedRaster raster;
    std::vector<RunMember> members;
    PixelRect region; // relative to the base
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
};

// Where the areas a bounds walk tested against the ancestors' masks lie, as far as "every one meets the masks'
// area" depends on it: the largest left and top edges and the smallest right and bottom ones.
struct TestedReach {
    double maxLeft = -INFINITY, maxTop = -INFINITY, minRight = INFINITY, minBottom = INFINITY;
    void add(const Rectangle& r) {
        maxLeft = std::max(maxLeft, r.x);
        maxTop = std::max(maxTop, r.y);
        minRight = std::min(minRight, r.right());
        minBottom = std::min(minBottom, r.bottom());
    }
    void add(const TestedReach& t) {
        maxLeft = std::max(maxLeft, t.maxLeft);
        maxTop = std::max(maxTop, t.maxTop);
        minRight = std::min(minRight, t.minRight);
        minBottom = std::min(minBottom, t.minBottom);
    }
    TestedReach moved(double dx, double dy) const { return {maxLeft + dx, maxTop + dy, minRight + dx, minBottom + dy}; }
    // Every tested area overlaps `clip` by more than a measuring walk's rounding could take away.
    bool allMeet(const Rectangle& clip) const {
        constexpr double kMargin = 1e-6;
        return maxLeft < clip.right() - kMargin && minRight > clip.x + kMargin && maxTop < clip.bottom() - kMargin &&
               minBottom > clip.y + kMargin;
    }
};

// What a bounds walk met below a node: whether a mask cut what was recorded (a child left out, or a mask of its
// own), and the areas it tested against the ancestors' masks.
struct WalkNotes {
    bool cut = false;
    TestedReach tested;
};

// A dragged subtree's last bounds walk: whether it can be moved instead of measured (no mask cut it), the
// version, device scale and matrix it was measured under, whether within the ancestors' masks, the area it
// recorded on the subtree's root and the areas it tested; and the moves since then not yet recorded below the root.
struct WalkedBounds {
    bool valid = false;
    uint64_t version = 0;
    double scale = 0;
    bool clipped = false;
    Matrix matrix;
    Rectangle recorded;
    TestedReach tested;
    double owedX = 0, owedY = 0;
};

// Per-object rasters: the own vector content, the filtered subtree, a group kept as a bitmap, and a container's
// runs of dragged children; and a dragged object's last bounds walk.
struct RenderCache {
    CachedRaster content;
    CachedRaster filtered;
    CachedRaster group;
    GroupKey groupKey;  // what `group` holds
    GroupKey groupSeen; // what the group was when last drawn
    uint64_t groupSeenFrame = 0; // the screen frame that drew it so
    std::vector<std::unique_ptr<DraggedRun>> runs;
    WalkedBounds walked;
};

namespace {
// Cache memory is bounded; rasters not drawn for the longest time (offscreen or hidden objects) go first.
constexpr int64_t kCacheBudgetBytes = int64_t{512} << 20;
int64_t g_cacheBytes = 0;
std::list<CachedRaster*> g_recentFirst;

int64_t bytesOf(cairo_surface_t* s) {
    return s ? int64_t(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s) : 0;
}
} // namespace

void CachedRaster::store(cairo_surface_t* fresh) {
    reset();
    const int64_t bytes = bytesOf(fresh);
    while (g_cacheBytes + bytes > kCacheBudgetBytes && !g_recentFirst.empty()) g_recentFirst.back()->reset();
    image = fresh;
    g_cacheBytes += bytes;
    g_recentFirst.push_front(this);
    lruPosition_ = g_recentFirst.begin();
    listed_ = true;
}

void CachedRaster::touch() {
    if (listed_) g_recentFirst.splice(g_recentFirst.begin(), g_recentFirst, lruPosition_);
}

void CachedRaster::reset() {
    if (listed_) g_recentFirst.erase(lruPosition_);
    listed_ = false;
    if (!image) return;
    g_cacheBytes -= bytesOf(image);
    cairo_surface_destroy(image);
    image = nullptr;
    offsetX = offsetY = 0;
}

namespace {

struct DrawState {
    bool offscreen = false;
    bool smoothing = false;
    double deviceScale = 1;
    // Stage-space area being redrawn (null: draw everything).
    const Rectangle* cull = nullptr;
    // Device area worth producing offscreen (the whole target, plus filter margins).
    Rectangle limit;
    // Set for the walk that only lists the symbol rasters and the filtered groups' images an off-screen render will
    // make: nothing is drawn.
    SvgLayer::Batch* plan = nullptr;
    // The screen frame being drawn (0: none). A frame drawn in several areas decides once, in the first area that
    // draws a group, whether it held still since the frame before.
    uint64_t frame = 0;
};

PixelRect roundOut(const Rectangle& r) {
    const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    return {x0, y0, int(std::ceil(r.right())) - x0, int(std::ceil(r.bottom())) - y0};
}

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

void drawBody(cairo_t* cr, DisplayObject& o, const Matrix& m, const DrawState& st, double alpha, bool withEffects);

void drawNode(cairo_t* cr, DisplayObject& o, const Matrix& parent, const DrawState& st) {
    if (!o.visible() || o.isMask() || o.isHitArea() || o.alpha() <= 0) return;
    if (st.cull && !o.renderedBounds.intersects(*st.cull)) return;
    drawBody(cr, o, Matrix::multiply(o.localMatrix(), parent), st, o.alpha(), true);
}

// Vector content is rasterised once per content version, linear device matrix and quarter-pixel offset, then
// blitted; a pure move reuses it. False when it cannot be cached (too large, or over the memory budget).
bool drawCachedContent(cairo_t* cr, DisplayObject& o, const Matrix& m, const DrawState& st) {
    const Rectangle local = o.ownContentBounds(true);
    if (local.isEmpty()) return true;
    const double baseX = std::floor(m.tx), baseY = std::floor(m.ty);
    Matrix key = m;
    key.tx = std::round((m.tx - baseX) * 4) / 4;
    key.ty = std::round((m.ty - baseY) * 4) / 4;
    if (!o.renderCache) o.renderCache = std::make_shared<RenderCache>();
    CachedRaster& c = o.renderCache->content;
    if (!c.image || c.version != o.contentVersion() || !(c.matrix == key)) {
        c.reset();
        Rectangle device = key.transformRect(local);
        device.inflate(2, 2);
        const PixelRect r = roundOut(device);
        if (r.width <= 0 || r.height <= 0 || r.width > 4096 || r.height > 4096) return false;
        c.store(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height));
        c.version = o.contentVersion();
        c.matrix = key;
        c.offsetX = r.x;
        c.offsetY = r.y;
        cairo_t* off = cairo_create(c.image);
        cairo_set_antialias(off, cairo_get_antialias(cr));
        setMatrix(off, Matrix::multiply(key, Matrix{1, 0, 0, 1, -double(r.x), -double(r.y)}));
        RenderContext ctx{off, st.offscreen, st.smoothing, st.deviceScale};
        o.renderOwnContent(ctx);
        cairo_destroy(off);
        cairo_surface_flush(c.image);
    }
    c.touch();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, c.image, baseX + c.offsetX, baseY + c.offsetY);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

void drawDraggedRun(cairo_t* cr, DisplayObject& parent, std::span<const std::shared_ptr<DisplayObject>> run,
                    const Matrix& m, const DrawState& st, std::size_t index);
void settle(DisplayObject& o);
void drawChildren(cairo_t* cr, DisplayObjectContainer& o, const Matrix& m, const DrawState& st);

// Own content, then the children.
void drawContent(cairo_t* cr, DisplayObject& o, const Matrix& m, const DrawState& st) {
    if (st.plan) {
        if (auto* symbol = detail::classCast<SymbolLayer>(&o)) {
            const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
            st.plan->want(*symbol->layer(), cm);
        }
    } else if (st.offscreen || !o.cachesOwnContent() || !drawCachedContent(cr, o, m, st)) {
        cairo_save(cr);
        setMatrix(cr, m);
        RenderContext ctx{cr, st.offscreen, st.smoothing, st.deviceScale};
        o.renderOwnContent(ctx);
        cairo_restore(cr);
    }
    if (auto* c = detail::classCast<DisplayObjectContainer>(&o)) drawChildren(cr, *c, m, st);
}

// Children in order; each run of dragged ones as one image.
void drawChildren(cairo_t* cr, DisplayObjectContainer& o, const Matrix& m, const DrawState& st) {
    const auto& children = o.children();
    std::size_t runs = 0;
    for (std::size_t i = 0; i < children.size();) {
        if (!children[i]->dragged() || st.offscreen || st.plan) {
            drawNode(cr, *children[i++], m, st);
            continue;
        }
        std::size_t end = i + 1;
        while (end < children.size() && children[end]->dragged()) ++end;
        drawDraggedRun(cr, o, std::span(children).subspan(i, end - i), m, st, runs++);
        i = end;
    }
    if (o.renderCache && o.renderCache->runs.size() > runs) o.renderCache->runs.resize(runs);
}

// A mask's colour and alpha do not matter, only where it draws: scale its alpha so the most opaque pixel is full
// (antialiased edges keep their ramp).
void normaliseCoverage(cairo_pattern_t* coverage) {
    cairo_surface_t* s = nullptr;
    if (cairo_pattern_get_surface(coverage, &s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE || cairo_image_surface_get_format(s) != CAIRO_FORMAT_A8)
        return;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    int peak = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) peak = std::max(peak, int(data[y * stride + x]));
    if (peak == 0 || peak == 255) return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) data[y * stride + x] = uint8_t(std::min(255, data[y * stride + x] * 255 / peak));
    cairo_surface_mark_dirty(s);
}

// The mask's coverage as an alpha pattern, placed relative to the masked object drawn with matrix m.
cairo_pattern_t* maskCoverage(cairo_t* cr, DisplayObject& masked, DisplayObject& mask, const Matrix& m,
                              const DrawState& st) {
    const Matrix toMasked = Matrix::multiply(mask.maskMatrix(), masked.concatenatedMatrix().inverted());
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    DrawState inner = st;
    inner.cull = nullptr;
    drawBody(cr, mask, Matrix::multiply(toMasked, m), inner, 1, false);
    cairo_pattern_t* coverage = cairo_pop_group(cr);
    normaliseCoverage(coverage);
    return coverage;
}

// Colour transform and mask on a pushed group; returns the finished pattern.
cairo_pattern_t* finishGroup(cairo_t* cr, DisplayObject& o, const Matrix& m, const DrawState& st,
                             cairo_pattern_t* content, const ColorTransform& ct, DisplayObject* mask) {
    if (!ct.isIdentity()) {
        cairo_surface_t* s = nullptr;
        if (cairo_pattern_get_surface(content, &s) == CAIRO_STATUS_SUCCESS &&
            cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE) {
            cairo_surface_flush(s);
            ct.applyTo(s);
            cairo_surface_mark_dirty(s);
        }
    }
    if (!mask) return content;
    cairo_pattern_t* coverage = maskCoverage(cr, o, *mask, m, st);
    cairo_push_group(cr);
    cairo_set_source(cr, content);
    cairo_mask(cr, coverage);
    cairo_pattern_destroy(coverage);
    cairo_pattern_destroy(content);
    return cairo_pop_group(cr);
}

// The moves of a drag add rounding noise far below what a pixel shows: a dragged run's image draws its members
// under matrices that differ from the on-screen ones in the last bits.
constexpr double kDragSlack = 1e-6;

bool sameUpToDragSlack(const Matrix& a, const Matrix& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && std::abs(a.tx - b.tx) < kDragSlack &&
           std::abs(a.ty - b.ty) < kDragSlack;
}

struct FilteredImage {
    cairo_surface_t* image = nullptr;
    int offsetX = 0, offsetY = 0;
};

// The subtree drawn with key into a new image of the region's size, its group finished (mask, colour, blend).
cairo_surface_t* subtreeImage(DisplayObject& o, const Matrix& key, const PixelRect& region, cairo_antialias_t antialias,
                              const DrawState& st, const ColorTransform& ct, DisplayObject* mask) {
    // An off-screen render may have had it made ahead.
    cairo_surface_t* image = st.offscreen ? SvgLayer::Batch::takeImage(&o, region.width, region.height) : nullptr;
    if (!image) image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, region.width, region.height);
    cairo_t* off = cairo_create(image);
    cairo_set_antialias(off, antialias);
    DrawState inner = st;
    inner.cull = nullptr;
    const Matrix shifted = Matrix::multiply(key, Matrix{1, 0, 0, 1, -double(region.x), -double(region.y)});
    if (ct.isIdentity() && !mask) {
        // Nothing to finish: the group would be a copy of the same pixels.
        drawContent(off, o, shifted, inner);
        cairo_destroy(off);
        return image;
    }
    cairo_push_group(off);
    drawContent(off, o, shifted, inner);
    cairo_pattern_t* finished = finishGroup(off, o, shifted, inner, cairo_pop_group(off), ct, mask);
    cairo_set_source(off, finished);
    cairo_set_operator(off, CAIRO_OPERATOR_SOURCE);
    cairo_paint(off);
    cairo_pattern_destroy(finished);
    cairo_destroy(off);
    return image;
}

// A clear glow around the object (a switched-off highlight) gives back the object's own pixels, only moved within
// a margin: left out, it costs no copy.
bool keepsPixels(const BitmapFilter& f) {
    const auto* glow = dynamic_cast<const GlowFilter*>(&f);
    return glow && !glow->inner && !glow->knockout && !(std::isfinite(glow->alpha) && glow->alpha > 0);
}

// The subtree drawn with key into an image of the region's size, then each filter applied.
FilteredImage filterSubtree(cairo_t* cr, DisplayObject& o, const Matrix& key, const PixelRect& region,
                            const DrawState& st, const ColorTransform& ct, DisplayObject* mask) {
    FilteredImage out{subtreeImage(o, key, region, cairo_get_antialias(cr), st, ct, mask)};
    for (const auto& f : o.filterList()) {
        if (keepsPixels(*f)) continue;
        int dx = 0, dy = 0;
        cairo_surface_flush(out.image);
        cairo_surface_t* next = f->apply(out.image, st.deviceScale, dx, dy);
        if (!next) continue;
        cairo_surface_destroy(out.image);
        out.image = next;
        out.offsetX += dx;
        out.offsetY += dy;
    }
    return out;
}

Rectangle withFilterReach(const DisplayObject& o, Rectangle deviceRect, double deviceScale);

// Whether a device area, with slack for rounding out to whole pixels, meets the clip of cr.
bool meetsClip(cairo_t* cr, Rectangle area) {
    double x0, y0, x1, y1;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_restore(cr);
    area.inflate(2, 2);
    return area.intersects({x0, y0, x1 - x0, y1 - y0});
}

// A filtered subtree is drawn whole into its own image (filters need pixels beyond any clip), then filtered; not
// at all when nothing it paints, filters' reach included, can fall inside the clip (another band of a picture).
void drawFiltered(cairo_t* cr, DisplayObject& o, const Matrix& m, const DrawState& st, double alpha,
                  const ColorTransform& ct, DisplayObject* mask) {
    const Rectangle bounds = o.boundsUnder(m, true);
    PixelRect region = roundOut(bounds.intersection(st.limit));
    if (region.width <= 0 || region.height <= 0) return;
    if (!meetsClip(cr, withFilterReach(o, bounds, st.deviceScale))) return;
    // Drawn whole and keyed by the matrix without its whole-pixel offset, a moved subtree reuses its filtered image.
    // One too large for that is drawn within the limit at its exact place.
    Matrix key = m;
    double baseX = 0, baseY = 0;
    if (const PixelRect whole = roundOut(bounds); whole.width <= 4096 && whole.height <= 4096) {
        baseX = std::floor(m.tx);
        baseY = std::floor(m.ty);
        key.tx -= baseX;
        key.ty -= baseY;
        region = {whole.x - int(baseX), whole.y - int(baseY), whole.width, whole.height};
    }
    if (!o.renderCache) o.renderCache = std::make_shared<RenderCache>();
    CachedRaster& cache = o.renderCache->filtered;
    FilteredImage shown{cache.image, cache.offsetX, cache.offsetY};
    // An off-screen render the cache does not hold leaves the screen's image in place and frees its own at once.
    bool once = false;
    const bool stale = !cache.image || cache.version != o.subtreeVersion() || !sameUpToDragSlack(cache.matrix, key) ||
                       !(cache.region == region);
    if (st.plan) {
        // The image and the subtree's symbols as filterSubtree draws them.
        if (stale) {
            st.plan->wantImage(&o, region.width, region.height);
            DrawState inner = st;
            inner.cull = nullptr;
            drawContent(cr, o, Matrix::multiply(key, Matrix{1, 0, 0, 1, -double(region.x), -double(region.y)}), inner);
        }
        return;
    }
    if (stale) {
        once = st.offscreen;
        if (!once) cache.reset();
        shown = filterSubtree(cr, o, key, region, st, ct, mask);
        if (!once) {
            cache.version = o.subtreeVersion();
            cache.matrix = key;
            cache.region = region;
            cache.store(shown.image);
            cache.offsetX = shown.offsetX;
            cache.offsetY = shown.offsetY;
        }
    }
    if (!once) cache.touch();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, shown.image, baseX + region.x + shown.offsetX, baseY + region.y + shown.offsetY);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    if (once) SvgLayer::Batch::giveBack(shown.image);
}

// Device area a subtree draws into: its geometry and its filters' reach.
Rectangle drawnReach(const DisplayObject& o, const Matrix& m, double deviceScale) {
    if (!o.visible() || o.isMask() || o.isHitArea()) return {};
    Rectangle r = m.transformRect(o.ownContentBounds(true));
    if (const auto* c = detail::classCast<const DisplayObjectContainer>(&o))
        for (const auto& child : c->children())
            r = r.unionWith(drawnReach(*child, Matrix::multiply(child->localMatrix(), m), deviceScale));
    return r.isEmpty() ? r : withFilterReach(o, r, deviceScale);
}

// A kept image painted at whole device pixels, whatever the matrix in force.
void blitKept(cairo_t* cr, cairo_surface_t* image, double x, double y, double alpha = 1) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, image, x, y);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

bool sameRunMember(const RunMember& a, const RunMember& b) {
    return a.object == b.object && a.version == b.version && a.shown == b.shown &&
           sameUpToDragSlack(a.matrix, b.matrix);
}

// A run of dragged siblings is drawn whole into one image, as a group, and that image is blitted: while the run
// only moves by whole device pixels (a drag) the image is blitted again instead of drawing every sibling. The
// image does not depend on where the run stands, so a frame drawn from a kept image equals one drawn afresh.
void drawDraggedRun(cairo_t* cr, DisplayObject& parent, std::span<const std::shared_ptr<DisplayObject>> run,
                    const Matrix& m, const DrawState& st, std::size_t index) {
    if (st.cull && std::none_of(run.begin(), run.end(),
                                [&](const auto& c) { return c->renderedBounds.intersects(*st.cull); }))
        return;
    constexpr double kSlack = kDragSlack;
    const Matrix first = Matrix::multiply(run.front()->localMatrix(), m);
    const double baseX = std::floor(first.tx + kSlack), baseY = std::floor(first.ty + kSlack);
    std::vector<RunMember> members;
    members.reserve(run.size());
    for (const auto& c : run) {
        RunMember member{c.get(), c->subtreeVersion(),
                         c->visible() && !c->isMask() && !c->isHitArea() && c->alpha() > 0,
                         Matrix::multiply(c->localMatrix(), m)};
        member.matrix.tx -= baseX;
        member.matrix.ty -= baseY;
        members.push_back(member);
    }
    if (!parent.renderCache) parent.renderCache = std::make_shared<RenderCache>();
    auto& runs = parent.renderCache->runs;
    if (runs.size() <= index) runs.resize(index + 1);
    if (!runs[index]) runs[index] = std::make_unique<DraggedRun>();
    DraggedRun& kept = *runs[index];
    const cairo_antialias_t antialias = cairo_get_antialias(cr);
    const bool same = kept.raster.image && kept.antialias == antialias &&
                      std::equal(members.begin(), members.end(), kept.members.begin(), kept.members.end(),
                                 sameRunMember);
    if (!same) {
        kept.raster.reset();
        Rectangle reach;
        for (std::size_t i = 0; i < run.size(); ++i)
            if (members[i].shown) reach = reach.unionWith(drawnReach(*run[i], members[i].matrix, st.deviceScale));
        if (reach.isEmpty()) return;
        reach.inflate(2, 2);
        const PixelRect region = roundOut(reach);
        if (region.width > 4096 || region.height > 4096) {
            // Too large to keep: drawn child by child.
            kept.members.clear();
            for (const auto& c : run) {
                settle(*c);
                drawNode(cr, *c, m, st);
            }
            return;
        }
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, region.width, region.height);
        cairo_t* off = cairo_create(image);
        cairo_set_antialias(off, antialias);
        DrawState inner = st;
        inner.cull = nullptr;
        inner.limit = {0, 0, double(region.width), double(region.height)};
        inner.limit.inflate(256, 256);
        const Matrix shifted = Matrix::multiply(m, Matrix{1, 0, 0, 1, -(baseX + region.x), -(baseY + region.y)});
        for (const auto& c : run) drawNode(off, *c, shifted, inner);
        cairo_destroy(off);
        cairo_surface_flush(image);
        kept.raster.store(image);
        kept.members = std::move(members);
        kept.region = region;
        kept.antialias = antialias;
    }
    kept.raster.touch();
    blitKept(cr, kept.raster.image, baseX + kept.region.x, baseY + kept.region.y);
}

// boundsUnder(m, true) for a group that only clips: a child placed without rotation or skew is measured from its
// kept own-space bounds (equal to the walk up to rounding in the last bit), so a long list is not walked per frame.
// A child with many children of its own is measured through theirs: one changed row then costs one row.
Rectangle clipBounds(const DisplayObject& o, const Matrix& m) {
    constexpr int kManyChildren = 8;
    Rectangle r = m.transformRect(o.ownContentBounds(true));
    if (const auto* c = detail::classCast<const DisplayObjectContainer>(&o)) {
        for (const auto& child : c->children()) {
            if (child->isMask() || child->isHitArea()) continue;
            const Matrix cm = Matrix::multiply(child->localMatrix(), m);
            const auto* inner = detail::classCast<const DisplayObjectContainer>(child.get());
            const bool many = inner && inner->numChildren() > kManyChildren;
            r = r.unionWith(cm.b == 0 && cm.c == 0 && !many ? cm.transformRect(child->ownSpaceBounds(true))
                                                            : clipBounds(*child, cm));
        }
    }
    if (auto mk = o.mask()) {
        const Matrix toMask = Matrix::multiply(mk->maskMatrix(), o.concatenatedMatrix().inverted());
        r = r.intersection(mk->boundsUnder(Matrix::multiply(toMask, m), true));
    }
    return r;
}

// The device pixels a mask covers when it is one filled rectangle with whole-pixel edges, placed without rotation
// or a fractional offset: its coverage is then full inside and none outside, so clipping to it draws the same.
std::optional<Rectangle> wholePixelMaskBox(const DisplayObject& masked, const DisplayObject& mask, const Matrix& m) {
    if (const auto* c = detail::classCast<const DisplayObjectContainer>(&mask); c && c->numChildren() > 0)
        return std::nullopt;
    const auto rect = mask.ownFilledRectangle();
    if (!rect) return std::nullopt;
    const Matrix toDevice = Matrix::multiply(Matrix::multiply(mask.maskMatrix(), masked.concatenatedMatrix().inverted()), m);
    if (toDevice.b != 0 || toDevice.c != 0) return std::nullopt;
    const Rectangle d = toDevice.transformRect(*rect);
    constexpr double kSlack = 1e-9;
    for (const double v : {toDevice.tx, toDevice.ty, d.x, d.y, d.right(), d.bottom()})
        if (!(std::abs(v - std::round(v)) < kSlack)) return std::nullopt;
    const double x0 = std::round(d.x), y0 = std::round(d.y);
    return Rectangle{x0, y0, std::round(d.right()) - x0, std::round(d.bottom()) - y0};
}

// A group asked to be cached as a bitmap that has not changed since it was last drawn is drawn whole, once, into a
// kept raster and blitted from then on: what changes over it (a selection rectangle) no longer redraws it. A group
// that changes from frame to frame is drawn as usual. The raster holds the same pixels the group draws. False when
// the caller must draw the group itself.
bool drawKeptGroup(cairo_t* cr, DisplayObject& o, const Matrix& m, const DrawState& st, double alpha,
                   const ColorTransform& ct, DisplayObject* mask, PixelRect region) {
    const double baseX = std::floor(m.tx), baseY = std::floor(m.ty);
    if (region.width > 4096 || region.height > 4096) return false;
    GroupKey now;
    now.version = o.subtreeVersion();
    now.matrix = m;
    now.matrix.tx -= baseX;
    now.matrix.ty -= baseY;
    now.region = {region.x - int(baseX), region.y - int(baseY), region.width, region.height};
    now.antialias = cairo_get_antialias(cr);
    if (mask) {
        now.masked = true;
        now.maskVersion = mask->subtreeVersion();
        now.toMask = Matrix::multiply(mask->maskMatrix(), o.concatenatedMatrix().inverted());
    }
    if (!o.renderCache) o.renderCache = std::make_shared<RenderCache>();
    RenderCache& rc = *o.renderCache;
    CachedRaster& kept = rc.group;
    if (!kept.image || !(rc.groupKey == now)) {
        // Drawn without it in another area of this frame: so here too.
        if (st.frame && rc.groupSeenFrame == st.frame) return false;
        kept.reset();
        if (!(rc.groupSeen == now)) {
            rc.groupSeen = now;
            rc.groupSeenFrame = st.frame;
            return false;
        }
        cairo_surface_t* image = subtreeImage(o, now.matrix, now.region, now.antialias, st, ct, mask);
        cairo_surface_flush(image);
        kept.store(image);
        rc.groupKey = now;
    }
    kept.touch();
    blitKept(cr, kept.image, baseX + now.region.x, baseY + now.region.y, alpha);
    return true;
}

void drawBody(cairo_t* cr, DisplayObject& o, const Matrix& m, const DrawState& st, double alpha, bool withEffects) {
    DisplayObject* mask = withEffects ? o.mask().get() : nullptr;
    const ColorTransform ct = withEffects ? o.colorTransform() : ColorTransform{};
    if (withEffects && !o.filterList().empty()) {
        drawFiltered(cr, o, m, st, alpha, ct, mask);
        return;
    }
    if (alpha >= 1 && !mask && ct.isIdentity()) {
        drawContent(cr, o, m, st);
        return;
    }
    // The group covers only the object's own area: colour transforms visit every pixel of it (and an offset
    // colours transparent ones, so then the area is measured exactly).
    Rectangle area = ct.isIdentity() ? clipBounds(o, m) : o.boundsUnder(m, true);
    // A rectangular mask on whole pixels becomes the group's clip: no coverage image, no masking pass.
    if (const auto box = mask ? wholePixelMaskBox(o, *mask, m) : std::nullopt) {
        area = area.intersection(*box);
        mask = nullptr;
    }
    const PixelRect region = roundOut(area.intersection(st.limit));
    if (region.width <= 0 || region.height <= 0) return;
    if (st.plan) {
        drawContent(cr, o, m, st);
        return;
    }
    if (withEffects && o.cacheAsBitmap() && !st.offscreen && drawKeptGroup(cr, o, m, st, alpha, ct, mask, region))
        return;
    cairo_save(cr);
    cairo_matrix_t current;
    cairo_get_matrix(cr, &current);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, region.x, region.y, region.width, region.height);
    cairo_clip(cr);
    cairo_set_matrix(cr, &current);
    cairo_push_group(cr);
    drawContent(cr, o, m, st);
    cairo_pattern_t* finished = finishGroup(cr, o, m, st, cairo_pop_group(cr), ct, mask);
    cairo_identity_matrix(cr);
    cairo_set_source(cr, finished);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(finished);
}

// Device area of a subtree including its filters' reach.
Rectangle withFilterReach(const DisplayObject& o, Rectangle deviceRect, double deviceScale) {
    for (const auto& f : o.filterList()) deviceRect = f->extend(deviceRect, deviceScale);
    return deviceRect;
}

// The stage area o's mask can let through, when every change to it also marks o or an ancestor dirty: a mask
// without children whose parent is o or an ancestor of o.
std::optional<Rectangle> maskClip(const DisplayObject& o) {
    const auto mk = o.mask();
    if (!mk) return std::nullopt;
    if (const auto* c = detail::classCast<const DisplayObjectContainer>(mk.get()); c && c->numChildren() > 0)
        return std::nullopt;
    bool placedAbove = false;
    for (const DisplayObject* p = &o; p && !placedAbove; p = p->parent()) placedAbove = mk->parent() == p;
    if (!placedAbove) return std::nullopt;
    Rectangle r = mk->boundsUnder(mk->maskMatrix(), true);
    r.inflate(2, 2);
    return r;
}

// What the masks of o's ancestors let through (null: no limit).
std::optional<Rectangle> ancestorClip(const DisplayObject& o) {
    std::optional<Rectangle> clip;
    for (const DisplayObject* p = o.parent(); p; p = p->parent())
        if (const auto r = maskClip(*p)) clip = clip ? clip->intersection(*r) : *r;
    return clip;
}

void shift(Rectangle& r, double dx, double dy) {
    if (r.isEmpty()) return;
    r.x += dx;
    r.y += dy;
}

// Every area recorded below o, moved by (dx, dy).
void shiftBelow(DisplayObject& o, double dx, double dy) {
    if (auto* c = detail::classCast<DisplayObjectContainer>(&o))
        for (const auto& child : c->children()) {
            shift(child->renderedBounds, dx, dy);
            shiftBelow(*child, dx, dy);
        }
}

// A dragged object records its moves on its own area only; the areas below it are brought up to date when
// something is about to read them.
void settle(DisplayObject& o) {
    if (!o.renderCache) return;
    WalkedBounds& w = o.renderCache->walked;
    if (w.owedX == 0 && w.owedY == 0) return;
    shiftBelow(o, w.owedX, w.owedY);
    w.owedX = w.owedY = 0;
}

void settleAncestors(const DisplayObject& o) {
    for (DisplayObject* p = o.parent(); p; p = p->parent()) settle(*p);
}

// Stage-space bounds of a subtree as it will be drawn; records them on every node for culling and damage.
// A child wholly outside `clip` (what the ancestors' masks let through) shows nothing: it is not measured and
// records no area, until it, an ancestor or that mask changes.
Rectangle updateBounds(DisplayObject& o, const Matrix& m, double scale, std::optional<Rectangle> clip,
                       WalkNotes* notes = nullptr) {
    if (!o.visible() || o.isMask() || o.isHitArea()) {
        o.renderedBounds = {};
        return {};
    }
    // A dragged subtree that has only moved since its last walk covers the same areas moved by as much, as long
    // as no mask inside it cut them and every area tested against the ancestors' masks meets them, then and now:
    // its own area is moved instead of measured again, and the move is owed to the areas below it.
    if (o.dragged() && o.renderCache) {
        WalkedBounds& w = o.renderCache->walked;
        const double dx = m.tx - w.matrix.tx, dy = m.ty - w.matrix.ty;
        if (w.valid && w.version == o.subtreeVersion() && w.scale == scale && w.recorded == o.renderedBounds &&
            w.matrix.a == m.a && w.matrix.b == m.b && w.matrix.c == m.c && w.matrix.d == m.d &&
            w.clipped == clip.has_value() && (!clip || w.tested.moved(dx, dy).allMeet(*clip))) {
            shift(o.renderedBounds, dx, dy);
            w.owedX += dx;
            w.owedY += dy;
            w.matrix = m;
            w.recorded = o.renderedBounds;
            w.tested = w.tested.moved(dx, dy);
            if (notes) notes->tested.add(w.tested);
            return o.renderedBounds;
        }
    }
    WalkNotes below;
    Rectangle r = m.transformRect(o.ownContentBounds(true));
    if (auto* c = detail::classCast<DisplayObjectContainer>(&o)) {
        if (const auto own = maskClip(o)) {
            clip = clip ? clip->intersection(*own) : *own;
            below.cut = true;
        }
        for (const auto& child : c->children()) {
            const Matrix cm = Matrix::multiply(child->localMatrix(), m);
            if (clip) {
                bool filtered = false;
                Rectangle reach = cm.transformRect(child->ownSpaceBounds(true, &filtered));
                reach.inflate(2, 2);
                if (!filtered && !reach.intersects(*clip)) {
                    child->renderedBounds = {};
                    below.cut = true;
                    continue;
                }
                below.tested.add(reach);
            }
            r = r.unionWith(updateBounds(*child, cm, scale, clip, &below));
        }
    }
    if (!r.isEmpty() && !o.filterList().empty()) {
        const Rectangle d = withFilterReach(o, {r.x * scale, r.y * scale, r.width * scale, r.height * scale}, scale);
        r = {d.x / scale, d.y / scale, d.width / scale, d.height / scale};
    }
    // Antialiased edges reach one pixel beyond the geometry.
    if (!r.isEmpty()) r.inflate(1, 1);
    o.renderedBounds = r;
    // The walk recorded every area below that counts: nothing is owed any more.
    if (o.dragged()) {
        if (!o.renderCache) o.renderCache = std::make_shared<RenderCache>();
        o.renderCache->walked = {!below.cut, o.subtreeVersion(), scale, clip.has_value(), m, r, below.tested};
    } else if (o.renderCache) {
        o.renderCache->walked = {};
    }
    if (notes) {
        notes->cut = notes->cut || below.cut;
        notes->tested.add(below.tested);
    }
    return r;
}

bool underHiddenAncestor(const DisplayObject& o) {
    for (const DisplayObject* p = o.parent(); p; p = p->parent())
        if (!p->visible()) return true;
    return false;
}

} // namespace

Rectangle drawnArea(const DisplayObject& o) {
    Rectangle r = o.renderedBounds;
    for (const DisplayObject* p = o.parent(); p; p = p->parent())
        if (p->renderCache) shift(r, p->renderCache->walked.owedX, p->renderCache->walked.owedY);
    return r;
}

void renderDisplayObject(cairo_t* cr, DisplayObject& obj, const Matrix& m, bool smoothing) {
    cairo_save(cr);
    DrawState st;
    st.offscreen = true;
    st.smoothing = smoothing;
    cairo_identity_matrix(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    st.limit = {x0, y0, x1 - x0, y1 - y0};
    st.limit.inflate(256, 256);
    if (SvgLayer::RastersAhead::wanted()) {
        SvgLayer::Batch batch(SvgLayer::RastersAhead::kind());
        DrawState plan = st;
        plan.plan = &batch;
        drawBody(cr, obj, m, plan, 1, false);
        batch.start();
        drawBody(cr, obj, m, st, 1, false);
    } else {
        drawBody(cr, obj, m, st, 1, false);
    }
    cairo_restore(cr);
}

void planDisplayObject(cairo_t* cr, DisplayObject& obj, const Matrix& m, bool smoothing, SvgLayer::Batch& batch) {
    cairo_save(cr);
    DrawState st;
    st.offscreen = true;
    st.smoothing = smoothing;
    cairo_identity_matrix(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    st.limit = {x0, y0, x1 - x0, y1 - y0};
    st.limit.inflate(256, 256);
    st.plan = &batch;
    drawBody(cr, obj, m, st, 1, false);
    cairo_restore(cr);
}

StageRenderer::StageRenderer(Stage& stage) : stage_(stage) {}

StageRenderer::~StageRenderer() {
    if (buffer_) cairo_surface_destroy(buffer_);
}

void StageRenderer::setDeviceScale(double scale) {
    if (!(scale > 0) || scale == scale_) return;
    scale_ = scale;
    stage_.addDamage({0, 0, double(stage_.stageWidth()), double(stage_.stageHeight())});
}

void StageRenderer::setAntialias(bool on) {
    if (on == antialias_) return;
    antialias_ = on;
    stage_.addDamage({0, 0, double(stage_.stageWidth()), double(stage_.stageHeight())});
}

void StageRenderer::ensureBuffer() {
    const int w = std::max(1, int(std::ceil(stage_.stageWidth() * scale_)));
    const int h = std::max(1, int(std::ceil(stage_.stageHeight() * scale_)));
    if (buffer_ && cairo_image_surface_get_width(buffer_) == w && cairo_image_surface_get_height(buffer_) == h) return;
    if (buffer_) cairo_surface_destroy(buffer_);
    buffer_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    stage_.addDamage({0, 0, double(stage_.stageWidth()), double(stage_.stageHeight())});
}

std::vector<Rectangle> StageRenderer::collectDamage() {
    std::vector<Rectangle> damage = stage_.takeDamage();
    for (const auto& w : stage_.takeDirty()) {
        auto o = w.lock();
        if (!o || o->stage() != &stage_) continue;
        if (o.get() == &stage_) {
            damage.push_back({0, 0, double(stage_.stageWidth()), double(stage_.stageHeight())});
            continue;
        }
        // Under a hidden ancestor a change shows nothing (a hidden spinner still plays): hiding the ancestor
        // cleared its whole area, showing it again measures its whole subtree.
        if (underHiddenAncestor(*o)) {
            o->renderedBounds = {};
            continue;
        }
        settleAncestors(*o);
        damage.push_back(o->renderedBounds);
        const Rectangle now = updateBounds(*o, o->concatenatedMatrix(), scale_, ancestorClip(*o));
        damage.push_back(now);
        // Ancestors' recorded areas must cover the new place for culling.
        for (DisplayObject* p = o->parent(); p; p = p->parent()) {
            if (!p->filterList().empty()) {
                // A filter spreads the change: the whole filtered ancestor is redrawn.
                damage.push_back(p->renderedBounds);
                damage.push_back(updateBounds(*p, p->concatenatedMatrix(), scale_, ancestorClip(*p)));
            }
            p->renderedBounds = p->renderedBounds.unionWith(now);
        }
    }
    std::erase_if(damage, [](const Rectangle& r) { return r.isEmpty(); });
    return damage;
}

std::vector<std::vector<PixelRect>> StageRenderer::toDeviceAreas(const std::vector<Rectangle>& damage) const {
    const int bw = cairo_image_surface_get_width(buffer_), bh = cairo_image_surface_get_height(buffer_);
    std::vector<PixelRect> rects;
    for (const Rectangle& r : damage) {
        const int x0 = std::clamp(int(std::floor(r.x * scale_)), 0, bw);
        const int y0 = std::clamp(int(std::floor(r.y * scale_)), 0, bh);
        const int x1 = std::clamp(int(std::ceil(r.right() * scale_)), 0, bw);
        const int y1 = std::clamp(int(std::ceil(r.bottom() * scale_)), 0, bh);
        if (x1 <= x0 || y1 <= y0) continue;
        rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (rects.empty()) return {};
    struct Area {
        PixelRect box;
        std::vector<PixelRect> rects;
    };
    const auto meet = [](const PixelRect& a, const PixelRect& b) {
        return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
    };
    const auto join = [](const PixelRect& a, const PixelRect& b) {
        const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return PixelRect{x0, y0, std::max(a.x + a.width, b.x + b.width) - x0,
                         std::max(a.y + a.height, b.y + b.height) - y0};
    };
    const auto size = [](const PixelRect& r) { return double(r.width) * r.height; };
    // Rectangles joined while their boxes meet.
    std::vector<Area> areas;
    PixelRect whole = rects.front();
    for (const PixelRect& r : rects) {
        whole = join(whole, r);
        Area next{r, {r}};
        for (std::size_t i = 0; i < areas.size();) {
            if (!meet(areas[i].box, next.box)) {
                ++i;
                continue;
            }
            next.box = join(next.box, areas[i].box);
            next.rects.insert(next.rects.end(), areas[i].rects.begin(), areas[i].rects.end());
            areas.erase(areas.begin() + std::ptrdiff_t(i));
            i = 0;
        }
        areas.push_back(std::move(next));
    }
    // A few areas far apart (a panel and a title across the window) are drawn one by one, so that what lies between
    // them is not drawn at all; otherwise the damage is drawn as one.
    double apart = 0;
    for (const Area& a : areas) apart += size(a.box);
    if (areas.size() > 4 || 2 * apart > size(whole)) areas = {Area{whole, rects}};
    std::vector<std::vector<PixelRect>> out;
    for (Area& a : areas) {
        double covered = 0;
        for (const PixelRect& r : a.rects) covered += size(r);
        // Many or mostly overlapping rectangles: one box is cheaper to draw and to present.
        if (a.rects.size() > 8 || covered >= 0.6 * size(a.box)) out.push_back({a.box});
        else out.push_back(std::move(a.rects));
    }
    return out;
}

std::vector<PixelRect> StageRenderer::render() {
    ensureBuffer();
    const std::vector<std::vector<PixelRect>> areas = toDeviceAreas(collectDamage());
    if (areas.empty()) return {};
    // Numbered across every stage, as a group may move from one to another.
    static std::atomic<uint64_t> frames = 0;
    const uint64_t frame = ++frames;
    cairo_t* cr = cairo_create(buffer_);
    cairo_set_antialias(cr, antialias_ ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
    std::vector<PixelRect> drawn;
    for (const std::vector<PixelRect>& rects : areas) {
        cairo_save(cr);
        int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
        for (const PixelRect& r : rects) {
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            left = std::min(left, r.x);
            top = std::min(top, r.y);
            right = std::max(right, r.x + r.width);
            bottom = std::max(bottom, r.y + r.height);
        }
        cairo_clip(cr);
        const uint32_t c = stage_.color();
        cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
        cairo_paint(cr);
        const Rectangle cull{left / scale_, top / scale_, (right - left) / scale_, (bottom - top) / scale_};
        DrawState st;
        st.deviceScale = scale_;
        st.cull = &cull;
        st.frame = frame;
        st.limit = {0, 0, double(cairo_image_surface_get_width(buffer_)),
                    double(cairo_image_surface_get_height(buffer_))};
        st.limit.inflate(256, 256);
        Matrix device;
        device.scale(scale_, scale_);
        drawChildren(cr, stage_, device, st);
        cairo_restore(cr);
        drawn.insert(drawn.end(), rects.begin(), rects.end());
    }
    cairo_destroy(cr);
    cairo_surface_flush(buffer_);
    return drawn;
}

} // namespace platform
