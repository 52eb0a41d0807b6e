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

    // While one lives, an off-screen render first lists the rasters it will make, in drawing order; worker
    // threads make them ahead (each from its own reading of the layer's text, within a memory window) and draw()
    // takes each as it reaches it. The rasters are made as draw() makes them, so the pixels are the same. For
    // large one-off renders (the colour preview). Main thread, one at a time. Kept: the rasters are cached as
    // draw()'s own, and those cached already are not made again, for a render repeated at one size (the
    // thumbnail of every save).
    enum class Rasters { DrawnOnce, Kept };
    class RastersAhead {
    public:
        explicit RastersAhead(Rasters rasters = Rasters::DrawnOnce);
        ~RastersAhead();
        RastersAhead(const RastersAhead&) = delete;
        RastersAhead& operator=(const RastersAhead&) = delete;
        static bool wanted();
        static Rasters kind();

    private:
        Rasters rasters_;
    };
    // One render's list: want() for each draw the render will make (cr's matrix as draw() would see it) and
    // wantImage() for each large image it draws a group into, then start(); the destructor stops the workers and
    // frees what was not taken.
    class Batch {
    public:
        explicit Batch(Rasters rasters = Rasters::DrawnOnce);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void want(SvgLayer& layer, const cairo_matrix_t& m);
        // A clear ARGB32 image of width x height the render will draw a group into (a filtered one), key naming
        // the group. A large image is fresh memory whose pages fault in at their first touch, in the render's frame
        // (some 12 ms for a goal of 19 MB in a save's colour preview): a worker of its own makes these in the
        // order listed, one ahead of the render at a time, its pages written there. Smaller ones are not listed.
        // It also frees the large surfaces the render gives back.
        void wantImage(const void* key, int width, int height);
        void start();
        // Starts the workers without drawing from the batch yet: a render drawn over several frames draws from
        // it only inside each Use, so that the screen's frames in between keep their own rasters.
        void startQuietly();
        // As startQuietly, with few workers: for rasters made while frames run that do not wait for them.
        void startBehind();
        // Rasters and images listed so far: the want() calls that will draw from the batch and wantImage() calls.
        std::size_t size() const;
        // Whether the rasters and images listed in [first, last) are made. With orUnbegun, one that no worker will
        // begin counts too (none runs, or the memory window holds it back until the caller takes what is held, or
        // an image listed before it is not taken yet): the render makes it.
        bool ready(std::size_t first, std::size_t last, bool orUnbegun) const;
        // The image listed for key at this size in the batch in use, once made; null when there is none or no
        // worker began it (the caller makes it then, and no worker will). The caller owns it.
        static cairo_surface_t* takeImage(const void* key, int width, int height);
        // Frees a surface the render is done with: a large one on a worker of the batch in use, unmapping its pages
        // costing the frame some milliseconds; others at once.
        static void giveBack(cairo_surface_t* surface);
        class Use {
        public:
            explicit Use(Batch& batch);
            ~Use();
            Use(const Use&) = delete;
            Use& operator=(const Use&) = delete;

        private:
            bool active_ = false;
        };
        // While one lives, a kept render's list takes from this kept batch, listed earlier for a render at the same
        // size and started (quietly or behind), each raster it made or is making (waiting for those), and caches it;
        // what no worker began the render lists again. The first thumbnail after a drill is opened draws from
        // rasters made meanwhile instead of making some 340 in its frame. One at a time.
        class Adopt {
        public:
            explicit Adopt(Batch& batch);
            ~Adopt();
            Adopt(const Adopt&) = delete;
            Adopt& operator=(const Adopt&) = delete;

        private:
            bool active_ = false;
        };
        struct Shared;

    private:
        void startWorkers(bool behind);
        std::unique_ptr<Shared> shared_;
    };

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
    // Per layer: many instances share a layer, each at its own quarter-pixel offset and rotation.
    static constexpr std::size_t kCachedRasters = 64;
    static constexpr std::int64_t kBudgetBytes = std::int64_t{32} << 20;
    static constexpr double kMaxRasterPixels = 4096.0 * 4096.0;

    // Where a raster for the matrix and offset lies in device pixels, and the matrix it is drawn with.
    struct Placement {
        int x0, y0, w, h;
        cairo_matrix_t local;
    };

    void read();
    bool place(const cairo_matrix_t& m, double fx, double fy, Placement& out) const;
    const Raster* cached(const cairo_matrix_t& m, double fx, double fy, bool touch);
    // Null when the layer is empty or too large to cache at this matrix.
    const Raster* raster(const cairo_matrix_t& m, double fx, double fy);
    // Caches the surface made for the matrix and offset, placed at.
    const Raster* keep(const cairo_matrix_t& m, double fx, double fy, const Placement& at, cairo_surface_t* surface);
    void renderDirect(cairo_t* cr);
    void drop(std::list<Raster>::iterator it);
    static std::list<Use>& recentUse();
    static std::int64_t& budgetUsed();

    std::shared_ptr<const std::string> text_; // kept for workers that read their own copy
    bool read_ = false;
    RsvgHandle* handle_ = nullptr;
    Rectangle ink_;
    Rectangle logical_;
    std::list<Raster> rasters_; // most recently used first
};

} // namespace platform
