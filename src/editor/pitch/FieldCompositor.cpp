/*
 * Composes a field picture in two stages, a base and then the layers merged over it. compose makes
 * its own surface, while composeInto paints the base into the caller's target; both then share
 * mergeLayers. Images come through the loader, and one that is null or in an error state is
 * treated as absent: the base falls back to grey and a layer is skipped.
 */
#include "editor/pitch/FieldCompositor.h"

namespace editor::pitch {

namespace {

// Cairo takes channels from 0 to 1, so 0xCCCCCC becomes 204 / 255 = 0.8 for each.
void setSourceColor(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Cairo reports many failures through a non-null surface with an error status, so a null test
// alone is not enough.
bool readable(const CairoSurface& s) { return s && cairo_surface_status(s.get()) == CAIRO_STATUS_SUCCESS; }

CairoSurface loadLayer(const FieldEntry& view, FieldLayer layer, const FieldCompositor::Loader& load) {
    CairoSurface s = load(fieldLayerFileName(view.fieldId, layer));
    return readable(s) ? std::move(s) : nullptr;
}

} // namespace

CairoSurface FieldCompositor::compose(const FieldEntry& view, const FieldSettings& settings, int width,
                                      int height, const Loader& load) {
    CairoSurface result = makeBase(settings, width, height, load);
    mergeLayers(result.get(), view, settings, load);
    return result;
}

void FieldCompositor::composeInto(cairo_surface_t* target, const FieldEntry& view, const FieldSettings& settings,
                                  const Loader& load) {
    paintBase(target, loadBlue(settings, load).get());
    mergeLayers(target, view, settings, load);
}

// Each layer is loaded, adjusted and merged before the next is read, so only one layer image is held at a
// time; the result equals loading them all first, since each step only touches its own image.
void FieldCompositor::mergeLayers(cairo_surface_t* result, const FieldEntry& view, const FieldSettings& settings,
                                  const Loader& load) {
    // The three "no_lines" words match neither stripe layer, so they leave a plain pitch and
    // differ only in the colour from pitchColor.
    const std::string_view grass = settings.grassType;
    const bool both = grass == GRASS_BOTH;
    for (FieldLayer layer : FIELD_LAYERS) {
        // Pitch and Line are drawn for any settings. Goals also need a rectangle with a non-zero
        // width, because a view whose geometry has no goals entry is parsed with zeros there.
        const bool wanted = layer == FieldLayer::Pitch || layer == FieldLayer::Line ||
                            (layer == FieldLayer::GrassV && (grass == GRASS_VERTICAL || both)) ||
                            (layer == FieldLayer::GrassH && (grass == GRASS_HORIZONTAL || both)) ||
                            (layer == FieldLayer::Lines && settings.showLines) ||
                            (layer == FieldLayer::Goals && settings.showGoals && view.rect(FieldLayer::Goals).width != 0);
        if (!wanted) continue;
        const CairoSurface image = loadLayer(view, layer, load);
        if (!image) continue;
        if (layer == FieldLayer::Pitch) applyColorTransformToBitmap(image.get(), pitchColor(grass), std::nullopt);
        // With both directions on, each stripe image is thinned to 55 % of its alpha, so the
        // stripes merged first still show through the second set.
        if (both && (layer == FieldLayer::GrassV || layer == FieldLayer::GrassH))
            applyColorTransformToBitmap(image.get(), std::nullopt, BOTH_STRIPES_ALPHA);
        mergeBitmaps(result, image.get(), view.rect(layer));
    }
}

CairoSurface FieldCompositor::loadBlue(const FieldSettings& settings, const Loader& load) {
    if (settings.backType != BACK_BLUE) return nullptr;
    CairoSurface blue = load(BLUE_FILE);
    return readable(blue) ? std::move(blue) : nullptr;
}

CairoSurface FieldCompositor::makeBase(const FieldSettings& settings, int width, int height, const Loader& load) {
    CairoSurface blue = loadBlue(settings, load);
    // A backdrop that already has the right format and size becomes the result itself, which saves
    // a copy. Any other, such as an RGB24 image from an opaque PNG, is painted onto a new ARGB32
    // surface.
    if (blue && cairo_image_surface_get_format(blue.get()) == CAIRO_FORMAT_ARGB32 &&
        cairo_image_surface_get_width(blue.get()) == width && cairo_image_surface_get_height(blue.get()) == height)
        return blue;
    CairoSurface base(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    paintBase(base.get(), blue.get());
    return base;
}

// The backdrop stretched over the whole target, or the grey without one.
void FieldCompositor::paintBase(cairo_surface_t* target, cairo_surface_t* blue) {
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    cairo_t* cr = cairo_create(target);
    if (blue) {
        const int w = cairo_image_surface_get_width(blue), h = cairo_image_surface_get_height(blue);
        // The scale has to precede setting the source, since Cairo fixes the pattern to the user
        // space in effect at that moment. A 500 × 300 backdrop on a 1000 × 600 target is scaled by
        // 2 both ways.
        if (w != width || h != height) cairo_scale(cr, double(width) / w, double(height) / h);
        cairo_set_source_surface(cr, blue, 0, 0);
        // Padding repeats the edge pixels, so filtering while scaling does not blend the border
        // with transparency.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    } else {
        setSourceColor(cr, GREY_BACK_COLOR);
    }
    // SOURCE replaces the target's pixels, alpha included, so earlier content of a reused target
    // cannot show through.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void FieldCompositor::mergeBitmaps(cairo_surface_t* target, cairo_surface_t* source, const platform::Rectangle& rect) {
    cairo_t* cr = cairo_create(target);
    // The offset puts the source's pixel (0, 0) at the rectangle's corner. Where the source is
    // smaller than the rectangle, the rest is transparent and leaves the target as it was.
    cairo_set_source_surface(cr, source, rect.x, rect.y);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(cr);
    cairo_destroy(cr);
}

void FieldCompositor::applyColorTransformToBitmap(cairo_surface_t* image, std::optional<uint32_t> colour,
                                                  std::optional<double> alphaFactor) {
    cairo_t* cr = cairo_create(image);
    if (colour) {
        // IN keeps each pixel's alpha and takes the colour for the rest.
        cairo_set_operator(cr, CAIRO_OPERATOR_IN);
        setSourceColor(cr, *colour);
        cairo_paint(cr);
    }
    if (alphaFactor) {
        // DEST_IN uses only the source's alpha, so the black has no effect. A pixel of alpha 200
        // with factor 0.55 ends at 110.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_rgba(cr, 0, 0, 0, *alphaFactor);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(image);
}

// The striped words also reach the last return and get the original colour.
uint32_t FieldCompositor::pitchColor(std::string_view grassType) {
    if (grassType == GRASS_LIGHT) return COLOR_LIGHT;
    if (grassType == GRASS_DARK) return COLOR_DARK;
    if (grassType == GRASS_BLUE) return COLOR_BLUE;
    return COLOR_ORIGINAL;
}

} // namespace editor::pitch
