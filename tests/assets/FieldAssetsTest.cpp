/*
 * Checks the generated pitch views, ids 1 to 49, against the geometry file that describes them.
 * Two plain tests look at the raw JSON and the shared backdrop; the parameterised ones run once
 * per view on its corner markers, its layer files, and whether mapped pitch points meet painted
 * pixels. The view() helper throws for an id without an entry, which fails that test instead of
 * handing it a null.
 */
#include "AssetFiles.h"

#include "editor/pitch/PitchMapping.h"
#include "editor/pitch/PitchViewTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

using namespace assetfiles;
using editor::pitch::FieldEntry;
using editor::pitch::FieldLayer;
using editor::pitch::FIELD_LAYERS;
using platform::Point;

namespace {

const FieldEntry& view(int id) {
    const FieldEntry* e = fieldGeometry().find(id);
    if (!e) throw std::runtime_error("no entry for view " + std::to_string(id));
    return *e;
}

std::string layerFile(int id, FieldLayer layer) { return path("img/field/" + editor::pitch::fieldLayerFileName(id, layer)); }

} // namespace

TEST(FieldGeometryFile, HasTheResolutionAndOneCompleteEntryPerView) {
    // Read as plain JSON, so that number types and the exact set of entries can be checked before
    // the geometry class interprets them.
    const nlohmann::json root = nlohmann::json::parse(readText(path("img/field/fields.json")));
    EXPECT_EQ(root.at("resolution"), (nlohmann::json{{"width", 4096}, {"height", 3072}}));
    ASSERT_EQ(root.at("fields").size(), 49u);
    std::set<int> ids;
    for (const auto& f : root.at("fields")) {
        ids.insert(f.at("fieldId").get<int>());
        // Rectangles must be whole numbers because they are compared with PNG sizes in pixels; the
        // corner points may be fractional.
        for (const char* rect : {"pitch", "grassV", "grassH", "lines", "line", "goals"})
            for (const char* n : {"x", "y", "width", "height"}) EXPECT_TRUE(f.at(rect).at(n).is_number_integer()) << rect << "." << n;
        for (const char* point : {"p1", "p2", "p3", "p4"})
            for (const char* n : {"x", "y"}) EXPECT_TRUE(f.at(point).at(n).is_number()) << point << "." << n;
    }
    // The set drops duplicates, so 49 distinct ids with lowest 1 and highest 49 leave no gap.
    EXPECT_EQ(ids.size(), 49u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 49);
}

TEST(FieldGeometryFile, BackdropIsOpaqueAtExactlyTheResolution) {
    ASSERT_TRUE(isPng(path("img/field/blue.png")));
    const CairoSurface blue = loadPng(path("img/field/blue.png"));
    ASSERT_TRUE(blue);
    EXPECT_EQ(width(blue.get()), 4096);
    EXPECT_EQ(height(blue.get()), 3072);
    for (auto [x, y] : {std::pair{0, 0}, {4095, 0}, {2048, 1536}, {0, 3071}, {4095, 3071}}) EXPECT_EQ(alphaAt(blue.get(), x, y), 255);
}

class FieldView : public ::testing::TestWithParam<int> {};

TEST_P(FieldView, MarkersBoundTheFullPitchAsATrapezoid) {
    const int id = GetParam();
    const auto& m = view(id).markers;
    // With y growing downwards, the checks fix the order as p1 top left, p2 top right, p3 bottom
    // right and p4 bottom left.
    EXPECT_EQ(m.p1.y, m.p2.y);
    EXPECT_EQ(m.p3.y, m.p4.y);
    EXPECT_LT(m.p1.y, m.p4.y);
    EXPECT_LT(m.p1.x, m.p2.x) << "top edge";
    EXPECT_LT(m.p4.x, m.p3.x) << "bottom edge";
    EXPECT_LE(m.p2.x - m.p1.x, m.p3.x - m.p4.x) << "narrowing upwards, or a rectangle";
    // Views from 37 on must be exact rectangles. For the others the comparison above, which allows
    // equal widths, is tightened to a strict one.
    if (id >= 37) {
        EXPECT_EQ(m.p1.x, m.p4.x);
        EXPECT_EQ(m.p2.x, m.p3.x);
    } else {
        EXPECT_LT(m.p2.x - m.p1.x, m.p3.x - m.p4.x) << "angled views narrow upwards";
    }
}

TEST_P(FieldView, EveryLayerIsAPngOfExactlyItsRectangleInsideTheField) {
    const int id = GetParam();
    const FieldEntry& e = view(id);
    for (FieldLayer layer : FIELD_LAYERS) {
        const auto& r = e.rect(layer);
        const std::string file = layerFile(id, layer);
        // A view without goals has zeros throughout its rectangle and must have no file either. No
        // other layer may be missing.
        if (layer == FieldLayer::Goals && r.width == 0) {
            EXPECT_EQ(r.x + r.y + r.height, 0);
            EXPECT_FALSE(std::filesystem::exists(file)) << file;
            continue;
        }
        ASSERT_TRUE(isPng(file)) << file;
        // The size comes from the file header, which spares decoding the image.
        const auto [w, h] = pngSize(file);
        EXPECT_EQ(w, r.width) << file;
        EXPECT_EQ(h, r.height) << file;
        EXPECT_GE(r.x, 0) << file;
        EXPECT_GE(r.y, 0) << file;
        EXPECT_LE(r.x + r.width, 4096) << file;
        EXPECT_LE(r.y + r.height, 3072) << file;
    }
}

// Objects are placed with the markers and the shared mapping; the painted lines must lie under them. Corner
// flags sit on the touchline layer, the spots on the markings layer; points between markings stay bare.
TEST_P(FieldView, LandmarksMappedLikeObjectsFallOnThePaintedLines) {
    const int id = GetParam();
    const FieldEntry& e = view(id);
    const editor::pitch::PitchMapping mapping(e.markers, editor::pitch::pitchViewEntry(id).face);
    const CairoSurface line = loadPng(layerFile(id, FieldLayer::Line));
    const CairoSurface lines = loadPng(layerFile(id, FieldLayer::Lines));
    ASSERT_TRUE(line && lines);
    auto alphaOf = [&](cairo_surface_t* layer, FieldLayer which, Point metres) {
        // Turns metres on a 68 by 105 pitch into percentages: the centre spot (34, 52.5) becomes
        // (50, 50).
        const Point c = mapping.toCanvas({metres.x / 68 * 100, metres.y / 105 * 100});
        // Scales from the 789 by 592 canvas to field pixels: canvas x 394.5 becomes 2048.
        const double x = c.x * 4096 / 789, y = c.y * 3072 / 592;
        const bool inside = x >= 0 && y >= 0 && x < 4096 && y < 3072;
        const auto& r = e.rect(which);
        // A layer image starts at its rectangle's corner, so that corner is subtracted. floor
        // matters just left of or above it: -0.5 becomes -1, which alphaAt reports as 0, whereas a
        // plain cast would give 0 and read the first pixel.
        return std::pair{inside, alphaAt(layer, static_cast<int>(std::floor(x - r.x)), static_cast<int>(std::floor(y - r.y)))};
    };
    int probed = 0;
    for (Point corner : {Point{0, 0}, Point{68, 0}, Point{68, 105}, Point{0, 105}}) {
        const auto [inside, alpha] = alphaOf(line.get(), FieldLayer::Line, corner);
        // A landmark outside the visible field is skipped, since a view need not show the whole
        // pitch.
        if (!inside) continue;
        ++probed;
        EXPECT_GE(alpha, 128) << "corner " << corner.x << "," << corner.y;
    }
    for (Point spot : {Point{34, 52.5}, Point{34, 11}, Point{34, 94}}) {
        const auto [inside, alpha] = alphaOf(lines.get(), FieldLayer::Lines, spot);
        if (!inside) continue;
        ++probed;
        EXPECT_GE(alpha, 128) << "spot " << spot.x << "," << spot.y;
    }
    for (Point bare : {Point{20, 30}, Point{50, 75}, Point{6, 60}}) {
        // Bare points are tested on both layers and do not add to probed, so they cannot stand in
        // for a landmark.
        for (auto [layer, which] : {std::pair{line.get(), FieldLayer::Line}, {lines.get(), FieldLayer::Lines}}) {
            const auto [inside, alpha] = alphaOf(layer, which, bare);
            if (inside) {
                EXPECT_EQ(alpha, 0) << "bare grass at " << bare.x << "," << bare.y;
            }
        }
    }
    EXPECT_GT(probed, 0) << "every view shows at least one landmark";
}

// The end of Range is exclusive, so this runs views 1 to 49.
INSTANTIATE_TEST_SUITE_P(AllViews, FieldView, ::testing::Range(1, 50));
