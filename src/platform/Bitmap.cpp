#include "platform/Bitmap.h"

#include "platform/RenderContext.h"
#include "platform/Stage.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Linked through the bitmaps themselves: making and freeing one costs no allocation and no search.
struct LiveBitmaps {
    Bitmap* first = nullptr;
    Bitmap* last = nullptr;
};
LiveBitmaps& liveBitmaps() {
    static LiveBitmaps live;
    return live;
}

cairo_surface_t* halve(cairo_surface_t* src) {
    const int w = std::max(1, cairo_image_surface_get_width(src) / 2);
    const int h = std::max(1, cairo_image_surface_get_height(src) / 2);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    paintHalving(src, out);
    return out;
}
// A level of the data drawn where the data goes, bilinear.
void paintLevel(cairo_t* cr, cairo_surface_t* src, const BitmapData& data) {
    const double lsx = double(cairo_image_surface_get_width(src)) / data.width();
    const double lsy = double(cairo_image_surface_get_height(src)) / data.height();
    cairo_scale(cr, 1 / lsx, 1 / lsy);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(src), cairo_image_surface_get_height(src));
    cairo_fill(cr);
}

} // namespace

struct Bitmap::Levels {
    uint64_t version = 0;
    // Made down to the smallest one drawn from so far (an off-screen render at half size needs only the first):
    // shared levels grow in place, on the main thread.
    mutable std::vector<cairo_surface_t*> surfaces;
    // Whether a sharing bitmap drew the data itself.
    mutable bool fullSizeDrawn = false;
    Levels() = default;
    Levels(const Levels&) = delete;
    Levels& operator=(const Levels&) = delete;
    ~Levels() {
        for (cairo_surface_t* s : surfaces) cairo_surface_destroy(s);
    }
};

std::shared_ptr<Bitmap> Bitmap::create(std::shared_ptr<BitmapData> data, std::string pixelSnapping, bool smoothing) {
    auto b = makeDisplayObject<Bitmap>();
    b->data_ = std::move(data);
    b->pixelSnapping_ = std::move(pixelSnapping);
    b->smoothing_ = smoothing;
    b->drawnVersion_ = b->data_ ? b->data_->version() : 0;
    return b;
}

Bitmap::Bitmap() {
    auto& live = liveBitmaps();
    prevLive_ = live.last;
    (live.last ? live.last->nextLive_ : live.first) = this;
    live.last = this;
}

Bitmap::~Bitmap() {
    dropCaches();
    auto& live = liveBitmaps();
    (prevLive_ ? prevLive_->nextLive_ : live.first) = nextLive_;
    (nextLive_ ? nextLive_->prevLive_ : live.last) = prevLive_;
}

void Bitmap::checkDataVersions() {
    for (Bitmap* p = liveBitmaps().first; p; p = p->nextLive_) {
        Bitmap& b = *p;
        const uint64_t v = b.data_ ? b.data_->version() : 0;
        if (v != b.drawnVersion_ || (b.data_ && b.data_->disposed() && b.pyramid_)) {
            b.drawnVersion_ = v;
            b.dropCaches();
            b.invalidateContent();
        }
    }
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    if (data == data_) return;
    data_ = std::move(data);
    drawnVersion_ = data_ ? data_->version() : 0;
    dropCaches();
    invalidateContent();
}

void Bitmap::setSmoothing(bool v) {
    if (v == smoothing_) return;
    smoothing_ = v;
    invalidateContent();
}

void Bitmap::setPixelSnapping(std::string v) {
    pixelSnapping_ = std::move(v);
    invalidateContent();
}

void Bitmap::setSharesMipLevels(bool v) { sharesLevels_ = v; }

void Bitmap::dropCaches() {
    pyramid_.reset();
    if (resampled_) cairo_surface_destroy(resampled_);
    resampled_ = nullptr;
    askedWidth_ = askedHeight_ = 0;
}

Rectangle Bitmap::contentBounds(bool) const {
    if (!hasPixels()) return {};
    return {0, 0, double(data_->width()), double(data_->height())};
}

bool Bitmap::hitTestContent(double x, double y) const { return contentBounds(false).contains(x, y); }

void Bitmap::buildPyramid() {
    if (pyramid_) return;
    // Sharing bitmaps keep the levels with the data, so they go with it and outlive a release of its pixels.
    if (sharesLevels_) {
        auto kept = std::static_pointer_cast<const Levels>(data_->sharedLevels_);
        if (kept && kept->version == data_->version()) {
            pyramid_ = std::move(kept);
            return;
        }
    }
    auto levels = std::make_shared<Levels>();
    levels->version = data_->version();
    pyramid_ = levels;
    if (sharesLevels_) data_->sharedLevels_ = std::move(levels);
}

cairo_surface_t* Bitmap::fullSize() {
    if (sharesLevels_) {
        buildPyramid();
        pyramid_->fullSizeDrawn = true;
    }
    return data_->surface();
}

bool Bitmap::releaseFullSize(BitmapData& data) {
    const auto levels = std::static_pointer_cast<const Levels>(data.sharedLevels_);
    if (!levels || levels->version != data.version() || levels->surfaces.empty()) return false;
    return data.releasePixels();
}

bool Bitmap::drawnAtFullSize(const BitmapData& data) {
    const auto levels = std::static_pointer_cast<const Levels>(data.sharedLevels_);
    return levels && levels->version == data.version() && levels->fullSizeDrawn;
}

cairo_surface_t* Bitmap::levelFor(double scaleX, double scaleY, double& levelScale) {
    // The smallest level still at least as large as the target; the data's own pixels are not asked for while a
    // level stands for them.
    levelScale = 1;
    if (std::max(scaleX, scaleY) >= 0.5) return fullSize();
    buildPyramid();
    auto& levels = pyramid_->surfaces;
    cairo_surface_t* best = nullptr; // the data itself
    for (std::size_t i = 0;; ++i) {
        if (i == levels.size()) {
            // The next halving, made only when it is to be drawn from; the last is at most 16 × 16.
            const int w = best ? cairo_image_surface_get_width(best) : data_->width();
            const int h = best ? cairo_image_surface_get_height(best) : data_->height();
            if ((w <= 1 && h <= 1) || (i > 0 && w <= 16 && h <= 16)) break;
            if (double(std::max(1, w / 2)) / data_->width() < scaleX ||
                double(std::max(1, h / 2)) / data_->height() < scaleY)
                break;
            levels.push_back(halve(best ? best : data_->surface()));
        }
        cairo_surface_t* level = levels[i];
        const double s = double(cairo_image_surface_get_width(level)) / data_->width();
        const double sy = double(cairo_image_surface_get_height(level)) / data_->height();
        if (s < scaleX || sy < scaleY) break;
        best = level;
        levelScale = s;
    }
    return best ? best : fullSize();
}

cairo_surface_t* Bitmap::resample(int width, int height) {
    const double sx = double(width) / data_->width(), sy = double(height) / data_->height();
    double levelScale = 1;
    cairo_surface_t* src = levelFor(sx, sy, levelScale);
    const double lsx = double(cairo_image_surface_get_width(src)) / data_->width();
    const double lsy = double(cairo_image_surface_get_height(src)) / data_->height();
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, sx / lsx, sy / lsy);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

bool Bitmap::drawScaled(cairo_t* cr, const cairo_matrix_t& m) {
    bool made = false;
    const bool axisAligned = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
    if (axisAligned) {
        const int w = std::max(1, int(std::lround(data_->width() * m.xx)));
        const int h = std::max(1, int(std::lround(data_->height() * m.yy)));
        const bool cached = resampled_ && cairo_image_surface_get_width(resampled_) == w &&
                            cairo_image_surface_get_height(resampled_) == h;
        if (!cached && w == askedWidth_ && h == askedHeight_) {
            // The size held still since the previous draw: resample once and keep it.
            if (resampled_) cairo_surface_destroy(resampled_);
            resampled_ = resample(w, h);
            made = true;
        }
        askedWidth_ = w;
        askedHeight_ = h;
        if (resampled_ && cairo_image_surface_get_width(resampled_) == w &&
            cairo_image_surface_get_height(resampled_) == h) {
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, resampled_, std::round(m.x0), std::round(m.y0));
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            return made;
        }
    }
    double levelScale = 1;
    paintLevel(cr, levelFor(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy), levelScale), *data_);
    return made;
}

void Bitmap::renderContent(RenderContext& ctx) {
    if (!hasPixels()) return;
    cairo_t* cr = ctx.cr;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const bool unitScale = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0;
    if (unitScale && pixelSnapping_ != "never") {
        cairo_identity_matrix(cr);
        cairo_translate(cr, std::round(m.x0), std::round(m.y0));
    }
    const bool smooth = ctx.offscreen ? ctx.smoothing : smoothing_;
    if (smooth && !unitScale) {
        // Off screen (pictures, exports) each draw is the same whatever was drawn before: never from, nor for,
        // the copy resampled for a size the screen holds still.
        if (ctx.offscreen) {
            double levelScale = 1;
            paintLevel(cr, levelFor(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy), levelScale), *data_);
        } else if (drawScaled(cr, m)) {
            // Drawn where the frame's damage lies, the rest of it still shows the copy drawn while its size changed:
            // the next frame draws all of it from the resampled copy, so that no edge runs between the two.
            if (Stage* s = stage()) s->addDamage(renderedBounds);
        }
        return;
    }
    cairo_set_source_surface(cr, fullSize(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, data_->width(), data_->height());
    cairo_fill(cr);
}

} // namespace platform
