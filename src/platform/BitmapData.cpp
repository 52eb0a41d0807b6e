/*
 * Keeps a bitmap's premultiplied ARGB32 pixels in a cairo surface and fills, copies, draws and
 * measures them. The pixels may come late: a deferred bitmap holds its size, a fill and a paint
 * function until materialize() makes the surface, or takes one that a worker thread painted ahead.
 * A remakeable bitmap keeps its paint, so that unchanged pixels can be released and made again.
 * Changes to the pixels end in changed(), which raises the version that mip levels and display
 * bitmaps compare; making pixels late leaves that version as it was. Workers and bitmaps share one
 * lock, and the program's end waits for workers still running.
 */
#include "platform/BitmapData.h"

#include "platform/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

namespace {

// A premultiplied pixel with every channel times f / 255.
uint32_t scaled(uint32_t pixel, uint32_t f) {
    // Adding 127 before the division rounds to nearest: a channel of 200 with f = 128 gives 25727
    // / 255 = 100, and f = 255 leaves a channel as it is.
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((pixel >> shift) & 0xFF) * f + 127) / 255) << shift;
    return out;
}

// Remakes running on workers. Never destroyed: a bitmap may let go of one while the program's statics go.
struct Remakes {
    std::mutex mutex;
    std::condition_variable changed;
    // Raised before a worker starts and lowered once its result is stored.
    int running = 0;
};

Remakes& remakes() {
    static auto* r = new Remakes;
    return *r;
}

// The program's end waits for the remakes still running before the statics their paints may read go (this one is
// made at the first remake, after those).
struct WaitForRemakes {
    ~WaitForRemakes() {
        auto& r = remakes();
        std::unique_lock lock(r.mutex);
        // The condition is tested before sleeping, so with no worker running this returns at once.
        r.changed.wait(lock, [&r] { return r.running == 0; });
    }
};

} // namespace

// One remake's result, under the lock of remakes().
struct BitmapData::Ahead {
    // Tells a failed paint (done, no surface) from one still running (not done, no surface).
    bool done = false;
    cairo_surface_t* surface = nullptr; // null when the paint failed
    // The bitmap and the worker each hold a reference. When the bitmap lets go early, the worker
    // still stores its surface here, and it is freed as the worker ends.
    ~Ahead() {
        if (surface) cairo_surface_destroy(surface);
    }
};

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillARGB)
    : BitmapData(Deferred{}, width, height, transparent) {
    allocate();
    fillRect(rect(), fillARGB);
    // The fill has already moved the version through changed(), so it is set outright: a fresh
    // bitmap starts at 1.
    version_ = 1;
}

// Checks the size before anything is allocated. The product is taken in 64 bits, so the pixel
// limit is tested against the true count, not an overflowed int.
BitmapData::BitmapData(Deferred, int width, int height, bool transparent)
    : width_(width), height_(height), transparent_(transparent) {
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide || int64_t{width} * height > MaxPixels)
        throw std::invalid_argument("BitmapData: invalid size " + std::to_string(width) + " x " +
                                    std::to_string(height));
}

std::shared_ptr<BitmapData> BitmapData::deferred(int width, int height, bool transparent, uint32_t fillARGB,
                                                 std::function<void(BitmapData&)> paint) {
    std::shared_ptr<BitmapData> bitmap(new BitmapData(Deferred{}, width, height, transparent));
    bitmap->fill_ = fillARGB;
    // An empty paint becomes one that does nothing: a non-empty paint_ is what marks pixels as
    // still to be made, and calling an empty std::function would throw.
    bitmap->paint_ = paint ? std::move(paint) : [](BitmapData&) {};
    return bitmap;
}

// The paint may run several times, and on a worker thread, so it has to give the same pixels each
// time and read nothing that other threads change meanwhile.
std::shared_ptr<BitmapData> BitmapData::remakeable(int width, int height, bool transparent, uint32_t fillARGB,
                                                   std::function<void(BitmapData&)> paint) {
    auto bitmap = deferred(width, height, transparent, fillARGB, std::move(paint));
    bitmap->remakeable_ = true;
    return bitmap;
}

bool BitmapData::releasePixels() {
    // A finished remake is taken over first, so that it is released below like any other pixels.
    takeAhead(false);
    if (ahead_) {
        // Still being made: the worker's pixels go when it is done.
        ahead_.reset();
        // The worker was given a copy of the paint; paint_ is still here for the next use.
        return true;
    }
    // Pixels altered since they were made cannot be had again from the paint. Made at version 3, a
    // single setPixel32() raises the version to 4 and the release is refused.
    if (!surface_ || !remake_ || version_ != madeVersion_)
        return false;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    // The paint goes back to where materialize() and makeAhead() look for it. The version stays,
    // so mip levels kept for it still match.
    paint_ = std::move(remake_);
    remake_ = nullptr;
    return true;
}

void BitmapData::remakeAhead() {
    if (remakeable_)
        makeAhead();
}

// Does nothing when the pixels exist, when there is no paint to make them, or when a worker is
// already on it.
void BitmapData::makeAhead() {
    if (surface_ || !paint_ || ahead_)
        return;
    static WaitForRemakes atExit;
    auto ahead = std::make_shared<Ahead>();
    auto& r = remakes();
    {
        // Counted before the thread starts, so that the wait at the program's end cannot see zero
        // while a worker is about to begin.
        std::lock_guard lock(r.mutex);
        ++r.running;
    }
    try {
        // The worker gets copies of the size, fill and paint and no pointer to this bitmap, which
        // may therefore be disposed of or destroyed while the paint runs.
        std::thread([ahead, w = width_, h = height_, t = transparent_, fill = fill_, paint = paint_, &r] {
            cairo_surface_t* made = nullptr;
            try {
                BitmapData pixels(Deferred{}, w, h, t);
                pixels.fill_ = fill;
                pixels.paint_ = paint;
                // The swap takes the surface out of the temporary bitmap, whose destructor would
                // otherwise free it.
                if (pixels.ready()) std::swap(made, pixels.surface_);
            } catch (...) {
                // The first use makes them itself, and meets the same fault there.
            }
            // Surface, done and count change under one lock, so neither takeAhead() nor the wait
            // at the end sees only some of them.
            std::lock_guard lock(r.mutex);
            ahead->surface = made;
            ahead->done = true;
            --r.running;
            // Wakes all waiters, since they wait for different things: a bitmap for its own
            // result, the program's end for the count.
            r.changed.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread could be started: the count is taken back and ahead_ stays null, so the first
        // use paints the pixels itself.
        std::lock_guard lock(r.mutex);
        --r.running;
        return;
    }
    // Set only once the thread has started. An ahead_ without a worker would never be done, and
    // takeAhead(true) would wait forever.
    ahead_ = std::move(ahead);
}

// Collects a finished result as it asks, so a failed remake also answers false and is forgotten.
bool BitmapData::remakingAhead() {
    takeAhead(false);
    return ahead_ != nullptr;
}

// True only when a worker's surface became this bitmap's. After a failed paint it returns false
// with ahead_ cleared, and materialize() goes on to paint here; without wait, a remake still
// running is left alone.
bool BitmapData::takeAhead(bool wait) const {
    if (!ahead_)
        return false;
    auto& r = remakes();
    cairo_surface_t* made = nullptr;
    {
        std::unique_lock lock(r.mutex);
        if (!ahead_->done && !wait)
            return false;
        r.changed.wait(lock, [this] { return ahead_->done; });
        // Taken out of the shared result, whose destructor would otherwise free the surface this
        // bitmap now owns.
        made = std::exchange(ahead_->surface, nullptr);
    }
    ahead_.reset();
    if (!made)
        return false;
    // The paint's pixels, as if made here: unchanged since made.
    auto& self = const_cast<BitmapData&>(*this);
    self.surface_ = made;
    if (remakeable_)
        remake_ = std::move(self.paint_);
    self.paint_ = nullptr;
    madeVersion_ = version_;
    return true;
}

void BitmapData::allocate() {
    // Pixels of our own, left uninitialised: the fill writes each of them once (cairo's own buffer is zeroed
    // first, which doubles the cost of a large bitmap).
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width_);
    // The sides are widened before multiplying, so the byte count is not worked out in int.
    auto* pixels = static_cast<unsigned char*>(std::malloc(size_t(stride) * size_t(height_)));
    if (!pixels)
        throw std::bad_alloc();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width_, height_, stride);
    // cairo does not free memory it was handed. Attached under this key, the buffer is freed with
    // the surface's last reference, which may be a view from shareForReading(). The key's address
    // is what identifies it, hence the static.
    static cairo_user_data_key_t ownedPixels;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &ownedPixels, pixels, std::free) != CAIRO_STATUS_SUCCESS) {
        // The free function was not attached, so the buffer is freed by hand, after the surface
        // that points into it.
        cairo_surface_destroy(surface);
        std::free(pixels);
        throw std::bad_alloc();
    }
    surface_ = surface;
}

// Needs a paint_ waiting and no surface_ yet. It is const although it writes, because pixels made
// late are no change to what the bitmap shows.
bool BitmapData::materialize() const {
    if (takeAhead(true))
        return true;
    auto& self = const_cast<BitmapData&>(*this);
    // Before the paint is taken: a failed allocation leaves the data as it was, not disposed of unannounced.
    self.allocate();
    // Held locally while it runs: a paint that disposes of this bitmap clears paint_, and must not
    // destroy the function being executed.
    auto paint = std::move(self.paint_);
    self.paint_ = nullptr;
    // The fill and the paint each raise the version through changed(). It is put back afterwards,
    // or Bitmap::checkDataVersions() would take the first use for a change and drop its caches.
    const uint64_t version = version_;
    self.fillRect(rect(), fill_);
    try {
        paint(self);
    } catch (...) {
        // A remakeable bitmap stays as it was: no half-made pixels, the paint kept for the next use.
        if (remakeable_) {
            cairo_surface_destroy(self.surface_);
            self.surface_ = nullptr;
            self.paint_ = std::move(paint);
            self.version_ = version;
        }
        throw;
    }
    self.version_ = version;
    if (remakeable_) {
        remake_ = std::move(paint);
        madeVersion_ = version;
    }
    // Null when the paint itself disposed of the bitmap.
    return surface_ != nullptr;
}

// Gives up this bitmap's reference only; views from shareForReading() hold their own, so their
// pixels live on.
BitmapData::~BitmapData() {
    if (surface_)
        cairo_surface_destroy(surface_);
}

uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

// A point outside the bitmap reads as 0, fully transparent; copyPixels() relies on this for alpha
// bitmaps smaller than the copied block.
uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!ready() || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    cairo_surface_flush(surface_);
    return unpremultiply(row(y)[x]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (!ready() || x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // cairo wants a flush before its memory is touched directly and to be told afterwards;
    // changed() does the latter.
    cairo_surface_flush(surface_);
    // An opaque bitmap keeps alpha at 255 whatever is passed: 0x00FF0000 is stored as 0xFFFF0000.
    row(y)[x] = premultiply(transparent_ ? argb : argb | 0xFF000000);
    changed();
}

void BitmapData::fillRect(const Rectangle& r, uint32_t argb) {
    const Span s = clampedSpan(r);
    if (!ready() || s.w <= 0 || s.h <= 0)
        return;
    cairo_surface_flush(surface_);
    const uint32_t pixel = premultiply(transparent_ ? argb : argb | 0xFF000000);
    // A byte fill or a copy of the first row: both run far faster than storing pixel after pixel.
    const size_t bytes = size_t(s.w) * sizeof(uint32_t);
    // The multiplication repeats the low byte four times. 0xFFFFFFFF and 0 match and can use
    // memset; opaque black, 0xFF000000, has low byte 0, gives 0 and does not match.
    const bool sameBytes = (pixel & 0xFF) * 0x01010101u == pixel;
    if (sameBytes)
        std::memset(row(s.y) + s.x, int(pixel & 0xFF), bytes);
    else
        std::fill_n(row(s.y) + s.x, s.w, pixel);
    for (int y = s.y + 1; y < s.y + s.h; ++y) {
        if (sameBytes)
            std::memset(row(y) + s.x, int(pixel & 0xFF), bytes);
        else
            std::memcpy(row(y) + s.x, row(s.y) + s.x, bytes);
    }
    changed();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (!ready())
        return nullptr;
    // Every pixel is copied, so the copy's are not filled first.
    std::shared_ptr<BitmapData> copy(new BitmapData(Deferred{}, width_, height_, transparent_));
    copy->allocate();
    cairo_surface_flush(surface_);
    // Both surfaces have the same width and format and so the same stride, which lets one copy
    // take all rows, padding included.
    const size_t bytes = size_t(cairo_image_surface_get_stride(surface_)) * size_t(height_);
    std::memcpy(cairo_image_surface_get_data(copy->surface_), cairo_image_surface_get_data(surface_), bytes);
    cairo_surface_mark_dirty(copy->surface_);
    return copy;
}

void paintHalving(cairo_surface_t* src, cairo_surface_t* out) {
    cairo_t* cr = cairo_create(out);
    // The scale comes from the real sizes, so odd sides still fill the result: 5 pixels into 2 is
    // a factor of 0.4.
    cairo_scale(cr, double(cairo_image_surface_get_width(out)) / cairo_image_surface_get_width(src),
                double(cairo_image_surface_get_height(out)) / cairo_image_surface_get_height(src));
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Replaces what is in the target instead of blending with it: halved() passes pixels that were
    // never initialised.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
}

std::shared_ptr<BitmapData> BitmapData::halved() const {
    if (!ready())
        return nullptr;
    // A side of 1 stays 1, so 5 × 1 becomes 2 × 1.
    std::shared_ptr<BitmapData> half(
        new BitmapData(Deferred{}, std::max(1, width_ / 2), std::max(1, height_ / 2), transparent_));
    half->allocate();
    paintHalving(surface_, half->surface_);
    return half;
}

// The view copies no pixels: later writes to this bitmap show in it, while its version stays at
// the one it was taken at.
std::shared_ptr<BitmapData> BitmapData::shareForReading() const {
    if (!ready())
        return nullptr;
    cairo_surface_flush(surface_);
    // A surface of its own over the same memory: whatever cairo does with one surface leaves the other alone.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(cairo_image_surface_get_data(surface_), CAIRO_FORMAT_ARGB32, width_,
                                            height_, cairo_image_surface_get_stride(surface_));
    static cairo_user_data_key_t sharedPixels;
    // This extra reference keeps the memory alive after the bitmap releases its pixels or goes; it
    // is dropped when the view's surface is destroyed.
    cairo_surface_t* owner = cairo_surface_reference(surface_);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &sharedPixels, owner,
                                    [](void* p) { cairo_surface_destroy(static_cast<cairo_surface_t*>(p)); }) !=
            CAIRO_STATUS_SUCCESS) {
        // The callback was not attached, so both references are dropped here.
        cairo_surface_destroy(surface);
        cairo_surface_destroy(owner);
        throw std::bad_alloc();
    }
    std::shared_ptr<BitmapData> view(new BitmapData(Deferred{}, width_, height_, transparent_));
    view->surface_ = surface;
    view->version_ = version_;
    return view;
}

Rectangle BitmapData::getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor) const {
    if (!ready())
        return {};
    cairo_surface_flush(surface_);
    // The bounds start inside out, so that the first hit sets all four and x1 stays -1 when there
    // is none.
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y) {
        const uint32_t* p = row(y);
        for (int x = 0; x < width_; ++x) {
            // With findColor off, the pixels that do not match are bounded: mask 0xFF000000 and
            // color 0 then enclose everything not fully transparent.
            if (((unpremultiply(p[x]) & mask) == color) == findColor) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
        }
    }
    if (x1 < 0)
        return {};
    // Both ends are inclusive, hence the + 1: hits from column 3 to 5 give x = 3 and a width of 3.
    return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

namespace {
std::atomic<uint64_t> disposalCount{0};
} // namespace

// Relaxed order is enough, as the count publishes no other data.
uint64_t BitmapData::disposals() { return disposalCount.load(std::memory_order_relaxed); }

// A second call does nothing, so each bitmap is counted once.
void BitmapData::dispose() {
    if (disposed())
        return;
    disposalCount.fetch_add(1, std::memory_order_relaxed);
    paint_ = nullptr;
    remake_ = nullptr;
    // Does not wait for a running worker; its result goes with the last reference to it.
    ahead_.reset();
    sharedLevels_.reset();
    if (surface_)
        cairo_surface_destroy(surface_);
    surface_ = nullptr;
    width_ = height_ = 0;
    // The version moves although no pixels are left, so that bitmaps showing this data notice at
    // their next check.
    changed();
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, const ColorTransform* colorTransform,
                      std::string_view, const Rectangle* clipRect, bool smoothing, std::string_view quality) {
    if (!source.ready() || !ready())
        return;
    // Drawing a bitmap into itself reads from a snapshot.
    std::shared_ptr<BitmapData> snapshot = &source == this ? clone() : nullptr;
    cairo_surface_t* src = snapshot ? snapshot->surface_ : source.surface_;
    drawWith(colorTransform, clipRect, quality, [&](cairo_t* cr) {
        // cairo_matrix_t lists xx, yx, xy, yy, x0, y0, which is the order of a, b, c, d, tx, ty.
        const cairo_matrix_t cm{matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
        cairo_set_matrix(cr, &cm);
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    });
}

void BitmapData::draw(DisplayObject& source, const Matrix& matrix, const ColorTransform* colorTransform,
                      std::string_view, const Rectangle* clipRect, bool smoothing, std::string_view quality) {
    drawWith(colorTransform, clipRect, quality,
             [&](cairo_t* cr) { renderDisplayObject(cr, source, matrix, smoothing); });
}

void BitmapData::drawWith(const ColorTransform* colorTransform, const Rectangle* clipRect, std::string_view quality,
                          const std::function<void(cairo_t*)>& paint) {
    if (!ready())
        return;
    const bool transformed = colorTransform && !colorTransform->isIdentity();
    // A colour transform applies to the whole drawn result, so that is rendered apart first.
    cairo_surface_t* layer = transformed ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_) : surface_;
    cairo_t* cr = cairo_create(layer);
    // Clipped before paint() sets its matrix, so the rectangle is in this bitmap's pixels, not the
    // source's.
    if (clipRect) {
        cairo_rectangle(cr, clipRect->x, clipRect->y, clipRect->width, clipRect->height);
        cairo_clip(cr);
    }
    cairo_set_antialias(cr, quality == "low" ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GOOD);
    paint(cr);
    cairo_destroy(cr);
    if (transformed) {
        colorTransform->applyTo(layer);
        cr = cairo_create(surface_);
        cairo_set_source_surface(cr, layer, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(layer);
    }
    changed();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            const BitmapData* alphaBitmap, const Point* alphaPoint, bool mergeAlpha) {
    if (!ready() || !source.ready() || (alphaBitmap && !alphaBitmap->ready()))
        return;
    // Origins are rounded down and sizes cut to whole pixels.
    int sx = int(std::floor(sourceRect.x)), sy = int(std::floor(sourceRect.y));
    int w = int(sourceRect.width), h = int(sourceRect.height);
    int dx = int(std::floor(destPoint.x)), dy = int(std::floor(destPoint.y));
    int ax = alphaPoint ? int(std::floor(alphaPoint->x)) : 0, ay = alphaPoint ? int(std::floor(alphaPoint->y)) : 0;
    // Shift the origins together so that the copied block lies inside both bitmaps.
    auto trim = [](int& s, int& d, int& a, int& len, int sourceSize, int destSize) {
        // With s = -3, d = 2 and len = 10, skip is 3, giving s = 0, d = 5 and len = 7; a target 10
        // wide then leaves 5. The alpha origin moves along so that it stays lined up with the
        // source.
        const int skip = std::max({0, -s, -d});
        s += skip, d += skip, a += skip, len -= skip;
        len = std::min({len, sourceSize - s, destSize - d});
    };
    trim(sx, dx, ax, w, source.width_, width_);
    trim(sy, dy, ay, h, source.height_, height_);
    if (w <= 0 || h <= 0)
        return;
    cairo_surface_flush(source.surface_);
    cairo_surface_flush(surface_);
    // Rows of a self-copy may overlap, so the source rows are taken first.
    std::vector<uint32_t> rows(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&rows[size_t(y) * w], source.row(sy + y) + sx, size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        uint32_t* d = row(dy + y) + dx;
        const uint32_t* s = &rows[size_t(y) * w];
        for (int x = 0; x < w; ++x) {
            // The alpha bitmap's alpha scales all four channels, as premultiplied pixels need.
            // Beyond its edges it reads 0 and the pixel becomes transparent.
            uint32_t p = s[x];
            if (alphaBitmap)
                p = scaled(p, alphaBitmap->getPixel32(ax + x, ay + y) >> 24);
            if (mergeAlpha) {
                // Source over target: what lies below keeps the share the new pixel leaves. Over
                // an opaque pixel, alpha 128 leaves 127 of 255 and the sum is 255 again, so an
                // opaque bitmap stays opaque.
                const uint32_t below = scaled(d[x], 255 - (p >> 24));
                uint32_t out = 0;
                // Capped per channel, since a sum above 255 would carry into the next channel.
                for (int shift = 0; shift < 32; shift += 8)
                    out |= std::min<uint32_t>(255, ((p >> shift) & 0xFF) + ((below >> shift) & 0xFF)) << shift;
                d[x] = out;
            } else {
                // Without merging the pixel replaces the old one. An opaque bitmap takes its plain
                // colour at full alpha: half-transparent red, 0x80800000, becomes 0xFFFF0000.
                d[x] = transparent_ ? p : premultiply(unpremultiply(p) | 0xFF000000);
            }
        }
    }
    cairo_surface_mark_dirty(surface_);
    changed();
}

void BitmapData::colorTransform(const Rectangle& r, const ColorTransform& transform) {
    const Span s = clampedSpan(r);
    if (!ready() || s.w <= 0 || s.h <= 0)
        return;
    cairo_surface_flush(surface_);
    ColorTransform t = transform;
    // The alpha part is neutralised in the copy, so the pixels of an opaque bitmap keep alpha 255.
    if (!transparent_)
        t.alphaMultiplier = 1, t.alphaOffset = 0;
    t.applyTo(cairo_image_surface_get_data(surface_), cairo_image_surface_get_stride(surface_), s.x, s.y, s.w, s.h);
    cairo_surface_mark_dirty(surface_);
    changed();
}

BitmapData::Span BitmapData::clampedSpan(const Rectangle& r) const {
    // Converting NaN or infinity to int is undefined, so such a rectangle counts as empty.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return {};
    const double x0 = std::max(std::floor(r.x), 0.0), y0 = std::max(std::floor(r.y), 0.0);
    // The far edge is taken from the unclamped origin, so a part off the left side shortens the
    // span: x = -2.5 and width 6 run from -3 to 3, leaving x = 0 and width 3.
    const double x1 = std::min(std::floor(r.x) + std::trunc(r.width), double(width_));
    const double y1 = std::min(std::floor(r.y) + std::trunc(r.height), double(height_));
    return {int(x0), int(y0), int(std::max(x1 - x0, 0.0)), int(std::max(y1 - y0, 0.0))};
}

// The stride is in bytes, so the offset is added before the cast. Neither the surface nor y is
// checked here; callers do that.
uint32_t* BitmapData::row(int y) const {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) +
                                       static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_));
}

// Called after the pixels were written, so that cairo rereads memory changed behind its back.
void BitmapData::changed() {
    if (surface_)
        cairo_surface_mark_dirty(surface_);
    ++version_;
}

} // namespace platform
