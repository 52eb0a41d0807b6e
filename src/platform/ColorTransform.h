#pragma once

#include <cairo.h>

#include <cstdint>

namespace platform {

// Per-channel multipliers and offsets on unpremultiplied 0–255 values: c → clamp(c · mul + off, 0, 255).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // A flat tint: RGB multipliers 0 and offsets the colour's channels; alpha is left alone.
    void setColor(uint32_t rgb);
    // The RGB offsets, each clamped to 0–255 and truncated.
    uint32_t color() const;
    // "this, then second".
    void concat(const ColorTransform& second);
    bool isIdentity() const;
    // Only the RGB multipliers are zero: the result is a flat colour through the source's alpha.
    bool isTint() const { return redMultiplier == 0 && greenMultiplier == 0 && blueMultiplier == 0; }

    // Unpremultiplied 0xAARRGGBB in, transformed 0xAARRGGBB out.
    uint32_t apply(uint32_t argb) const;
    // Transforms every pixel of an ARGB32 image surface in place.
    void applyTo(cairo_surface_t* surface) const;
    // Same, on a region of premultiplied ARGB32 pixels; stride in bytes.
    void applyTo(unsigned char* pixels, int stride, int x, int y, int w, int h) const;

    bool operator==(const ColorTransform&) const = default;
};

// Premultiplied ARGB32 pixel ↔ unpremultiplied 0xAARRGGBB.
uint32_t unpremultiply(uint32_t pixel);
uint32_t premultiply(uint32_t argb);

} // namespace platform
