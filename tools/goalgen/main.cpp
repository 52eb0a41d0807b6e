// Renders the 3-D goal image sequence, its crop table and a contact sheet:
//   goalgen <goals folder> <contact sheet png>
#include "GoalRenderer.h"
#include "ImageFiles.h"
#include "Parallel.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A cell keeps the 16:9 shape of a 960 × 540 frame, so the single scale 240 / 960 = 0.25 fits both
// directions; changing one cell size alone breaks that.
constexpr int SHEET_COLUMNS = 12, CELL_WIDTH = 240, CELL_HEIGHT = 135, LABEL_HEIGHT = 16;

// Numbers are one-based, so index 0 gives goals3d0001 and index 143 gives goals3d0144. PNG files,
// table entries and sheet labels all take their names from here and so stay in step.
std::string frameName(int index) {
    char name[24];
    std::snprintf(name, sizeof name, "goals3d%04d", index + 1);
    return name;
}

void writeContactSheet(const std::vector<genkit::Cutout>& frames, const fs::path& path) {
    // Rounds up so that a partly filled last row still gets its space: (144 + 11) / 12 = 12 rows,
    // each 135 + 16 = 151 pixels high.
    const int rows = (goalgen::FRAME_COUNT + SHEET_COLUMNS - 1) / SHEET_COLUMNS, cellH = CELL_HEIGHT + LABEL_HEIGHT;
    genkit::CairoSurface sheet = genkit::newSurface(SHEET_COLUMNS * CELL_WIDTH, rows * cellH);
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.19, 0.55, 0.1); // grass, to judge the goal where it stands
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    const double scale = double(CELL_WIDTH) / goalgen::FRAME_WIDTH;
    for (int i = 0; i < goalgen::FRAME_COUNT; ++i) {
        const double x = (i % SHEET_COLUMNS) * CELL_WIDTH, y = (i / SHEET_COLUMNS) * cellH;
        cairo_save(cr);
        // Translating before scaling keeps the cell offset in sheet pixels, while the drawing
        // below works in full-frame pixels.
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        // The crop offset puts the cutout back where it sat in the full frame, so the goal's
        // position can be compared between cells.
        cairo_set_source_surface(cr, frames[i].image.get(), frames[i].x, frames[i].y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        // Undoes the angle-to-index mapping; adding 144 keeps the remainder from going negative.
        // Index 71 gives angle 0, index 0 gives 73 and index 143 gives 72.
        const std::string label = frameName(i) + "  angle " + std::to_string((i - 71 + 144) % 144);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, x + 4, y + CELL_HEIGHT + 12);
        cairo_show_text(cr, label.c_str());
    }
    cairo_destroy(cr);
    fs::create_directories(path.parent_path());
    genkit::writePng(path.string(), sheet.get());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: goalgen <goals folder> <contact sheet png>\n");
        return 2;
    }
    try {
        genkit::Stopwatch watch("goalgen: 144 goal frames");
        const fs::path dir = argv[1];
        fs::create_directories(dir);
        // Sized before the parallel loop so that each call fills only its own slot and the vector
        // never reallocates meanwhile.
        std::vector<genkit::Cutout> frames(goalgen::FRAME_COUNT);
        const goalgen::GoalRenderer renderer;
        genkit::parallelFor(goalgen::FRAME_COUNT, [&](int i) {
            const genkit::CairoSurface full = renderer.render(goalgen::frameTurn(i));
            frames[i] = genkit::cropToContent(full.get());
            if (frames[i].empty()) throw std::runtime_error("frame " + frameName(i) + " is empty");
            genkit::writePng((dir / (frameName(i) + ".png")).string(), frames[i].image.get());
        });
        nlohmann::ordered_json images = nlohmann::ordered_json::array();
        // A separate loop keeps the entries in index order, whatever order the frames were
        // rendered in.
        for (int i = 0; i < goalgen::FRAME_COUNT; ++i) {
            const genkit::Cutout& c = frames[i];
            images.push_back({{"cropRect", {{"x", c.x}, {"y", c.y}, {"width", cairo_image_surface_get_width(c.image.get())},
                                            {"height", cairo_image_surface_get_height(c.image.get())}}},
                              {"name", frameName(i)}});
        }
        const nlohmann::ordered_json table{
            {"resolution", {{"width", goalgen::FRAME_WIDTH}, {"height", goalgen::FRAME_HEIGHT}}}, {"images", images}};
        std::ofstream((dir / "goal3d.json").string(), std::ios::binary) << table.dump(1) << "\n";
        writeContactSheet(frames, argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "goalgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
