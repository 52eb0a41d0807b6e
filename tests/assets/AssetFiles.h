#pragma once

#include "editor/pitch/FieldCompositor.h"
#include "editor/pitch/FieldGeometry.h"

#include <cstdint>
#include <string>
#include <utility>

// Reading the generated assets of the build tree the tests run in.
namespace assetfiles {

using editor::pitch::CairoSurface;

std::string path(const std::string& relative); // under <build>/assets/
std::string readText(const std::string& file);
bool isPng(const std::string& file);
// Width and height from a PNG's header, without decoding it; (0, 0) when it is no PNG.
std::pair<int, int> pngSize(const std::string& file);
// The PNG as an ARGB32 surface; null when it cannot be read.
CairoSurface loadPng(const std::string& file);
int width(cairo_surface_t* s);
int height(cairo_surface_t* s);
// The pixel's alpha, 0 outside the image.
int alphaAt(cairo_surface_t* s, int x, int y);

const editor::pitch::FieldGeometry& fieldGeometry();
// The view composed from the files with the field compositor.
CairoSurface composeView(int fieldId, const editor::pitch::FieldSettings& settings = {});
// An image scaled to width × height by repeated halving and a final smooth step.
CairoSurface shrink(cairo_surface_t* s, int width, int height);
// Mean absolute difference per channel (0–255) between two equally sized images.
double meanDifference(cairo_surface_t* a, cairo_surface_t* b);
// The part x, y, w, h of an image as a new image.
CairoSurface crop(cairo_surface_t* s, int x, int y, int w, int h);

} // namespace assetfiles
