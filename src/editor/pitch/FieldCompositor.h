#pragma once

#include "editor/pitch/FieldGeometry.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace editor::pitch {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

// The keys of the pitch settings record that decide how a view's field is composed.
struct FieldSettings {
    std::string grassType = "vertical";
    std::string backType = "blue_back";
    bool showLines = true;
    bool showGoals = true;
};

// Composes a view's field image from its layer images. Pure Cairo on image surfaces: the field generator and
// the canvas's field drawing both compose through it.
class FieldCompositor {
public:
    // Grass words, pitch colours (24-bit RGB) and background words.
    static constexpr std::string_view GRASS_VERTICAL = "vertical";
    static constexpr std::string_view GRASS_HORIZONTAL = "horizontal";
    static constexpr std::string_view GRASS_BOTH = "vertical_horizontal";
    static constexpr std::string_view GRASS_LIGHT = "no_lines_light_color";
    static constexpr std::string_view GRASS_DARK = "no_lines_dark_color";
    static constexpr std::string_view GRASS_BLUE = "no_lines_blue_color";
    static constexpr uint32_t COLOR_ORIGINAL = 0x31B600;
    static constexpr uint32_t COLOR_BLUE = 0x2693FF;
    static constexpr uint32_t COLOR_DARK = 0x319E01;
    static constexpr uint32_t COLOR_LIGHT = 0x31B600;
    static constexpr std::string_view BACK_BLUE = "blue_back";
    static constexpr std::string_view BACK_GREY = "grey_back";
    static constexpr uint32_t GREY_BACK_COLOR = 0xCCCCCC;
    static constexpr double BOTH_STRIPES_ALPHA = 0.55;
    static constexpr const char* BLUE_FILE = "blue.png";

    // Reads one file of the field folder by name ("blue.png", "12_pitch.png"); null when it cannot be read.
    using Loader = std::function<CairoSurface(const std::string& fileName)>;

    // Base image, then the view's pitch (recoloured), stripes, lines, line and goals as the settings ask, each
    // merged 1:1 at its rectangle; a layer that cannot be read is left out. Layers are read in that order, one
    // at a time. The result is always an ARGB32
    // image of width × height: a missing or wrongly sized blue backdrop is painted to fit, and a background
    // word other than the two gives the grey base.
    static CairoSurface compose(const FieldEntry& view, const FieldSettings& settings, int width, int height,
                                const Loader& load);
    // The same composition drawn into an ARGB32 target whose size is the field's; the loaded images are only
    // read, so a loader may hand out images it keeps.
    static void composeInto(cairo_surface_t* target, const FieldEntry& view, const FieldSettings& settings,
                            const Loader& load);

    // Blends the source's top-left rect.width × rect.height pixels over the target at (rect.x, rect.y).
    static void mergeBitmaps(cairo_surface_t* target, cairo_surface_t* source, const platform::Rectangle& rect);
    // In place: every pixel's RGB becomes colour (alpha kept), then alpha is multiplied by the factor.
    static void applyColorTransformToBitmap(cairo_surface_t* image, std::optional<uint32_t> colour,
                                            std::optional<double> alphaFactor);
    // The pitch colour of a grass word; words outside the vocabulary give the original green.
    static uint32_t pitchColor(std::string_view grassType);

private:
    static CairoSurface makeBase(const FieldSettings& settings, int width, int height, const Loader& load);
    static CairoSurface loadBlue(const FieldSettings& settings, const Loader& load);
    static void paintBase(cairo_surface_t* target, cairo_surface_t* blue);
    static void mergeLayers(cairo_surface_t* result, const FieldEntry& view, const FieldSettings& settings,
                            const Loader& load);
};

} // namespace editor::pitch
