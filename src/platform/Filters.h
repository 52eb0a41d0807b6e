#pragma once

#include "platform/Geometry.h"

#include <cairo.h>

#include <cstdint>
#include <memory>

namespace platform {

// A filter over an object's rendered subtree, measured in device pixels (stage pixels × deviceScale).
class BitmapFilter {
public:
    virtual ~BitmapFilter();
    // The device area the filtered image of deviceRect may cover.
    virtual Rectangle extend(const Rectangle& deviceRect, double deviceScale = 1) const = 0;
    // A new ARGB32 surface; (offsetX, offsetY) is where its origin lies relative to src's.
    virtual cairo_surface_t* apply(cairo_surface_t* src, double deviceScale, int& offsetX, int& offsetY) const = 0;
    virtual std::unique_ptr<BitmapFilter> clone() const = 0;
    // Same kind and same settings.
    virtual bool equals(const BitmapFilter& other) const = 0;
    bool operator==(const BitmapFilter&) const = default;
};

// A separable box blur blurX wide and blurY high, repeated quality (1–3) times; 0 or 1 leaves an axis alone.
class BlurFilter : public BitmapFilter {
public:
    explicit BlurFilter(double blurX = 4, double blurY = 4, int quality = 1)
        : blurX(blurX), blurY(blurY), quality(quality) {}
    Rectangle extend(const Rectangle& deviceRect, double deviceScale = 1) const override;
    cairo_surface_t* apply(cairo_surface_t* src, double deviceScale, int& offsetX, int& offsetY) const override;
    std::unique_ptr<BitmapFilter> clone() const override { return std::make_unique<BlurFilter>(*this); }
    bool equals(const BitmapFilter& other) const override {
        const auto* same = dynamic_cast<const BlurFilter*>(&other);
        return same && *same == *this;
    }
    bool operator==(const BlurFilter&) const = default;

    double blurX, blurY;
    int quality;
};

// The blurred alpha of the subtree, times strength (up to 1), in colour × alpha: under the object (outer) or
// inside its alpha (inner); knockout hides the object itself.
class GlowFilter : public BitmapFilter {
public:
    explicit GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
                        double strength = 2, int quality = 1, bool inner = false, bool knockout = false)
        : color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength), quality(quality),
          inner(inner), knockout(knockout) {}
    Rectangle extend(const Rectangle& deviceRect, double deviceScale = 1) const override;
    cairo_surface_t* apply(cairo_surface_t* src, double deviceScale, int& offsetX, int& offsetY) const override;
    std::unique_ptr<BitmapFilter> clone() const override { return std::make_unique<GlowFilter>(*this); }
    bool equals(const BitmapFilter& other) const override {
        const auto* same = dynamic_cast<const GlowFilter*>(&other);
        return same && *same == *this;
    }
    bool operator==(const GlowFilter&) const = default;

    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout;
};

// A glow moved by (distance · cos angle, distance · sin angle), angle in degrees; hideObject draws the shadow only.
class DropShadowFilter : public BitmapFilter {
public:
    explicit DropShadowFilter(double distance = 4, double angle = 45, uint32_t color = 0, double alpha = 1,
                              double blurX = 4, double blurY = 4, double strength = 1, int quality = 1,
                              bool inner = false, bool knockout = false, bool hideObject = false)
        : distance(distance), angle(angle), color(color), alpha(alpha), blurX(blurX), blurY(blurY),
          strength(strength), quality(quality), inner(inner), knockout(knockout), hideObject(hideObject) {}
    Rectangle extend(const Rectangle& deviceRect, double deviceScale = 1) const override;
    cairo_surface_t* apply(cairo_surface_t* src, double deviceScale, int& offsetX, int& offsetY) const override;
    std::unique_ptr<BitmapFilter> clone() const override { return std::make_unique<DropShadowFilter>(*this); }
    bool equals(const BitmapFilter& other) const override {
        const auto* same = dynamic_cast<const DropShadowFilter*>(&other);
        return same && *same == *this;
    }
    bool operator==(const DropShadowFilter&) const = default;

    double distance, angle;
    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout, hideObject;
};

} // namespace platform
