// Loads each symbol file of the built libraries and renders its first frame at scale 1, as a screen does when it
// first shows the symbol. Figures: the 64 direction symbols of the players library; the figure is their median and
// total time (target: at most 5 ms per figure). Libraries: every symbol of every library; the figure is the total
// (target: at most 2 s for all).
#include "../tools/artwork/Render.cpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace {

fs::path libDir() { return fs::path(VELLORA_BUILD_DIR) / "lib"; }

// Reads, parses and draws frame 1 (or the whole symbol) into a surface of its size; milliseconds.
double loadAndRender(const fs::path& file) {
    auto start = std::chrono::steady_clock::now();
    std::string text = artwork::readFile(file.string());
    artwork::Symbol symbol(text);
    std::string layer = artwork::frameCount(text) > 1 ? "frame1" : "";
    artwork::Box box = symbol.ink(layer);
    if (!box.empty()) benchmark::DoNotOptimize(artwork::renderBox(symbol, box, 1.0, layer));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::vector<fs::path> symbolFiles(const std::string& library, bool figuresOnly) {
    static const std::regex figure("(f?(south|north|east|west).*|gkf?_angle_.*)\\.svg");
    auto manifest = nlohmann::json::parse(artwork::readFile((libDir() / library / "library.json").string()));
    std::vector<fs::path> files;
    for (const auto& [name, entry] : manifest["symbols"].items()) {
        std::string file = entry.value("file", name);
        if (file.ends_with(".svg") && (!figuresOnly || std::regex_match(file, figure))) files.push_back(libDir() / library / file);
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

void figures(benchmark::State& state) {
    auto files = symbolFiles("players", true);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (const auto& f : files) times.push_back(loadAndRender(f));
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

void libraries(benchmark::State& state) {
    std::vector<std::pair<std::string, double>> perLibrary;
    for (auto _ : state) {
        perLibrary.clear();
        for (const auto& dir : fs::directory_iterator(libDir())) {
            if (!fs::exists(dir.path() / "library.json")) continue;
            double total = 0;
            for (const auto& f : symbolFiles(dir.path().filename().string(), false)) total += loadAndRender(f);
            perLibrary.emplace_back(dir.path().filename().string(), total);
        }
    }
    std::sort(perLibrary.begin(), perLibrary.end());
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
