#pragma once

#include <cairo.h>

namespace platform {

// What a display object's renderContent receives. cr's current matrix maps the object's local space to device
// pixels; the clip is already set.
struct RenderContext {
    cairo_t* cr = nullptr;
    // Inside an offscreen draw (BitmapData::draw) bitmaps use `smoothing` instead of their own flag:
    // false = nearest, true = good (mip level + bilinear).
    bool offscreen = false;
    bool smoothing = false;
    // Device pixels per stage pixel (filters are measured in device pixels).
    double deviceScale = 1;
};

} // namespace platform
