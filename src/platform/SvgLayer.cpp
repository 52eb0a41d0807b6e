#include "platform/SvgLayer.h"

#include "platform/Trace.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {
namespace {

// Without width, height and viewBox the root adds no transform and no clip: user space is the given matrix.
constexpr RsvgRectangle kViewport{0, 0, 1, 1};

double quarter(double v) { return std::round(v * 4) / 4; }

std::int64_t bytesOf(cairo_surface_t* s) {
    return std::int64_t(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s);
}

} // namespace

SvgLayer::SvgLayer(std::string svgText) : text_(std::move(svgText)) {}

void SvgLayer::read() {
    if (read_) return;
    read_ = true;
    GError* error = nullptr;
    handle_ = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text_.data()), text_.size(), &error);
    std::string().swap(text_);
    if (!handle_) {
        trace(std::string("Symbol layer not drawn: ") + (error ? error->message : "unreadable SVG"));
        if (error) g_error_free(error);
        return;
    }
    RsvgRectangle ink{}, logical{};
    if (rsvg_handle_get_geometry_for_layer(handle_, nullptr, &kViewport, &ink, &logical, &error)) {
        ink_ = {ink.x, ink.y, ink.width, ink.height};
        logical_ = {logical.x, logical.y, logical.width, logical.height};
    } else if (error) {
        g_error_free(error);
    }
}

SvgLayer::~SvgLayer() {
    while (!rasters_.empty()) drop(rasters_.begin());
    if (handle_) g_object_unref(handle_);
}

// Never destroyed: layers held by static pools go after every other static.
std::list<SvgLayer::Use>& SvgLayer::recentUse() {
    static auto* recent = new std::list<Use>;
    return *recent;
}

std::int64_t& SvgLayer::budgetUsed() {
    static std::int64_t used = 0;
    return used;
}

void SvgLayer::drop(std::list<Raster>::iterator it) {
    budgetUsed() -= bytesOf(it->surface);
    recentUse().erase(it->use);
    cairo_surface_destroy(it->surface);
    rasters_.erase(it);
}

void SvgLayer::dropCachedRasters() {
    while (!recentUse().empty()) {
        const Use oldest = recentUse().back();
        auto& owned = oldest.layer->rasters_;
        oldest.layer->drop(std::find_if(owned.begin(), owned.end(),
                                        [&](const Raster& r) { return r.surface == oldest.surface; }));
    }
}

void SvgLayer::renderDirect(cairo_t* cr) {
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle_, cr, &kViewport, &error) && error) g_error_free(error);
}

const SvgLayer::Raster* SvgLayer::raster(const cairo_matrix_t& m, double fx, double fy) {
    for (auto it = rasters_.begin(); it != rasters_.end(); ++it) {
        if (it->a == m.xx && it->b == m.yx && it->c == m.xy && it->d == m.yy && it->fx == fx && it->fy == fy) {
            rasters_.splice(rasters_.begin(), rasters_, it);
            recentUse().splice(recentUse().begin(), recentUse(), it->use);
            return &rasters_.front();
        }
    }
    if (ink_.isEmpty()) return nullptr;
    const Matrix linear{m.xx, m.yx, m.xy, m.yy, fx, fy};
    const Rectangle device = linear.transformRect(ink_);
    const int x0 = static_cast<int>(std::floor(device.x)), y0 = static_cast<int>(std::floor(device.y));
    const int w = static_cast<int>(std::ceil(device.right())) - x0;
    const int h = static_cast<int>(std::ceil(device.bottom())) - y0;
    if (w <= 0 || h <= 0 || double(w) * h > kMaxRasterPixels) return nullptr;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_matrix_t local{m.xx, m.yx, m.xy, m.yy, fx - x0, fy - y0};
    cairo_set_matrix(cr, &local);
    renderDirect(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    if (rasters_.size() >= kCachedRasters) drop(std::prev(rasters_.end()));
    const std::int64_t bytes = bytesOf(surface);
    while (budgetUsed() + bytes > kBudgetBytes && !recentUse().empty()) {
        const Use oldest = recentUse().back();
        auto& owned = oldest.layer->rasters_;
        oldest.layer->drop(std::find_if(owned.begin(), owned.end(),
                                        [&](const Raster& r) { return r.surface == oldest.surface; }));
    }
    recentUse().push_front({this, surface});
    budgetUsed() += bytes;
    rasters_.push_front({m.xx, m.yx, m.xy, m.yy, fx, fy, x0, y0, surface, recentUse().begin()});
    return &rasters_.front();
}

void SvgLayer::draw(cairo_t* cr) {
    read();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double ix = std::floor(m.x0), iy = std::floor(m.y0);
    const Raster* r = raster(m, quarter(m.x0 - ix), quarter(m.y0 - iy));
    if (!r) {
        if (!ink_.isEmpty()) renderDirect(cr);
        return;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, r->surface, ix + r->originX, iy + r->originY);
    cairo_paint(cr);
    cairo_restore(cr);
}

bool SvgLayer::hits(double x, double y) {
    read();
    if (!ink_.contains(x, y)) return false;
    const cairo_matrix_t identity{1, 0, 0, 1, 0, 0};
    const Raster* r = raster(identity, 0, 0);
    if (!r) return true; // too large to sample: its box counts
    const int px = static_cast<int>(std::floor(x)) - r->originX, py = static_cast<int>(std::floor(y)) - r->originY;
    if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(r->surface) ||
        py >= cairo_image_surface_get_height(r->surface))
        return false;
    const auto* row = cairo_image_surface_get_data(r->surface) + py * cairo_image_surface_get_stride(r->surface);
    return (reinterpret_cast<const uint32_t*>(row)[px] >> 24) != 0;
}

} // namespace platform
