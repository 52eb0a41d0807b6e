#pragma once

#include "platform/Geometry.h"
#include "platform/SvgLayer.h"

#include <cairo.h>

#include <vector>

namespace platform {

class DisplayObject;
class Stage;

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Draws obj as if it stood alone at the origin: its own matrix, mask, alpha, colour transform, filters and visible
// flag are ignored; everything below it applies. m maps obj's local space to cr's user space.
void renderDisplayObject(cairo_t* cr, DisplayObject& obj, const Matrix& m, bool smoothing);
// Lists in the batch the symbol rasters renderDisplayObject with the same arguments would make; draws nothing.
void planDisplayObject(cairo_t* cr, DisplayObject& obj, const Matrix& m, bool smoothing, SvgLayer::Batch& batch);

// The stage area o covered when last drawn: its renderedBounds with the moves of dragged ancestors not yet
// recorded on it.
Rectangle drawnArea(const DisplayObject& o);

// Keeps a back buffer of the stage and redraws only what changed since the previous frame.
class StageRenderer {
public:
    explicit StageRenderer(Stage& stage);
    ~StageRenderer();
    StageRenderer(const StageRenderer&) = delete;
    StageRenderer& operator=(const StageRenderer&) = delete;

    // Device pixels per stage pixel; a change redraws everything.
    void setDeviceScale(double scale);
    // Off draws shapes with hard edges (a window attribute "antialiasing" of 0); a change redraws everything.
    void setAntialias(bool on);
    // Redraws the damaged area; returns the device rectangles redrawn (empty when nothing changed).
    std::vector<PixelRect> render();
    cairo_surface_t* backBuffer() const { return buffer_; }

private:
    void ensureBuffer();
    std::vector<Rectangle> collectDamage();
    // The damage in device pixels, as areas whose boxes lie apart, each as rectangles to redraw.
    std::vector<std::vector<PixelRect>> toDeviceAreas(const std::vector<Rectangle>& damage) const;

    Stage& stage_;
    double scale_ = 1;
    bool antialias_ = true;
    cairo_surface_t* buffer_ = nullptr;
};

} // namespace platform
