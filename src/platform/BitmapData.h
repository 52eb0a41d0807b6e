#pragma once

#include "platform/ColorTransform.h"
#include "platform/Geometry.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DisplayObject;

struct PngOptions {
    bool fastCompression = false; // zlib level 1 instead of 6
};

struct JpegOptions {
    int quality = 80; // 1–100; 4:2:0 chroma below 90, 4:4:4 from 90
};

struct ImageLimits {
    int maxWidth = 8192;
    int maxHeight = 8192;
    int64_t maxPixels = int64_t{1} << 25;
};

// A mip halving: src painted into out, an ARGB32 surface half its size (rounded down, at least 1), with the good
// filter; every pixel of out is written.
void paintHalving(cairo_surface_t* src, cairo_surface_t* out);

// Pixels in a Cairo ARGB32 image surface (premultiplied inside). Colours in and out are unpremultiplied 0xAARRGGBB.
// An opaque bitmap keeps every pixel opaque.
class BitmapData {
public:
    static constexpr int MaxSide = 16384;
    static constexpr int64_t MaxPixels = int64_t{1} << 26;

    // Throws std::invalid_argument for a side outside 1–MaxSide or more than MaxPixels pixels.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillARGB = 0xFFFFFFFF);
    // Pixels made on first use: the size is there at once; the first read or change of a pixel (or surface())
    // allocates them, fills them with fillARGB and runs paint on this bitmap. paint must give the same pixels
    // whenever it runs; the version stays as it was, as if they had been there from the start. Same throws.
    static std::shared_ptr<BitmapData> deferred(int width, int height, bool transparent, uint32_t fillARGB,
                                                std::function<void(BitmapData&)> paint);
    // Deferred pixels that can be let go again: releasePixels frees them while they are unchanged since made, and
    // the next use makes them again with the same paint.
    static std::shared_ptr<BitmapData> remakeable(int width, int height, bool transparent, uint32_t fillARGB,
                                                  std::function<void(BitmapData&)> paint);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }
    bool transparent() const { return transparent_; }
    // Null once disposed.
    cairo_surface_t* surface() const { return ready() ? surface_ : nullptr; }
    bool disposed() const { return !surface_ && !paint_; }
    // Changes with every pixel change.
    uint64_t version() const { return version_; }

    uint32_t getPixel(int x, int y) const;   // 0xRRGGBB
    uint32_t getPixel32(int x, int y) const; // 0xAARRGGBB; 0 outside
    void setPixel32(int x, int y, uint32_t argb);
    // Replaces the pixels (no blending).
    void fillRect(const Rectangle& rect, uint32_t argb);
    std::shared_ptr<BitmapData> clone() const;
    // The first halving (each side halved, rounded down), made as a smoothed Bitmap makes its mip levels: shown at
    // twice the scale it draws the same pixels these did wherever they were drawn below half their size. Null once
    // disposed.
    std::shared_ptr<BitmapData> halved() const;
    // A second bitmap over these same pixels, to read them on another thread without a copy: it holds its own
    // reference to them, so a dispose of this one meanwhile frees nothing. Neither is drawn into while both live.
    // Made on the main thread; null once disposed.
    std::shared_ptr<BitmapData> shareForReading() const;
    void lock() {}
    void unlock() {}
    // Bounds of the pixels whose (argb & mask) == color (findColor) or != color.
    Rectangle getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor = true) const;
    void dispose();
    // Counts disposals of any bitmap data (of the only change to a bitmap data's size): measured bounds of bitmaps
    // hold while it stands still.
    static uint64_t disposals();
    // Frees the pixels of a remakeable bitmap while they are as made (see remakeable), or lets go of those a
    // worker is making again; false when it keeps them.
    bool releasePixels();
    // Whether the pixels are in memory now (deferred or released ones are not).
    bool pixelsMade() const { return surface_ != nullptr; }
    // Makes the released pixels of a remakeable bitmap again on a worker thread, with the same paint (which must
    // then be safe to run there); the first use takes them, waiting for the worker when it is not done yet.
    // Nothing when they are made or being made, or when no thread can be started (the first use makes them).
    void remakeAhead();
    // The same for the first pixels of a deferred bitmap (a large one whose fill alone takes a frame).
    void makeAhead();
    // Whether a worker is still making the pixels (remakeAhead, makeAhead); once it is done, they are taken here.
    bool remakingAhead();
    void releaseSoftwareCopy() {}

    // Renders source into this bitmap, source-over. matrix maps source space to pixels; clipRect (pixels) limits
    // what changes; smoothing picks bilinear over nearest for bitmaps; quality "low" turns off antialiasing.
    void draw(const BitmapData& source, const Matrix& matrix = {}, const ColorTransform* colorTransform = nullptr,
              std::string_view blendMode = "normal", const Rectangle* clipRect = nullptr, bool smoothing = false,
              std::string_view quality = "best");
    // A display object as if it stood alone at the origin: its own transform, mask, alpha, colour transform,
    // filters and visibility are ignored; everything below it applies. Vectors and text render at the target scale.
    void draw(DisplayObject& source, const Matrix& matrix = {}, const ColorTransform* colorTransform = nullptr,
              std::string_view blendMode = "normal", const Rectangle* clipRect = nullptr, bool smoothing = false,
              std::string_view quality = "best");
    // A 1:1 copy. mergeAlpha false replaces destination pixels, true composites source-over. Fractional input:
    // x, y and destPoint floored, width and height truncated; clipped to both bitmaps.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    const BitmapData* alphaBitmap = nullptr, const Point* alphaPoint = nullptr,
                    bool mergeAlpha = false);
    void colorTransform(const Rectangle& rect, const ColorTransform& transform);

    // rect is clamped to the bitmap; an empty one gives no bytes.
    std::vector<uint8_t> encode(const Rectangle& rect, const PngOptions& options) const;
    // Composited over opaque white; baseline JFIF.
    std::vector<uint8_t> encode(const Rectangle& rect, const JpegOptions& options) const;

private:
    struct Deferred {};
    BitmapData(Deferred, int width, int height, bool transparent);
    void allocate();
    // Makes deferred pixels; false once disposed.
    bool ready() const { return surface_ || (paint_ && materialize()); }
    bool materialize() const;
    // Takes what a remake on a worker made; waits for it when asked to. False when nothing was taken.
    bool takeAhead(bool wait) const;

    struct Span {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Span clampedSpan(const Rectangle& rect) const;
    uint32_t* row(int y) const;
    void drawWith(const ColorTransform* colorTransform, const Rectangle* clipRect, std::string_view quality,
                  const std::function<void(cairo_t*)>& paint);
    void changed();

    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    uint64_t version_ = 1;
    // Deferred pixels: how to make them, until they are made.
    mutable std::function<void(BitmapData&)> paint_;
    uint32_t fill_ = 0;
    // A remakeable bitmap's paint while its pixels are made, and their version then.
    mutable std::function<void(BitmapData&)> remake_;
    bool remakeable_ = false;
    mutable uint64_t madeVersion_ = 0;
    struct Ahead;
    mutable std::shared_ptr<Ahead> ahead_;
    // The mip levels that bitmaps sharing them keep for these pixels (platform::Bitmap): they outlive a release.
    friend class Bitmap;
    mutable std::shared_ptr<const void> sharedLevels_;
};

// PNG (every colour type, 16-bit, palette, interlaced), JPEG (grey, RGB, CMYK) or GIF (first frame). The
// dimensions are checked against the limits from the header before any pixel is allocated. Bad or oversized
// data gives null and, when asked, the reason. Never throws.
std::shared_ptr<BitmapData> decodeImage(std::span<const uint8_t> bytes, const ImageLimits& limits = {},
                                        std::string* reason = nullptr);

} // namespace platform
