// Showing a frame in the real window: a 1920 x 1080 window on the display DISPLAY names (an Xvfb screen will do:
// xvfb-run -s "-screen 0 1920x1080x24" build/bench/bench_present). Prints the median time of one present of a drag
// (the dragged figure's old and new places, 2 x 180 x 220) and of the whole frame, through the window's own surface
// (the path the program takes) and through an accelerated renderer's texture (the path vsync takes), the load
// beside them.
#include "MedianReporter.h"

#include "platform/Application.h"
#include "platform/Renderer.h"
#include "platform/SdlBackend.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Window {
    std::unique_ptr<SdlBackend> backend;
    cairo_surface_t* frame = nullptr;
    SdlBackend::Present path = SdlBackend::Present::Automatic;
    int step = 0;

    ~Window() { close(); }
    void close() {
        backend.reset();
        if (frame) cairo_surface_destroy(frame);
        frame = nullptr;
    }
    void open(SdlBackend::Present p) {
        if (backend && path == p) return;
        close();
        path = p;
        WindowAttributes attributes;
        attributes.width = kWidth;
        attributes.height = kHeight;
        attributes.title = "bench_present";
        backend = std::make_unique<SdlBackend>(attributes, p);
        frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        cairo_t* cr = cairo_create(frame);
        cairo_set_source_rgb(cr, 0.18, 0.49, 0.2);
        cairo_paint(cr);
        cairo_destroy(cr);
        // Mapped and shown whole before the clock runs.
        std::vector<InputEvent> events;
        for (int i = 0; i < 20; ++i) {
            backend->wait(10, events);
            backend->present(frame, {{0, 0, kWidth, kHeight}});
        }
    }
    // The figure moved by a few pixels: its old and new places change.
    std::vector<PixelRect> drag() {
        const int x = 400 + (step++ % 200) * 4;
        cairo_t* cr = cairo_create(frame);
        cairo_set_source_rgb(cr, 0.18, 0.49, 0.2);
        cairo_rectangle(cr, x - 4, 300, 180, 220);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.95, 0.76, 0.3);
        cairo_rectangle(cr, x, 300, 180, 220);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(frame);
        return {{x - 4, 300, 180, 220}, {x, 300, 180, 220}};
    }
};

Window& window() {
    static Window w;
    return w;
}

void presentDrag(benchmark::State& state, SdlBackend::Present path) {
    Window& w = window();
    w.open(path);
    for (auto _ : state) {
        state.PauseTiming();
        const auto damage = w.drag();
        state.ResumeTiming();
        w.backend->present(w.frame, damage);
    }
}

void presentFull(benchmark::State& state, SdlBackend::Present path) {
    Window& w = window();
    w.open(path);
    for (auto _ : state) w.backend->present(w.frame, {{0, 0, kWidth, kHeight}});
}

void BM_DragThroughSurface(benchmark::State& s) { presentDrag(s, SdlBackend::Present::Automatic); }
void BM_FullThroughSurface(benchmark::State& s) { presentFull(s, SdlBackend::Present::Automatic); }
void BM_DragThroughRenderer(benchmark::State& s) { presentDrag(s, SdlBackend::Present::Renderer); }
void BM_FullThroughRenderer(benchmark::State& s) { presentFull(s, SdlBackend::Present::Renderer); }

BENCHMARK(BM_DragThroughSurface)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullThroughSurface)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragThroughRenderer)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullThroughRenderer)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

std::string load() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") || SdlBackend::missingDisplay()) {
        std::printf("bench_present needs a display: xvfb-run -s \"-screen 0 1920x1080x24\" %s\n", argv[0]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    window().close();
    auto& m = reporter.medians;
    std::printf("present, median ms (load %s):\n", load().c_str());
    std::printf("  drag (2 x 180 x 220): window surface %.3f, renderer %.3f (%.1fx)\n", m["BM_DragThroughSurface"],
                m["BM_DragThroughRenderer"], m["BM_DragThroughRenderer"] / m["BM_DragThroughSurface"]);
    std::printf("  whole frame:          window surface %.3f, renderer %.3f (%.1fx)\n", m["BM_FullThroughSurface"],
                m["BM_FullThroughRenderer"], m["BM_FullThroughRenderer"] / m["BM_FullThroughSurface"]);
    return 0;
}
