// Loads symbols through the program's symbol loader and draws their first frame at scale 1, as a screen does when
// it first shows them. "figures": each of the 64 figure direction symbols from a cold library; the figure is their
// median and total time (target: at most 5 ms per figure). "libraries": every symbol of every library, each library
// cold; the figure is the total over all libraries (target: at most 2 s). "plain figures" is the baseline of
// "figures": librsvg alone reading each figure's whole SVG file and drawing it once at scale 1.
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Json.h"
#include "platform/MovieClip.h"

#include <benchmark/benchmark.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;
using platform::Assets;

namespace {

const char* const kLibraries[] = {"assets", "field", "players", "items", "tools", "filelist", "profile", "notifications",
                                  "help"};

fs::path libDir() { return fs::path(VELLORA_BUILD_DIR) / "lib"; }

void registerLibraries() {
    Assets::reset();
    for (const char* library : kLibraries) Assets::registerLibrary(library, (libDir() / library).string());
}

// Symbol names of a library, figures only or all.
std::vector<std::string> symbols(const std::string& library, bool figuresOnly) {
    static const std::regex figure("(f?(south|north|east|west)[A-Za-z]*|gkf?_angle_.*)");
    auto manifest = platform::parseJson(*Assets::getText((libDir() / library / "library.json").string()));
    std::vector<std::string> names;
    for (const auto& [name, entry] : manifest["symbols"].items())
        if (!figuresOnly || std::regex_match(name, figure)) names.push_back(name);
    return names;
}

// Milliseconds to make the clip and draw its first frame into a bitmap of its size.
double loadAndDraw(const std::string& id) {
    auto start = std::chrono::steady_clock::now();
    auto clip = Assets::getMovieClip(id);
    if (clip) {
        auto bounds = clip->getBounds(clip.get());
        platform::BitmapData target(std::max(1, int(std::ceil(bounds.width))), std::max(1, int(std::ceil(bounds.height))));
        target.draw(*clip, platform::Matrix{1, 0, 0, 1, -bounds.x, -bounds.y});
        benchmark::DoNotOptimize(target.getPixel32(0, 0));
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

platform::Application& app() {
    static auto a = platform::Application::create({.width = 320, .height = 240, .backend = platform::BackendKind::Headless});
    return *a;
}

void figures(benchmark::State& state) {
    app();
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        registerLibraries();
        for (const auto& name : symbols("players", true)) times.push_back(loadAndDraw("players:" + name));
    }
    std::sort(times.begin(), times.end());
    double total = 0;
    for (double t : times) total += t;
    state.counters["figures"] = double(times.size());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
    state.counters["total_ms"] = total;
}
BENCHMARK(figures)->Unit(benchmark::kMillisecond)->Iterations(3);

double plainLoadAndDraw(const fs::path& file) {
    auto start = std::chrono::steady_clock::now();
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return 0;
    }
    const RsvgRectangle viewport{0, 0, 1, 1};
    RsvgRectangle ink{}, logical{};
    rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, nullptr);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, int(std::ceil(ink.width))),
                                                         std::max(1, int(std::ceil(ink.height))));
    cairo_t* cr = cairo_create(target);
    cairo_translate(cr, -ink.x, -ink.y);
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    cairo_surface_destroy(target);
    g_object_unref(handle);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void plainFigures(benchmark::State& state) {
    app();
    registerLibraries();
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (const auto& name : symbols("players", true)) times.push_back(plainLoadAndDraw(libDir() / "players" / (name + ".svg")));
    }
    std::sort(times.begin(), times.end());
    double total = 0;
    for (double t : times) total += t;
    state.counters["figures"] = double(times.size());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["total_ms"] = total;
}
BENCHMARK(plainFigures)->Unit(benchmark::kMillisecond)->Iterations(3);

void libraries(benchmark::State& state) {
    app();
    std::vector<std::pair<std::string, double>> perLibrary;
    for (auto _ : state) {
        perLibrary.clear();
        registerLibraries();
        for (const char* library : kLibraries) {
            double total = 0;
            for (const auto& name : symbols(library, false)) total += loadAndDraw(std::string(library) + ":" + name);
            perLibrary.emplace_back(library, total);
        }
    }
    std::vector<double> times;
    double total = 0;
    for (const auto& [name, ms] : perLibrary) {
        state.counters[name + "_ms"] = ms;
        times.push_back(ms);
        total += ms;
    }
    std::sort(times.begin(), times.end());
    state.counters["median_library_ms"] = times[times.size() / 2];
    state.counters["all_libraries_ms"] = total;
}
BENCHMARK(libraries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
