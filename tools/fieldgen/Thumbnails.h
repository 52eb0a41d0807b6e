#pragma once

#include "ImageFiles.h"

#include <string>

namespace fieldgen {

inline constexpr int THUMB_WIDTH = 244, THUMB_HEIGHT = 172;

// The picker's file of a pitch id, under assets/img/: "pitch/3d/3DBtn18.png" for id 3. The picker names a view
// by its position in its tab's list, so the number inside a name is not the id.
std::string thumbnailPath(int pitchId);

// A composed field scaled into width × height with its 4:3 kept, the spare width filled with the backdrop.
genkit::CairoSurface fitField(cairo_surface_t* field, cairo_surface_t* backdrop, int width, int height);

} // namespace fieldgen
