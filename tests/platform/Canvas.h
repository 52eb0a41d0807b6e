#pragma once

#include "platform/BitmapData.h"

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace testing_canvas {

// A white bitmap to draw into with Cairo, probed pixel by pixel.
struct Canvas {
    std::shared_ptr<platform::BitmapData> bitmap;

    Canvas(int w, int h, uint32_t argb = 0xFFFFFFFF)
        : bitmap(std::make_shared<platform::BitmapData>(w, h, true, argb)) {}

    template <typename Draw>
    void paint(Draw draw, const platform::Matrix& m = {}) {
        cairo_t* cr = cairo_create(bitmap->surface());
        const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_set_matrix(cr, &cm);
        draw(cr);
        cairo_destroy(cr);
        cairo_surface_mark_dirty(bitmap->surface());
    }
    uint32_t at(int x, int y) const { return bitmap->getPixel32(x, y); }
    // Writes the picture for a look when VELLORA_KEEP_IMAGES is set.
    void keep(const std::string& name) const {
        if (std::getenv("VELLORA_KEEP_IMAGES"))
            cairo_surface_write_to_png(bitmap->surface(), ("/tmp/" + name + ".png").c_str());
    }
};

// Every channel within tolerance.
inline bool near(uint32_t a, uint32_t b, int tolerance = 3) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Of the inked (non-white) pixels, the share that is solid (nearly black): high for crisp glyph edges.
inline double solidShare(const platform::BitmapData& b) {
    int inked = 0, solid = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const uint32_t blue = b.getPixel32(x, y) & 0xFF;
            inked += blue < 0xF0;
            solid += blue < 0x20;
        }
    return inked ? double(solid) / inked : 0;
}

} // namespace testing_canvas
