#pragma once

#include "platform/Geometry.h"

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A plain copy of rendered pixels (unpremultiplied 0xAARRGGBB, row-major), for checks and golden files.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    static Image fromSurface(cairo_surface_t* surface);
    // Empty image when the file is missing or not a PNG.
    static Image loadPng(const std::string& path);
    bool savePng(const std::string& path) const;
    bool empty() const { return width == 0 || height == 0; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Probes. A tolerance is the largest difference allowed per channel.
uint32_t pixelAt(const Image& image, int x, int y);
bool colorMatches(uint32_t a, uint32_t b, int tolerance);
// The bounding box of pixels matching argb; empty when none.
Rectangle colorBounds(const Image& image, uint32_t argb, int tolerance = 0);
int countPixels(const Image& image, uint32_t argb, int tolerance = 0);
bool isUniform(const Image& image, const Rectangle& rect, uint32_t argb, int tolerance = 0);

} // namespace platform
