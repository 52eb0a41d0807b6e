#include "editor/pitch/FieldCompositor.h"

namespace editor::pitch {

namespace {

void setSourceColor(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

bool readable(const CairoSurface& s) { return s && cairo_surface_status(s.get()) == CAIRO_STATUS_SUCCESS; }

CairoSurface loadLayer(const FieldEntry& view, FieldLayer layer, const FieldCompositor::Loader& load) {
    CairoSurface s = load(fieldLayerFileName(view.fieldId, layer));
    return readable(s) ? std::move(s) : nullptr;
}

} // namespace

CairoSurface FieldCompositor::compose(const FieldEntry& view, const FieldSettings& settings, int width,
                                      int height, const Loader& load) {
    CairoSurface result = makeBase(settings, width, height, load);
    std::array<CairoSurface, FIELD_LAYERS.size()> layers;
    auto slot = [&layers](FieldLayer l) -> CairoSurface& { return layers[static_cast<size_t>(l)]; };

    const std::string_view grass = settings.grassType;
    slot(FieldLayer::Pitch) = loadLayer(view, FieldLayer::Pitch, load);
    if (grass == GRASS_HORIZONTAL || grass == GRASS_BOTH) slot(FieldLayer::GrassH) = loadLayer(view, FieldLayer::GrassH, load);
    if (grass == GRASS_VERTICAL || grass == GRASS_BOTH) slot(FieldLayer::GrassV) = loadLayer(view, FieldLayer::GrassV, load);
    if (slot(FieldLayer::Pitch)) applyColorTransformToBitmap(slot(FieldLayer::Pitch).get(), pitchColor(grass), std::nullopt);
    if (grass == GRASS_BOTH) {
        for (FieldLayer l : {FieldLayer::GrassV, FieldLayer::GrassH})
            if (slot(l)) applyColorTransformToBitmap(slot(l).get(), std::nullopt, BOTH_STRIPES_ALPHA);
    }
    if (settings.showLines) slot(FieldLayer::Lines) = loadLayer(view, FieldLayer::Lines, load);
    slot(FieldLayer::Line) = loadLayer(view, FieldLayer::Line, load);
    if (settings.showGoals && view.rect(FieldLayer::Goals).width != 0)
        slot(FieldLayer::Goals) = loadLayer(view, FieldLayer::Goals, load);

    for (FieldLayer l : FIELD_LAYERS) {
        if (slot(l)) mergeBitmaps(result.get(), slot(l).get(), view.rect(l));
        slot(l).reset();
    }
    return result;
}

CairoSurface FieldCompositor::makeBase(const FieldSettings& settings, int width, int height, const Loader& load) {
    CairoSurface blue;
    if (settings.backType == BACK_BLUE) {
        blue = load(BLUE_FILE);
        if (!readable(blue)) blue.reset();
    }
    if (blue && cairo_image_surface_get_format(blue.get()) == CAIRO_FORMAT_ARGB32 &&
        cairo_image_surface_get_width(blue.get()) == width && cairo_image_surface_get_height(blue.get()) == height)
        return blue;

    CairoSurface base(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(base.get());
    if (blue) {
        cairo_scale(cr, double(width) / cairo_image_surface_get_width(blue.get()),
                    double(height) / cairo_image_surface_get_height(blue.get()));
        cairo_set_source_surface(cr, blue.get(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    } else {
        setSourceColor(cr, GREY_BACK_COLOR);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return base;
}

void FieldCompositor::mergeBitmaps(cairo_surface_t* target, cairo_surface_t* source, const platform::Rectangle& rect) {
    cairo_t* cr = cairo_create(target);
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
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_rgba(cr, 0, 0, 0, *alphaFactor);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(image);
}

uint32_t FieldCompositor::pitchColor(std::string_view grassType) {
    if (grassType == GRASS_LIGHT) return COLOR_LIGHT;
    if (grassType == GRASS_DARK) return COLOR_DARK;
    if (grassType == GRASS_BLUE) return COLOR_BLUE;
    return COLOR_ORIGINAL;
}

} // namespace editor::pitch
