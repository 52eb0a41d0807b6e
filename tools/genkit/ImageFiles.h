#pragma once

#include "editor/pitch/FieldCompositor.h"

#include <cairo.h>

#include <string>

namespace genkit {

using editor::pitch::CairoSurface;

// A picture cut out of a larger frame: its pixels and where they lay in the frame.
struct Cutout {
    CairoSurface image;
    int x = 0, y = 0;
    bool empty() const { return !image; }
};

CairoSurface newSurface(int width, int height);
// A private copy of an image surface.
CairoSurface copySurface(cairo_surface_t* source);
// The tight box of pixels whose alpha is not zero, as a cutout placed at (offsetX + its x, offsetY + its y);
// empty when every pixel is transparent. When the box is the whole image the cutout shares it.
Cutout cropToContent(cairo_surface_t* image, int offsetX = 0, int offsetY = 0);
// The whole image scaled to width × height with a filter fit for large reductions.
CairoSurface scaledTo(cairo_surface_t* source, int width, int height);

// Writes an ARGB32 image as an 8-bit RGBA PNG (straight alpha), fast compression, no time stamp, so equal
// pixels always give equal bytes. Throws std::runtime_error when the file cannot be written.
void writePng(const std::string& path, cairo_surface_t* image);
// Reads a PNG into an ARGB32 surface; throws std::runtime_error when it cannot.
CairoSurface readPng(const std::string& path);

} // namespace genkit
