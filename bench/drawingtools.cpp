// One drag step of a dashed wavy line 1000 pixels long with wave length 10: two redraws and one frame.
// Prints the medians of a redraw and of a frame (target: two redraws plus one frame at most 16 ms).
#include "components/editor/tools/WaveLineArrowTool.h"
#include "constants/ManifestResources.h"
#include "editor/editor/data/ToolData.h"
#include "platform/Application.h"
#include "platform/Trace.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

std::shared_ptr<platform::Application>& app() {
    static auto made = [] {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        return platform::Application::create({.width = 1100, .height = 300, .backend = platform::BackendKind::Headless});
    }();
    return made;
}

std::shared_ptr<components::editor::tools::WaveLineArrowTool> wave() {
    auto& stage = app()->stage();
    auto r = std::make_shared<editor::editor::data::ToolData>();
    r->type = editor::editor::data::ToolData::TYPE_WAVE_LINE_DASHED;
    r->isDashed = true;
    r->wiggleCount = 10;
    r->wiggleAmplitude = 16;
    r->lineStroke = 1.8;
    r->arrowStroke = 3.75;
    r->points = "0,0,1000,0";
    auto tool = components::editor::tools::WaveLineArrowTool::create(r);
    tool->set_position({50, 150});
    stage.addChild(tool);
    return tool;
}

void BM_DashedWaveRedraw(benchmark::State& state) {
    auto tool = wave();
    int step = 0;
    for (auto _ : state) tool->set_endPointY(double(++step % 7));
    tool->dispose();
    app()->stage().removeChild(tool);
}
BENCHMARK(BM_DashedWaveRedraw)->Iterations(5)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_DashedWaveFrame(benchmark::State& state) {
    auto tool = wave();
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tool->set_endPointY(double(++step % 7));
        state.ResumeTiming();
        benchmark::DoNotOptimize(app()->renderFrame());
    }
    tool->dispose();
    app()->stage().removeChild(tool);
}
BENCHMARK(BM_DashedWaveFrame)->Iterations(5)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Keeps the medians for the closing lines.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv) {
    platform::setTraceSink([](const std::string&) {});
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double redraw = reporter.medians["BM_DashedWaveRedraw"];
    const double frame = reporter.medians["BM_DashedWaveFrame"];
    std::printf("dashed wavy line redraw median: %.2f ms, frame median: %.2f ms\n", redraw, frame);
    std::printf("drag step (two redraws + one frame): %.2f ms (target <= 16)\n", 2 * redraw + frame);
    return 0;
}
