// Generation time of the pitch field set and of the 3-D goal frames (the build's own generators, run into a
// scratch folder), and per pitch view the bytes of its default layer set and the time the program takes to
// decode them one after the other (target <= 300 ms for every view), beside Cairo's own PNG decode of the same
// files. The closing lines give the slowest view of each.
#include "editor/pitch/FieldGeometry.h"
#include "editor/pitch/FieldImageReader.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using editor::pitch::FieldLayer;

namespace {

const std::string BUILD = VELLORA_BUILD_DIR;
const std::string FIELD_DIR = BUILD + "/assets/img/field/";

void runTool(benchmark::State& state, const std::string& command) {
    const fs::path scratch = fs::temp_directory_path() / "vellora-bench-fieldgen";
    for (auto _ : state) {
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        const std::string line = command + " >/dev/null";
        if (std::system(line.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
    }
    fs::remove_all(scratch);
}

void BM_GenerateFieldSet(benchmark::State& state) {
    const std::string scratch = (fs::temp_directory_path() / "vellora-bench-fieldgen").string();
    runTool(state, BUILD + "/tools/bin/fieldgen " + VELLORA_SOURCE_DIR + "/assets/field/views.json " + scratch + " " +
                       scratch + "/sheet.png");
}

void BM_GenerateGoalFrames(benchmark::State& state) {
    const std::string scratch = (fs::temp_directory_path() / "vellora-bench-fieldgen").string();
    runTool(state, BUILD + "/tools/bin/goalgen " + scratch + "/goals " + scratch + "/sheet.png");
}

const editor::pitch::FieldGeometry& geometry() {
    static const editor::pitch::FieldGeometry g = [] {
        std::ifstream in(FIELD_DIR + "fields.json");
        std::ostringstream s;
        s << in.rdbuf();
        return editor::pitch::FieldGeometry::parse(s.str());
    }();
    return g;
}

// What the field loads with the default settings: backdrop, pitch, vertical stripes, lines, line and goals.
std::vector<std::string> defaultLayerFiles(int id) {
    std::vector<std::string> files{FIELD_DIR + "blue.png"};
    for (FieldLayer l : {FieldLayer::Pitch, FieldLayer::GrassV, FieldLayer::Lines, FieldLayer::Line, FieldLayer::Goals}) {
        if (l == FieldLayer::Goals && geometry().find(id)->rect(l).width == 0) continue;
        files.push_back(FIELD_DIR + editor::pitch::fieldLayerFileName(id, l));
    }
    return files;
}

// As the field reads them while composing: each layer released before the next is read.
void BM_DecodeDefaultLayers(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    const std::vector<std::string> files = defaultLayerFiles(id);
    double bytes = 0;
    for (const std::string& f : files) bytes += static_cast<double>(fs::file_size(f));
    for (auto _ : state) {
        editor::pitch::FieldImageReader reader;
        for (const std::string& f : files)
            if (!reader.read(f)) state.SkipWithError(("cannot decode " + f).c_str());
    }
    state.counters["bytes"] = bytes;
}

// The baseline: Cairo's PNG decode of the same files.
void BM_DecodeDefaultLayersCairo(benchmark::State& state) {
    const std::vector<std::string> files = defaultLayerFiles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const std::string& f : files) {
            cairo_surface_t* s = cairo_image_surface_create_from_png(f.c_str());
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) state.SkipWithError(("cannot decode " + f).c_str());
            cairo_surface_destroy(s);
        }
    }
}

// Prints as usual and keeps the slowest view's median per decode.
class SlowestViewReporter : public benchmark::ConsoleReporter {
public:
    SlowestViewReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.aggregate_name != "median") continue;
            auto& slowest = slowest_[run.run_name.function_name];
            if (run.GetAdjustedRealTime() > slowest.first) slowest = {run.GetAdjustedRealTime(), run.run_name.args};
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printSummary() const {
        const auto own = slowest_.find("BM_DecodeDefaultLayers"), cairo = slowest_.find("BM_DecodeDefaultLayersCairo");
        if (own == slowest_.end() || cairo == slowest_.end()) return;
        std::printf("one view's default layers decoded, slowest view median: %.1f ms (view %s; target <= 300 ms); "
                    "Cairo's decode, slowest view median: %.1f ms (view %s); ratio %.2f\n",
                    own->second.first, own->second.second.c_str(), cairo->second.first, cairo->second.second.c_str(),
                    own->second.first / cairo->second.first);
    }

private:
    std::map<std::string, std::pair<double, std::string>> slowest_;
};

} // namespace

BENCHMARK(BM_GenerateFieldSet)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_GenerateGoalFrames)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DecodeDefaultLayers)->DenseRange(1, 49)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodeDefaultLayersCairo)->DenseRange(1, 49)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SlowestViewReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
}
