#include "platform/Renderer.h"

#include "platform/DisplayObjectContainer.h"
#include "platform/RenderContext.h"
#include "platform/Stage.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct DrawState {
    bool offscreen = false;
    bool smoothing = false;
    double deviceScale = 1;
    // Stage-space area being redrawn (null: draw everything).
    const Rectangle* cull = nullptr;
};

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

void drawBody(cairo_t* cr, DisplayObject& o, const Matrix& m, const DrawState& st, double alpha, bool withMask);

void drawNode(cairo_t* cr, DisplayObject& o, const Matrix& parent, const DrawState& st) {
    if (!o.visible() || o.isMask() || o.isHitArea() || o.alpha() <= 0) return;
    if (st.cull && !o.renderedBounds.intersects(*st.cull)) return;
    drawBody(cr, o, Matrix::multiply(o.localMatrix(), parent), st, o.alpha(), true);
}

// The mask's coverage as an alpha pattern, placed relative to the masked object drawn with matrix m.
cairo_pattern_t* maskCoverage(cairo_t* cr, DisplayObject& masked, DisplayObject& mask, const Matrix& m,
                              const DrawState& st) {
    const Matrix toMasked = Matrix::multiply(mask.maskMatrix(), masked.concatenatedMatrix().inverted());
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    DrawState inner = st;
    inner.cull = nullptr;
    drawBody(cr, mask, Matrix::multiply(toMasked, m), inner, 1, false);
    return cairo_pop_group(cr);
}

void drawBody(cairo_t* cr, DisplayObject& o, const Matrix& m, const DrawState& st, double alpha, bool withMask) {
    auto mask = withMask ? o.mask() : nullptr;
    const bool group = alpha < 1 || mask;
    if (group) cairo_push_group(cr);
    cairo_save(cr);
    setMatrix(cr, m);
    RenderContext ctx{cr, st.offscreen, st.smoothing, st.deviceScale};
    o.renderOwnContent(ctx);
    cairo_restore(cr);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (const auto& child : c->children()) drawNode(cr, *child, m, st);
    if (!group) return;
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (mask) {
        cairo_pattern_t* coverage = maskCoverage(cr, o, *mask, m, st);
        cairo_push_group(cr);
        cairo_set_source(cr, content);
        cairo_mask(cr, coverage);
        cairo_pattern_destroy(coverage);
        cairo_pattern_destroy(content);
        content = cairo_pop_group(cr);
    }
    cairo_set_source(cr, content);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(content);
}

// Stage-space bounds of a subtree as it will be drawn; records them on every node for culling and damage.
Rectangle updateBounds(DisplayObject& o, const Matrix& m) {
    if (!o.visible() || o.isMask() || o.isHitArea()) {
        o.renderedBounds = {};
        return {};
    }
    Rectangle r = m.transformRect(o.ownContentBounds(true));
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (const auto& child : c->children())
            r = r.unionWith(updateBounds(*child, Matrix::multiply(child->localMatrix(), m)));
    // Antialiased edges reach one pixel beyond the geometry.
    if (!r.isEmpty()) r.inflate(1, 1);
    o.renderedBounds = r;
    return r;
}

} // namespace

void renderDisplayObject(cairo_t* cr, DisplayObject& obj, const Matrix& m, bool smoothing) {
    cairo_save(cr);
    DrawState st;
    st.offscreen = true;
    st.smoothing = smoothing;
    st.deviceScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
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
        damage.push_back(o->renderedBounds);
        const Rectangle now = updateBounds(*o, o->concatenatedMatrix());
        damage.push_back(now);
        // Ancestors' recorded areas must cover the new place for culling.
        for (DisplayObject* p = o->parent(); p; p = p->parent()) p->renderedBounds = p->renderedBounds.unionWith(now);
    }
    std::erase_if(damage, [](const Rectangle& r) { return r.isEmpty(); });
    return damage;
}

std::vector<PixelRect> StageRenderer::toDeviceRects(const std::vector<Rectangle>& damage) const {
    const int bw = cairo_image_surface_get_width(buffer_), bh = cairo_image_surface_get_height(buffer_);
    std::vector<PixelRect> rects;
    PixelRect box{bw, bh, 0, 0};
    int right = 0, bottom = 0;
    double area = 0;
    for (const Rectangle& r : damage) {
        const int x0 = std::clamp(int(std::floor(r.x * scale_)), 0, bw);
        const int y0 = std::clamp(int(std::floor(r.y * scale_)), 0, bh);
        const int x1 = std::clamp(int(std::ceil(r.right() * scale_)), 0, bw);
        const int y1 = std::clamp(int(std::ceil(r.bottom() * scale_)), 0, bh);
        if (x1 <= x0 || y1 <= y0) continue;
        rects.push_back({x0, y0, x1 - x0, y1 - y0});
        box.x = std::min(box.x, x0);
        box.y = std::min(box.y, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
        area += double(x1 - x0) * (y1 - y0);
    }
    if (rects.empty()) return rects;
    box.width = right - box.x;
    box.height = bottom - box.y;
    // Many or mostly overlapping rectangles: one box is cheaper to draw and to present.
    if (rects.size() > 8 || area >= 0.6 * double(box.width) * box.height) return {box};
    return rects;
}

std::vector<PixelRect> StageRenderer::render() {
    ensureBuffer();
    const std::vector<PixelRect> rects = toDeviceRects(collectDamage());
    if (rects.empty()) return rects;
    cairo_t* cr = cairo_create(buffer_);
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const PixelRect& r : rects) {
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        minX = std::min(minX, double(r.x));
        minY = std::min(minY, double(r.y));
        maxX = std::max(maxX, double(r.x + r.width));
        maxY = std::max(maxY, double(r.y + r.height));
    }
    cairo_clip(cr);
    const uint32_t c = stage_.color();
    cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
    cairo_paint(cr);
    const Rectangle cull{minX / scale_, minY / scale_, (maxX - minX) / scale_, (maxY - minY) / scale_};
    DrawState st;
    st.deviceScale = scale_;
    st.cull = &cull;
    Matrix device;
    device.scale(scale_, scale_);
    for (const auto& child : stage_.children()) drawNode(cr, *child, device, st);
    cairo_destroy(cr);
    cairo_surface_flush(buffer_);
    return rects;
}

} // namespace platform
