// One drag step of a dashed wavy line 1000 pixels long with wave length 10, and of a dashed curve of the same span:
// two redraws and one frame. Prints the medians of a redraw and of a frame (target: a step at most 16 ms), beside
// the baseline: plain Cairo stroking the same dashed wave (the same half-waves, sampled as finely) into a surface
// of the stage's size.
#include "components/editor/tools/LineArcTool.h"
#include "components/editor/tools/WaveLineArrowTool.h"
#include "constants/ManifestResources.h"
#include "editor/editor/data/ToolData.h"
#include "platform/Application.h"
#include "platform/Trace.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>

#include <cstdio>
#include <map>

namespace {

// The static is made on the first call, and later calls return the same object. The resources are
// initialised before the application is created, and every benchmark tool shares this one stage.
std::shared_ptr<platform::Application>& app() {
    static auto made = [] {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        return platform::Application::create({.width = 1100, .height = 300, .backend = platform::BackendKind::Headless});
    }();
    return made;
}

std::shared_ptr<editor::editor::data::ToolData> dashed(const char* type) {
    auto r = std::make_shared<editor::editor::data::ToolData>();
    r->type = type;
    r->isDashed = true;
    r->wiggleCount = 10;
    r->wiggleAmplitude = 16;
    r->lineStroke = 1.8;
    r->arrowStroke = 3.75;
    return r;
}

// The offset matches the Cairo baseline's translation: a line from 0 to 1000 runs from x = 50 to
// 1050 on the 1100-wide stage. Whoever receives the tool must dispose of it and take it off the
// shared stage.
template <class T> std::shared_ptr<T> placed(std::shared_ptr<T> tool) {
    tool->set_position({50, 150});
    app()->stage().addChild(tool);
    return tool;
}

std::shared_ptr<components::editor::tools::LineToolBase> wave() {
    // Called for its effect: otherwise app() would first run in placed(), after the tool has been
    // created.
    auto& a = app();
    (void)a;
    auto r = dashed(editor::editor::data::ToolData::TYPE_WAVE_LINE_DASHED);
    r->points = "0,0,1000,0";
    return placed(components::editor::tools::WaveLineArrowTool::create(r));
}

std::shared_ptr<components::editor::tools::LineToolBase> curve() {
    auto& a = app();
    (void)a;
    auto r = dashed(editor::editor::data::ToolData::TYPE_ARC_LINE_DASHED);
    r->pointsBezier = r->points = "0,0,500,-120,1000,0";
    return placed(components::editor::tools::LineArcTool::create(r));
}

using Make = std::shared_ptr<components::editor::tools::LineToolBase> (*)();

void redraws(benchmark::State& state, Make make) {
    auto tool = make();
    int step = 0;
    // The increment comes first, so the end point takes y = 1, 2, 3, 4, 5 over five iterations.
    // Consecutive values always differ, even across the wrap from 6 to 0, so no call repeats the
    // previous position.
    for (auto _ : state) tool->set_endPointY(double(++step % 7));
    tool->dispose();
    // The stage outlives this benchmark; a tool left on it would still be there for later frame
    // measurements.
    app()->stage().removeChild(tool);
}

void frames(benchmark::State& state, Make make) {
    auto tool = make();
    int step = 0;
    for (auto _ : state) {
        // The move is kept out of the timing because main adds the redraws separately; each timed
        // frame still follows a changed end point.
        state.PauseTiming();
        tool->set_endPointY(double(++step % 7));
        state.ResumeTiming();
        benchmark::DoNotOptimize(app()->renderFrame());
    }
    tool->dispose();
    app()->stage().removeChild(tool);
}

// 200 half-waves of amplitude 16 over 1000 px, 100 samples each, dashes of 4 px, 1.8 px wide.
void plainCairoWave(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1100, 300);
    // With a single dash length, Cairo uses it for both the strokes and the gaps: 4 px on, 4 px
    // off.
    const double dash = 4;
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        // The surface is reused, so it is wiped first; otherwise each stroke would land on top of
        // the previous ones.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_translate(cr, 50, 150);
        cairo_set_line_width(cr, 1.8);
        cairo_set_dash(cr, &dash, 1, 0);
        cairo_move_to(cr, 0, 0);
        for (int i = 0; i < 200 * 100; ++i) {
            // Steps of 0.05 px put 100 samples in each 5 px half-wave. At i = 49, x is 2.5 and the
            // sine is 1, giving the crest y = 8; crest to trough is 16.
            const double x = (i + 1) * 1000.0 / 20000;
            cairo_line_to(cr, x, 8 * std::sin(x / 5 * M_PI));
        }
        cairo_stroke(cr);
        cairo_destroy(cr);
        // Cairo requires the flush before the pixel data is accessed directly.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_destroy(surface);
}

BENCHMARK(plainCairoWave)->Iterations(5)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
// The second argument is the case name, the third the factory. The resulting name "redraws/wave"
// is the key main looks up, so the two must change together.
BENCHMARK_CAPTURE(redraws, wave, wave)->Iterations(5)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frames, wave, wave)->Iterations(5)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(redraws, curve, curve)->Iterations(5)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frames, curve, curve)->Iterations(5)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Set before any benchmark runs, because the application is only made inside the first one
    // that needs it.
    platform::setTraceSink([](const std::string&) {});
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* kind : {"wave", "curve"}) {
        const double redraw = reporter.medians[std::string("redraws/") + kind];
        const double frame = reporter.medians[std::string("frames/") + kind];
        // A redraw of 3 ms and a frame of 5 ms give a drag step of 2 * 3 + 5 = 11 ms.
        std::printf("dashed %s: redraw median %.2f ms, frame median %.2f ms, drag step (two redraws + one frame) "
                    "%.2f ms (target <= 16)\n", kind, redraw, frame, 2 * redraw + frame);
    }
    std::printf("baseline: plain Cairo dashed wave stroke median %.2f ms\n", reporter.medians["plainCairoWave"]);
    return 0;
}
