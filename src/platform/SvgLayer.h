#pragma once

#include "platform/Geometry.h"

#include <cairo.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>

typedef struct _RsvgHandle RsvgHandle;

namespace platform {

// One standalone piece of a symbol's SVG, drawn by librsvg in its own user space (1 unit = 1 stage pixel,
// origin kept). librsvg reads the text at the first use, so frames never shown cost nothing; text it refuses
// draws nothing (traced). Rasters are cached per device scale/rotation and quarter-pixel offset and shared by
// every instance of the symbol; all layers' rasters together stay within a memory budget, the least recently
// drawn going first (an off-screen render at a large size would otherwise leave its rasters behind). Main thread.
class SvgLayer {
public:
    explicit SvgLayer(std::string svgText);
    ~SvgLayer();
    SvgLayer(const SvgLayer&) = delete;
    SvgLayer& operator=(const SvgLayer&) = delete;

    // Ink bounds (strokes included) and bounds without strokes, in user space; empty when nothing is drawn.
    const Rectangle& inkRect() {
        read();
        return ink_;
    }
    const Rectangle& logicalRect() {
        read();
        return logical_;
    }
    // cr's matrix maps user space to device pixels.
    void draw(cairo_t* cr);
    // True where the layer's rendering at scale 1 has non-zero alpha.
    bool hits(double x, double y);

    // Frees every layer's cached rasters; the next draw makes them again, with the same pixels. For after large
    // one-off renders (an export), whose rasters would otherwise fill the budget until drawn out.
    static void dropCachedRasters();
    // Bytes of pixels held by the cached rasters of every layer.
    static std::size_t cachedRasterBytes() { return std::size_t(budgetUsed()); }

private:
    // A raster's place in the budget's order of use, most recent first.
    struct Use {
        SvgLayer* layer;
        cairo_surface_t* surface;
    };
    struct Raster {
        double a, b, c, d, fx, fy;
        int originX, originY;
        cairo_surface_t* surface;
        std::list<Use>::iterator use;
    };
    static constexpr std::size_t kCachedRasters = 4;
    static constexpr std::int64_t kBudgetBytes = std::int64_t{32} << 20;
    static constexpr double kMaxRasterPixels = 4096.0 * 4096.0;

    void read();
    // Null when the layer is empty or too large to cache at this matrix.
    const Raster* raster(const cairo_matrix_t& m, double fx, double fy);
    void renderDirect(cairo_t* cr);
    void drop(std::list<Raster>::iterator it);
    static std::list<Use>& recentUse();
    static std::int64_t& budgetUsed();

    std::string text_; // until read
    bool read_ = false;
    RsvgHandle* handle_ = nullptr;
    Rectangle ink_;
    Rectangle logical_;
    std::list<Raster> rasters_; // most recently used first
};

} // namespace platform
