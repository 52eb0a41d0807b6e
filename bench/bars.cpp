// The editor's bars: the pitch-view picker opened (built, shown and its first frame drawn) with a cold asset cache
// (the run's first opening, before any thumbnail was read) and a warm one (the median of later openings), and one
// rebuild of the header's content. Targets: 150 ms cold, 50 ms warm, 10 ms a rebuild.
#include "Main.h"
#include "constants/ManifestResources.h"
#include "editor/header/Header.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/Trace.h"
#include "popups/pitchAngles/PitchAngles.h"

#include "MainScene.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

bench::MainScene& scene() { return bench::mainScene("bars"); }

double openPicker() {
    auto& s = scene();
    const auto start = std::chrono::steady_clock::now();
    managers::PopupManager::get_instance()->showPopup(popups::pitchAngles::PitchAngles::create());
    benchmark::DoNotOptimize(s.app->renderFrame());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void closeAll() {
    auto* popups = managers::PopupManager::get_instance();
    while (popups->currentPopup()) popups->closePopup();
    scene().app->renderFrame();
}

double g_coldMs = 0;

void BM_PickerOpenedWarm(benchmark::State& state) {
    for (auto _ : state) {
        const double ms = openPicker();
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerOpenedWarm)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_HeaderRebuild(benchmark::State& state) {
    auto& s = scene();
    auto header = editor::header::Header::create();
    s.app->stage().addChild(header);
    for (auto _ : state) {
        header->updateHeader(nullptr);
        benchmark::DoNotOptimize(header.get());
    }
    header->dispose();
    s.app->stage().removeChild(header);
}
BENCHMARK(BM_HeaderRebuild)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    platform::setTraceSink([](const std::string&) {});
    scene();
    g_coldMs = openPicker();
    closeAll();
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("pitch-view picker opened + first frame, cold asset cache: %.1f ms (target <= 150)\n", g_coldMs);
    std::printf("pitch-view picker opened + first frame, warm cache, median: %.1f ms (target <= 50)\n",
                reporter.medians["BM_PickerOpenedWarm"]);
    std::printf("header rebuild median: %.2f ms (target <= 10)\n", reporter.medians["BM_HeaderRebuild"]);
    return 0;
}
