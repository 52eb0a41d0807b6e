/*
 * Renders blur, glow and drop shadow filters on cairo image surfaces. The public filters turn
 * their settings into a pair of box kernels; glow and shadow first become one common Glow, which
 * holds the drawing for both. apply() makes a larger surface, with a margin on each side for what
 * the filter spreads, and reports the margin as a negative offset. extend() grows a rectangle by
 * the same margins, so the two must go on sharing their margin functions. Blurring works straight
 * on the surface's bytes, between cairo's flush and mark_dirty calls.
 */
#include "platform/Filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

namespace {

// A box of n samples applied `passes` times; it spreads an image by margin() pixels on each side.
struct Kernel {
    int n = 0;
    int passes = 1;
    // One pass reaches at most n / 2 pixels to a side, and passes add up: n = 6 with 2 passes
    // gives a margin of 6.
    int margin() const { return n > 1 ? passes * (n / 2) : 0; }
};

Kernel kernel(double blur, int quality, double scale) {
    // A blur that is not finite counts as none. The cap of 1024 comes after scaling: a blur of 255
    // at scale 2 gives 510, at scale 5 it gives 1024 instead of 1275.
    const double size = std::isfinite(blur) && std::isfinite(scale) ? std::clamp(blur, 0.0, 255.0) * scale : 0;
    return {int(std::lround(std::min(size, 1024.0))), std::clamp(quality, 1, 3)};
}

// One box pass along `count` samples `step` bytes apart; zero outside the line.
void boxLine(uint8_t* p, int count, std::ptrdiff_t step, int n, std::vector<uint32_t>& line) {
    line.resize(count);
    // The input is copied first because p is overwritten while older samples must still be
    // subtracted from the sum.
    for (int i = 0; i < count; ++i)
        line[i] = p[i * step];
    // An even box reaches one sample further right: n = 4 gives left = 1 and right = 2.
    const int left = (n - 1) / 2, right = n - 1 - left;
    uint32_t sum = 0;
    for (int i = 0; i < std::min(right, count); ++i)
        sum += line[i];
    for (int i = 0; i < count; ++i) {
        if (i + right < count)
            sum += line[i + right];
        if (i - left - 1 >= 0)
            sum -= line[i - left - 1];
        // Adding n / 2 rounds to nearest. The divisor stays n at the ends too, so an image fades
        // out at its edges. With n = 3 the samples 0, 9, 0 become 3, 3, 3.
        p[i * step] = uint8_t((sum + uint32_t(n) / 2) / uint32_t(n));
    }
}

// boxLine down every byte column of `h` rows at once, row by row (a column at a time misses the cache on every
// sample): the same sums, so the same result.
void boxColumns(uint8_t* data, int rowBytes, int h, std::ptrdiff_t stride, int n, std::vector<uint8_t>& rows,
                std::vector<uint32_t>& sums) {
    // A copy of the source rows without their stride padding, for the same reason as in boxLine:
    // rows above are needed after they are overwritten.
    rows.resize(std::size_t(rowBytes) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(data + y * stride, rowBytes, rows.data() + std::size_t(y) * rowBytes);
    const auto row = [&](int y) { return rows.data() + std::size_t(y) * rowBytes; };
    sums.assign(rowBytes, 0);
    const int left = (n - 1) / 2, right = n - 1 - left;
    for (int y = 0; y < std::min(right, h); ++y)
        for (int b = 0; b < rowBytes; ++b)
            sums[b] += row(y)[b];
    for (int y = 0; y < h; ++y) {
        if (y + right < h)
            for (int b = 0; b < rowBytes; ++b)
                sums[b] += row(y + right)[b];
        if (y - left - 1 >= 0)
            for (int b = 0; b < rowBytes; ++b)
                sums[b] -= row(y - left - 1)[b];
        uint8_t* out = data + y * stride;
        for (int b = 0; b < rowBytes; ++b)
            out[b] = uint8_t((sums[b] + uint32_t(n) / 2) / uint32_t(n));
    }
}

// Blurs every byte channel of an image in place. Premultiplied pixels stay valid: each channel gets the same
// linear filter, so no colour exceeds its alpha.
void boxBlur(cairo_surface_t* surface, int channels, Kernel kx, Kernel ky) {
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint32_t> line;
    // An axis with n of 0 or 1 is skipped; for 0 the box would divide by zero. Channels are
    // interleaved, so the step between samples of one is the channel count.
    for (int pass = 0; kx.n > 1 && pass < kx.passes; ++pass)
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < channels; ++c)
                boxLine(data + std::ptrdiff_t(y) * stride + c, w, channels, kx.n, line);
    std::vector<uint8_t> rows;
    std::vector<uint32_t> sums;
    for (int pass = 0; ky.n > 1 && pass < ky.passes; ++pass)
        boxColumns(data, w * channels, h, stride, ky.n, rows, sums);
    cairo_surface_mark_dirty(surface);
}

// src drawn at (x, y) into a new transparent surface of the given format and size.
cairo_surface_t* placed(cairo_surface_t* src, cairo_format_t format, int w, int h, double x, double y) {
    cairo_surface_t* out = cairo_image_surface_create(format, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, src, x, y);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

// The common form of glow and drop shadow; a plain glow is a shadow with distance 0. glowOf fills
// it by position, so the order of the fields matters.
struct Glow {
    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout, hideObject;
    double distance = 0, angle = 0;

    Kernel kx(double scale) const { return kernel(blurX, quality, scale); }
    Kernel ky(double scale) const { return kernel(blurY, quality, scale); }
    double dx(double scale) const { return distance * std::cos(angle * std::numbers::pi / 180) * scale; }
    double dy(double scale) const { return distance * std::sin(angle * std::numbers::pi / 180) * scale; }
    // The shift is rounded up and added on both sides, though it goes one way: distance 4 at 45°
    // moves 2.83 pixels and takes 3.
    int marginX(double scale) const { return kx(scale).margin() + int(std::ceil(std::abs(dx(scale)))); }
    int marginY(double scale) const { return ky(scale).margin() + int(std::ceil(std::abs(dy(scale)))); }

    Rectangle extend(Rectangle r, double scale) const {
        r.inflate(marginX(scale), marginY(scale));
        return r;
    }

    cairo_surface_t* apply(cairo_surface_t* src, double scale, int& offsetX, int& offsetY) const {
        const int mx = marginX(scale), my = marginY(scale);
        const int w = cairo_image_surface_get_width(src) + 2 * mx, h = cairo_image_surface_get_height(src) + 2 * my;
        const double a = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0;
        // A clear glow (a switched-off highlight) paints nothing: its blur is not worked out.
        cairo_surface_t* spread = a > 0 ? shape(src, mx, my, w, h, scale) : nullptr;
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(out);
        const bool objectShown = !knockout && !hideObject;
        auto paintGlow = [&] {
            if (!spread) return;
            cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                  (color & 0xFF) / 255.0, a);
            cairo_mask_surface(cr, spread, 0, 0);
        };
        auto paintObject = [&](cairo_operator_t op) {
            cairo_set_operator(cr, op);
            cairo_set_source_surface(cr, src, mx, my);
            cairo_paint(cr);
        };
        if (inner && objectShown) {  // the glow lies on the object, inside its alpha
            paintObject(CAIRO_OPERATOR_OVER);
            // ATOP colours only where the object already is and leaves its alpha as it was.
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            paintGlow();
        } else if (inner) {
            // Object not shown: the glow is cut to the object's alpha, and nothing of the object's
            // colour remains.
            paintGlow();
            paintObject(CAIRO_OPERATOR_DEST_IN);
        } else {  // under the object, or around the hole it leaves
            paintGlow();
            // DEST_OUT erases the glow in proportion to the object's alpha. With hideObject alone
            // neither branch runs and the glow stays whole, under the object's place too.
            if (knockout)
                paintObject(CAIRO_OPERATOR_DEST_OUT);
            else if (!hideObject)
                paintObject(CAIRO_OPERATOR_OVER);
        }
        cairo_destroy(cr);
        if (spread) cairo_surface_destroy(spread);
        // The object sits at (mx, my) in the result, so the result's origin lies that far up and
        // left of src's.
        offsetX = -mx;
        offsetY = -my;
        return out;
    }

    // The object's alpha (inverted for inner glows), moved, blurred and strengthened, as an A8 mask.
    cairo_surface_t* shape(cairo_surface_t* src, int mx, int my, int w, int h, double scale) const {
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* cr = cairo_create(mask);
        if (inner) {
            // Fills the mask with full alpha, from which DEST_OUT then takes the object's: alpha
            // 0.25 leaves 0.75. The margin keeps the zeros that the blur sees beyond the mask from
            // reaching the object's area.
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        }
        cairo_set_source_surface(cr, src, mx + dx(scale), my + dy(scale));
        cairo_paint(cr);
        cairo_destroy(cr);
        boxBlur(mask, 1, kx(scale), ky(scale));
        const double s = std::isfinite(strength) ? std::clamp(strength, 0.0, 255.0) : 0.0;
        // Strength 2 turns 100 into 200 and 200 into 255. boxBlur has already marked the surface
        // dirty, but these later writes need a mark of their own.
        if (s != 1) {
            uint8_t* data = cairo_image_surface_get_data(mask);
            const int stride = cairo_image_surface_get_stride(mask);
            for (int y = 0; y < h; ++y)
                for (uint8_t* p = data + std::ptrdiff_t(y) * stride; p < data + std::ptrdiff_t(y) * stride + w; ++p)
                    *p = uint8_t(std::min(255.0, std::round(*p * s)));
            cairo_surface_mark_dirty(mask);
        }
        return mask;
    }
};

Glow glowOf(const GlowFilter& f) {
    return {f.color, f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner, f.knockout, false};
}

Glow glowOf(const DropShadowFilter& f) {
    return {f.color,   f.alpha,    f.blurX,      f.blurY,    f.strength, f.quality,
            f.inner,   f.knockout, f.hideObject, f.distance, f.angle};
}

} // namespace

BitmapFilter::~BitmapFilter() = default;

Rectangle BlurFilter::extend(const Rectangle& deviceRect, double deviceScale) const {
    Rectangle r = deviceRect;
    r.inflate(kernel(blurX, quality, deviceScale).margin(), kernel(blurY, quality, deviceScale).margin());
    return r;
}

cairo_surface_t* BlurFilter::apply(cairo_surface_t* src, double deviceScale, int& offsetX, int& offsetY) const {
    const Kernel kx = kernel(blurX, quality, deviceScale), ky = kernel(blurY, quality, deviceScale);
    const int mx = kx.margin(), my = ky.margin();
    // With no blur on either axis this is a plain copy at offset 0.
    cairo_surface_t* out = placed(src, CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(src) + 2 * mx,
                                  cairo_image_surface_get_height(src) + 2 * my, mx, my);
    boxBlur(out, 4, kx, ky);
    offsetX = -mx;
    offsetY = -my;
    return out;
}

Rectangle GlowFilter::extend(const Rectangle& deviceRect, double deviceScale) const {
    return glowOf(*this).extend(deviceRect, deviceScale);
}

cairo_surface_t* GlowFilter::apply(cairo_surface_t* src, double deviceScale, int& offsetX, int& offsetY) const {
    return glowOf(*this).apply(src, deviceScale, offsetX, offsetY);
}

Rectangle DropShadowFilter::extend(const Rectangle& deviceRect, double deviceScale) const {
    return glowOf(*this).extend(deviceRect, deviceScale);
}

cairo_surface_t* DropShadowFilter::apply(cairo_surface_t* src, double deviceScale, int& offsetX,
                                         int& offsetY) const {
    return glowOf(*this).apply(src, deviceScale, offsetX, offsetY);
}

} // namespace platform
