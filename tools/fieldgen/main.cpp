// Builds the pitch field images, their geometry file, the pitch-view thumbnails, the pitch-option buttons and
// a contact sheet of all views:
//   fieldgen <view plan> <assets folder> <contact sheet png>
#include "FieldPainter.h"
#include "ImageFiles.h"
#include "Parallel.h"
#include "Thumbnails.h"
#include "ViewPlan.h"
#include "editor/pitch/FieldCompositor.h"
#include "editor/pitch/FieldGeometry.h"
#include "editor/pitch/PitchViewTable.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using editor::pitch::CairoSurface;
using editor::pitch::FieldCompositor;
using editor::pitch::FieldEntry;
using editor::pitch::FieldLayer;
using editor::pitch::FieldSettings;

namespace {

constexpr int FIELD_WIDTH = 4096, FIELD_HEIGHT = 3072;
// Must equal the canvas size in ViewPlan.cpp: frameView returns markers in those units, and
// makeView scales them by 4096 / 789, about 5.19, to reach image pixels.
constexpr double CANVAS_WIDTH = 789, CANVAS_HEIGHT = 592;
constexpr int BUTTON_WIDTH = 40, BUTTON_HEIGHT = 30;
// Each view in flight holds about 150 MB (a 4096 × 3072 field and a layer).
constexpr unsigned THREADS = 6;
constexpr int SHEET_COLUMNS = 7, CELL_WIDTH = 320, CELL_HEIGHT = 240, LABEL_HEIGHT = 22;

// The pitch-option buttons: the view each shows and how. Grass swatches leave the markings out: at this size
// they would only speckle the pattern.
struct Button {
    const char* file;
    int view;
    FieldSettings settings;
};
const Button BUTTONS[] = {
    {"btn_vertical_pitch_lines.png", 48, {"vertical", "blue_back", false, false}},
    {"btn_horizontal_pitch_lines.png", 48, {"horizontal", "blue_back", false, false}},
    {"btn_both_pitch_lines.png", 48, {"vertical_horizontal", "blue_back", false, false}},
    {"btn_no_pitch_lines_light.png", 48, {"no_lines_light_color", "blue_back", false, false}},
    {"btn_no_pitch_lines_dark.png", 48, {"no_lines_dark_color", "blue_back", false, false}},
    {"btn_no_pitch_lines_blue.png", 48, {"no_lines_blue_color", "blue_back", false, false}},
    {"btn_blue_background.png", 37, {"vertical", "blue_back", true, true}},
    {"btn_grey_background.png", 37, {"vertical", "grey_back", true, true}},
};

// The stadium-blue backdrop: calm, a little lighter towards the bottom.
CairoSurface paintBackdrop() {
    CairoSurface s = genkit::newSurface(FIELD_WIDTH, FIELD_HEIGHT);
    cairo_t* cr = cairo_create(s.get());
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, FIELD_HEIGHT);
    cairo_pattern_add_color_stop_rgb(g, 0, 22 / 255.0, 70 / 255.0, 130 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 38 / 255.0, 100 / 255.0, 170 / 255.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context took its own reference in cairo_set_source, so this one can be dropped before
    // the context goes.
    cairo_pattern_destroy(g);
    cairo_destroy(cr);
    return s;
}

// What is kept of a view once its layers are on disk: the entry for the geometry file and a small
// picture for the contact sheet, not the full-size field.
struct ViewResult {
    FieldEntry entry;
    CairoSurface sheetCell;
};

// Runs the whole build in a fixed order. The constructor makes the folders and the backdrop,
// generate() draws the views in parallel and then writes the geometry file, and
// writeContactSheet() lays out the cells that generate() left in results_, so it has to come last.
// While views are being made, the workers share plan_, fieldDir_, assets_ and backdrop_ and only
// read them.
class FieldGenerator {
public:
    FieldGenerator(fieldgen::ViewPlan plan, fs::path assets) : plan_(std::move(plan)), assets_(std::move(assets)) {
        fieldDir_ = assets_ / "img" / "field";
        for (const char* d : {"pitch/3d", "pitch/3deye", "pitch/2d"}) fs::create_directories(assets_ / "img" / d);
        fs::create_directories(fieldDir_);
        backdrop_ = paintBackdrop();
        genkit::writePng((fieldDir_ / FieldCompositor::BLUE_FILE).string(), backdrop_.get());
        // Sized before any worker starts, so each view can store its result in its own slot
        // without a lock and the vector never reallocates under the workers.
        results_.resize(plan_.views.size());
    }

    void generate() {
        genkit::parallelFor(static_cast<int>(plan_.views.size()), [this](int i) { results_[i] = makeView(plan_.views[i]); }, THREADS);
        editor::pitch::FieldGeometry geometry;
        geometry.width = FIELD_WIDTH;
        geometry.height = FIELD_HEIGHT;
        // Collected by slot after the parallel part, so the entries follow the plan's order and
        // not the order in which views finished.
        for (const ViewResult& r : results_) geometry.fields.push_back(r.entry);
        std::ofstream((fieldDir_ / editor::pitch::FieldGeometry::FILE_NAME).string(), std::ios::binary) << geometry.toJson();
    }

    void writeContactSheet(const fs::path& path) const {
        // Rounds up so that a part-filled last row still gets its space: 49 views in 7 columns
        // give (49 + 6) / 7 = 7 rows, 50 would give 8.
        const int rows = (static_cast<int>(results_.size()) + SHEET_COLUMNS - 1) / SHEET_COLUMNS;
        const int cellH = CELL_HEIGHT + LABEL_HEIGHT;
        CairoSurface sheet = genkit::newSurface(SHEET_COLUMNS * CELL_WIDTH, rows * cellH);
        cairo_t* cr = cairo_create(sheet.get());
        cairo_set_source_rgb(cr, 0.16, 0.16, 0.16);
        cairo_paint(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 12);
        for (size_t i = 0; i < results_.size(); ++i) {
            const double x = (i % SHEET_COLUMNS) * CELL_WIDTH, y = (i / SHEET_COLUMNS) * cellH;
            cairo_set_source_surface(cr, results_[i].sheetCell.get(), x, y);
            cairo_paint(cr);
            const auto& v = plan_.views[i];
            const std::string label = std::to_string(v.id) + " " + v.tab + " " + v.face + ": " + v.frames;
            // The cell just painted is still the context's source, so the text colour has to be
            // set again for each label.
            cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
            cairo_move_to(cr, x + 4, y + CELL_HEIGHT + 15);
            cairo_show_text(cr, label.c_str());
        }
        cairo_destroy(cr);
        fs::create_directories(path.parent_path());
        genkit::writePng(path.string(), sheet.get());
    }

private:
    // Draws and writes the view's layers one at a time, then composes its thumbnail, buttons and contact-sheet
    // cell from the written files, as the canvas will: only a layer or two is ever held in memory.
    ViewResult makeView(const fieldgen::PlannedView& view) {
        FieldEntry entry;
        entry.fieldId = view.id;
        entry.markers = fieldgen::frameView(view, plan_.margin);
        const fieldgen::ViewProjection projection(entry.markers, view.face, FIELD_WIDTH / CANVAS_WIDTH,
                                                  FIELD_HEIGHT / CANVAS_HEIGHT, view.camera.goalHeight);
        const bool sideways = view.face == "horizLeft" || view.face == "horizRight";
        const fieldgen::FieldPainter painter(projection, sideways);
        auto put = [&](FieldLayer layer, const fieldgen::LayerDrawing& drawing) {
            const fs::path file = fieldDir_ / editor::pitch::fieldLayerFileName(view.id, layer);
            genkit::Cutout cut = drawing.rasterize(FIELD_WIDTH, FIELD_HEIGHT);
            // An empty layer other than the goals still gets a file and a 1 × 1 rectangle at the
            // origin, so load finds something to read for it. Empty goals get neither a file nor a
            // rectangle.
            if (cut.empty() && layer != FieldLayer::Goals) cut = {genkit::newSurface(1, 1), 0, 0};
            if (cut.empty()) {
                fs::remove(file); // no goals in this view: none from an earlier run either
                return;
            }
            // Records where the cropped image sits in the full field: a 600 × 200 cut found at
            // (1700, 90) is stored as {1700, 90, 600, 200}, in field pixels.
            entry.rect(layer) = {double(cut.x), double(cut.y), double(cairo_image_surface_get_width(cut.image.get())),
                                 double(cairo_image_surface_get_height(cut.image.get()))};
            genkit::writePng(file.string(), cut.image.get());
        };
        put(FieldLayer::Pitch, painter.pitch());
        put(FieldLayer::GrassV, painter.grass(true));
        put(FieldLayer::GrassH, painter.grass(false));
        put(FieldLayer::Lines, painter.markings());
        put(FieldLayer::Line, painter.boundary());
        put(FieldLayer::Goals, painter.goals());

        const FieldCompositor::Loader load = [this](const std::string& name) -> CairoSurface {
            // The backdrop comes from memory, which spares a decode of the full-size file for each
            // composition. The loader hands over ownership of what it returns, so it gives out a
            // copy and backdrop_ stays with the generator.
            if (name == FieldCompositor::BLUE_FILE) return genkit::copySurface(backdrop_.get());
            return genkit::readPng((fieldDir_ / name).string());
        };
        // Captures entry by reference and reads the layer files through load, so it may run only
        // after the put calls above have filled the rectangles and written the files.
        auto compose = [&](const FieldSettings& s) { return FieldCompositor::compose(entry, s, FIELD_WIDTH, FIELD_HEIGHT, load); };
        CairoSurface cell;
        {
            // The block frees the full-size field before the buttons compose their own, so the two
            // are not held together; only the small cell outlives it.
            const CairoSurface field = compose({});
            const CairoSurface thumb = fieldgen::fitField(field.get(), backdrop_.get(), fieldgen::THUMB_WIDTH, fieldgen::THUMB_HEIGHT);
            genkit::writePng((assets_ / "img" / fieldgen::thumbnailPath(view.id)).string(), thumb.get());
            cell = genkit::scaledTo(field.get(), CELL_WIDTH, CELL_HEIGHT);
        }
        // Most views match no button. View 48 is composed six times here and view 37 twice, since
        // each button has its own settings.
        for (const Button& b : BUTTONS) {
            if (b.view != view.id) continue;
            const CairoSurface composed = compose(b.settings);
            const CairoSurface button = genkit::scaledTo(composed.get(), BUTTON_WIDTH, BUTTON_HEIGHT);
            genkit::writePng((assets_ / "img" / b.file).string(), button.get());
        }
        return {entry, std::move(cell)};
    }

    fieldgen::ViewPlan plan_;
    fs::path assets_, fieldDir_;
    CairoSurface backdrop_;
    std::vector<ViewResult> results_;
};

} // namespace

// Exit codes: 2 for a wrong argument count, 1 when an exception ends the run, with its text on
// stderr, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fieldgen <view plan> <assets folder> <contact sheet png>\n");
        return 2;
    }
    try {
        genkit::Stopwatch watch("fieldgen: 49 pitch views, thumbnails and buttons");
        // The plan is loaded before the generator's constructor runs, so a plan that fails to load
        // stops the program before any folder or image is touched.
        FieldGenerator generator(fieldgen::ViewPlan::load(argv[1]), argv[2]);
        generator.generate();
        generator.writeContactSheet(argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fieldgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
