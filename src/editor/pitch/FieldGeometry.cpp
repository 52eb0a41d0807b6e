/*
 * Converts the pitch geometry between JSON text and FieldGeometry. Parsing is lenient below the
 * root: absent or mistyped values become zero, and only a root that is not an object throws. Layer
 * names come from fieldLayerName in both directions, so what toJson writes parse can read back,
 * and the same names form the image file names.
 */
#include "editor/pitch/FieldGeometry.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace editor::pitch {

namespace {

using Json = nlohmann::ordered_json;

// A missing key, a non-object parent and a value of another type, such as the text "12", all give
// 0.
double number(const Json& object, const char* key) {
    if (!object.is_object()) return 0;
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

platform::Rectangle rectFrom(const Json& o) {
    return {number(o, "x"), number(o, "y"), number(o, "width"), number(o, "height")};
}

platform::Point pointFrom(const Json& o) { return {number(o, "x"), number(o, "y")}; }

// Returns a reference to a shared null value when nothing is found, so lookups can be chained
// without checks. Otherwise the reference points into o and lasts no longer than it.
const Json& member(const Json& o, const char* key) {
    static const Json none;
    if (!o.is_object()) return none;
    const auto it = o.find(key);
    return it == o.end() ? none : *it;
}

// Whole numbers are written without a fraction, so rectangles read as the integers they are.
Json numberJson(double v) {
    // 12.0 is written as 12 and 12.5 stays as it is. The 1e15 limit keeps the cast well within the
    // range of long long.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
    return v;
}

Json rectJson(const platform::Rectangle& r) {
    return {{"x", numberJson(r.x)}, {"y", numberJson(r.y)}, {"width", numberJson(r.width)},
            {"height", numberJson(r.height)}};
}

Json pointJson(const platform::Point& p) { return {{"x", numberJson(p.x)}, {"y", numberJson(p.y)}}; }

} // namespace

// These words are both JSON keys and parts of file names, so changing one affects stored geometry
// and the layer images alike.
std::string_view fieldLayerName(FieldLayer layer) {
    switch (layer) {
    case FieldLayer::Pitch: return "pitch";
    case FieldLayer::GrassV: return "grassV";
    case FieldLayer::GrassH: return "grassH";
    case FieldLayer::Lines: return "lines";
    case FieldLayer::Line: return "line";
    case FieldLayer::Goals: return "goals";
    }
    return "";
}

// Field 7 with GrassH gives "7_grassH.png".
std::string fieldLayerFileName(int fieldId, FieldLayer layer) {
    return std::to_string(fieldId) + "_" + std::string(fieldLayerName(layer)) + ".png";
}

FieldGeometry FieldGeometry::parse(std::string_view jsonText) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // either, so the next check covers both cases.
    const Json root = Json::parse(jsonText, nullptr, false);
    if (!root.is_object()) throw std::runtime_error("pitch geometry is not a JSON object");
    FieldGeometry g;
    const Json& resolution = member(root, "resolution");
    // The cast drops any fraction: 1080.9 becomes 1080.
    g.width = static_cast<int>(number(resolution, "width"));
    g.height = static_cast<int>(number(resolution, "height"));
    const Json& fields = member(root, "fields");
    // Without a fields array the result still carries the resolution, with no entries.
    if (!fields.is_array()) return g;
    for (const Json& f : fields) {
        FieldEntry e;
        e.fieldId = static_cast<int>(number(f, "fieldId"));
        for (FieldLayer layer : FIELD_LAYERS)
            e.rect(layer) = rectFrom(member(f, std::string(fieldLayerName(layer)).c_str()));
        e.markers = {pointFrom(member(f, "p1")), pointFrom(member(f, "p2")), pointFrom(member(f, "p3")),
                     pointFrom(member(f, "p4"))};
        g.fields.push_back(e);
    }
    return g;
}

std::string FieldGeometry::toJson() const {
    Json fieldsJson = Json::array();
    for (const FieldEntry& e : fields) {
        // ordered_json keeps insertion order, so each entry is written as fieldId, the layers in
        // FIELD_LAYERS order, then p1 to p4.
        Json f{{"fieldId", e.fieldId}};
        for (FieldLayer layer : FIELD_LAYERS) f[std::string(fieldLayerName(layer))] = rectJson(e.rect(layer));
        f["p1"] = pointJson(e.markers.p1);
        f["p2"] = pointJson(e.markers.p2);
        f["p3"] = pointJson(e.markers.p3);
        f["p4"] = pointJson(e.markers.p4);
        fieldsJson.push_back(std::move(f));
    }
    const Json root{{"resolution", {{"width", width}, {"height", height}}}, {"fields", std::move(fieldsJson)}};
    return root.dump(1) + "\n";
}

// The loop does not stop at a match, so the last of several entries with the same id wins. The
// pointer refers into fields and must not be kept across changes to it; an unknown id gives null.
const FieldEntry* FieldGeometry::find(int fieldId) const {
    const FieldEntry* found = nullptr;
    for (const FieldEntry& e : fields)
        if (e.fieldId == fieldId) found = &e;
    return found;
}

} // namespace editor::pitch
