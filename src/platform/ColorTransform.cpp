/*
 * Applies per-channel multiply-and-offset colour changes to single colours and to cairo image
 * pixels. Cairo keeps pixels premultiplied by alpha while the transform works on plain channel
 * values, so the pixel path unpremultiplies, transforms and premultiplies again. It uses tables
 * built with the same arithmetic as apply(), and the two must be changed together.
 */
#include "platform/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// The cast drops the fraction. color() relies on that, while apply() and the tables round first.
uint32_t clampByte(double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)); }

} // namespace

void ColorTransform::setColor(uint32_t rgb) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = channel(rgb, 16);
    greenOffset = channel(rgb, 8);
    blueOffset = channel(rgb, 0);
}

uint32_t ColorTransform::color() const {
    return clampByte(redOffset) << 16 | clampByte(greenOffset) << 8 | clampByte(blueOffset);
}

// Substitution gives (c·m1 + o1)·m2 + o2 = c·(m1·m2) + (o1·m2 + o2). Multiplier 0.5 and offset 10,
// followed by 2 and 5, become 1 and 25. Nothing is clamped between the two steps.
void ColorTransform::concat(const ColorTransform& s) {
    redOffset = redOffset * s.redMultiplier + s.redOffset;
    greenOffset = greenOffset * s.greenMultiplier + s.greenOffset;
    blueOffset = blueOffset * s.blueMultiplier + s.blueOffset;
    alphaOffset = alphaOffset * s.alphaMultiplier + s.alphaOffset;
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

bool ColorTransform::isIdentity() const { return *this == ColorTransform{}; }

uint32_t ColorTransform::apply(uint32_t argb) const {
    auto t = [&](int shift, double mul, double off) { return clampByte(std::round(channel(argb, shift) * mul + off)); };
    return t(24, alphaMultiplier, alphaOffset) << 24 | t(16, redMultiplier, redOffset) << 16 |
           t(8, greenMultiplier, greenOffset) << 8 | t(0, blueMultiplier, blueOffset);
}

void ColorTransform::applyTo(cairo_surface_t* surface) const {
    // Pending cairo drawing must reach the pixels before they are read directly; marking the
    // surface dirty afterwards tells cairo that they changed.
    cairo_surface_flush(surface);
    applyTo(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), 0, 0,
            cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    cairo_surface_mark_dirty(surface);
}

void ColorTransform::applyTo(unsigned char* pixels, int stride, int x, int y, int w, int h) const {
    if (isIdentity() || !pixels)
        return;
    // apply() channel by channel, looked up; runs of one pixel value (most of a tinted part's area is clear) are
    // converted once.
    uint8_t table[4][256];
    // The order follows the byte shifts of a pixel: blue, green, red, alpha.
    const double mul[4] = {blueMultiplier, greenMultiplier, redMultiplier, alphaMultiplier};
    const double off[4] = {blueOffset, greenOffset, redOffset, alphaOffset};
    for (int c = 0; c < 4; ++c)
        for (int v = 0; v < 256; ++v)
            table[c][v] = uint8_t(clampByte(std::round(v * mul[c] + off[c])));
    const auto transform = [&](uint32_t pixel) {
        const uint32_t u = unpremultiply(pixel);
        return premultiply(uint32_t(table[3][u >> 24]) << 24 | uint32_t(table[2][(u >> 16) & 0xFF]) << 16 |
                           uint32_t(table[1][(u >> 8) & 0xFF]) << 8 | table[0][u & 0xFF]);
    };
    // The starting pair must be a true result, since the first pixel may be 0 and an alpha offset
    // can make clear pixels visible.
    uint32_t lastIn = 0, lastOut = transform(0);
    for (int row = y; row < y + h; ++row) {
        auto* p = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(row) * stride) + x;
        for (int i = 0; i < w; ++i) {
            if (p[i] != lastIn) {
                lastIn = p[i];
                lastOut = transform(lastIn);
            }
            p[i] = lastOut;
        }
    }
}

uint32_t unpremultiply(uint32_t pixel) {
    const uint32_t a = pixel >> 24;
    if (a == 0)
        return 0;
    if (a == 255)
        return pixel;
    // Adding a / 2 rounds to nearest: alpha 128 with a stored 64 gives (16320 + 64) / 128 = 128.
    // The limit of 255 catches a channel stored larger than its alpha.
    auto c = [&](int shift) { return std::min<uint32_t>(255, (channel(pixel, shift) * 255 + a / 2) / a); };
    return a << 24 | c(16) << 16 | c(8) << 8 | c(0);
}

uint32_t premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    // The reverse of the example above: (128 · 128 + 127) / 255 = 64.
    auto c = [&](int shift) { return (channel(argb, shift) * a + 127) / 255; };
    return a << 24 | c(16) << 16 | c(8) << 8 | c(0);
}

} // namespace platform
