#pragma once

#include "editor/pitch/PitchMapping.h"
#include "platform/Geometry.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace editor::pitch {

// The images of one view, in the order the field merges them.
enum class FieldLayer { Pitch, GrassV, GrassH, Lines, Line, Goals };
inline constexpr std::array<FieldLayer, 6> FIELD_LAYERS{FieldLayer::Pitch, FieldLayer::GrassV, FieldLayer::GrassH,
                                                        FieldLayer::Lines, FieldLayer::Line,   FieldLayer::Goals};

// "pitch", "grassV", "grassH", "lines", "line", "goals": the member of a view entry and the file suffix.
std::string_view fieldLayerName(FieldLayer layer);
// "12_pitch.png": the file of a view's layer inside the field folder.
std::string fieldLayerFileName(int fieldId, FieldLayer layer);

// One view entry of the pitch geometry: where each layer image lies in the composed field (image pixels) and
// the field markers (canvas units). A goals width of 0 means the view has no goals image.
struct FieldEntry {
    int fieldId = 0;
    std::array<platform::Rectangle, 6> rects{};
    PitchMarkers markers;

    platform::Rectangle& rect(FieldLayer layer) { return rects[static_cast<size_t>(layer)]; }
    const platform::Rectangle& rect(FieldLayer layer) const { return rects[static_cast<size_t>(layer)]; }
};

// The pitch geometry file "fields.json": the composed field's resolution and one entry per view.
struct FieldGeometry {
    static constexpr const char* FILE_NAME = "fields.json";

    int width = 4096;
    int height = 3072;
    std::vector<FieldEntry> fields;

    // A missing or empty number counts as 0; throws std::runtime_error on text that is not a JSON object.
    static FieldGeometry parse(std::string_view jsonText);
    // Every member written, entries in list order.
    std::string toJson() const;
    // The entry of a pitch id (the last one when several match), or null.
    const FieldEntry* find(int fieldId) const;
};

} // namespace editor::pitch
