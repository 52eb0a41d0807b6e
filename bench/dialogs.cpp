// Dialogs and toasts: a 600 × 200 alert shown over the scene and its first frame drawn (the run's first, which also
// renders the shadow images, then the median of later ones); the per-frame drain with nothing waiting; toasts and
// notices posted from four threads at once. Targets: 40 ms, 8 ms, 1 µs a frame, 2 µs a call.
#include "Main.h"
#include "constants/ManifestResources.h"
#include "managers/PopupManager.h"
#include "notifications/NoticeBoard.h"
#include "platform/Application.h"
#include "platform/Trace.h"
#include "popups/alerts/Alert.h"

#include "MainScene.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

bench::MainScene& scene() { return bench::mainScene("dialogs"); }

// Times the span from making the alert to the end of its first frame. The scene is fetched before
// the clock starts, and the alert is left open, so the caller has to call closeAll before the next
// measurement.
double showAlertAndDraw() {
    auto& s = scene();
    const auto start = std::chrono::steady_clock::now();
    auto alert = popups::alerts::Alert::create("Error", "The drill could not be saved: the disk is full.");
    managers::PopupManager::get_instance()->showPopup(alert);
    benchmark::DoNotOptimize(s.app->renderFrame());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void closeAll() {
    auto* popups = managers::PopupManager::get_instance();
    while (popups->currentPopup()) popups->closePopup();
    // Draws the scene without popups here, which keeps that redraw out of the next timed frame.
    scene().app->renderFrame();
}

double g_firstAlertMs = 0;

void BM_LaterAlertShownAndDrawn(benchmark::State& state) {
    for (auto _ : state) {
        const double ms = showAlertAndDraw();
        // Manual time is given in seconds: 12 ms is passed as 0.012.
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
}
// Each repetition is a single opening, so the median is taken over 15 alerts.
BENCHMARK(BM_LaterAlertShownAndDrawn)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

std::shared_ptr<notifications::NoticeBoard> g_board;

void BM_IdleDrain(benchmark::State& state) {
    for (auto _ : state) g_board->enterFrameHandler();
}
BENCHMARK(BM_IdleDrain)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

void BM_PostFromFourThreads(benchmark::State& state) {
    // Only one thread installs the board. The benchmark library holds all threads at the start of
    // the loop until each has arrived, so no post is made before the sink is set.
    if (state.thread_index() == 0) {
        g_board = notifications::NoticeBoard::create();
        notifications::Notifications::setSink(g_board);
    }
    for (auto _ : state) {
        notifications::Notifications::addAlert("Cloud Error", "Offline");
        notifications::Notifications::show("Cloud: Syncing");
    }
}
// One repetition makes 4 x 20,000 x 2 = 160,000 calls.
BENCHMARK(BM_PostFromFourThreads)->Threads(4)->Iterations(20000)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv) {
    platform::setTraceSink([](const std::string&) {});
    scene();
    // Has to precede the benchmarks, whose alerts would otherwise take the place of the run's
    // first one.
    g_firstAlertMs = showAlertAndDraw();
    closeAll();
    // BM_IdleDrain needs a board to exist. This one is not set as the sink, so posts made through
    // Notifications don't go to it.
    g_board = notifications::NoticeBoard::create();
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("first alert of the run shown + first frame: %.1f ms (target <= 40)\n", g_firstAlertMs);
    // The medians are keyed by function name; one that a filter left out reads as 0.
    std::printf("later alert shown + first frame median: %.1f ms (target <= 8)\n",
                reporter.medians["BM_LaterAlertShownAndDrawn"]);
    std::printf("idle drain per frame median: %.0f ns (target <= 1000)\n", reporter.medians["BM_IdleDrain"]);
    // Each iteration posts one toast and one notice.
    std::printf("addAlert + show from 4 threads, per call median: %.0f ns (target <= 2000)\n",
                reporter.medians["BM_PostFromFourThreads"] / 2);
    // Stops routing posts to the board before its global handle is dropped.
    notifications::Notifications::setSink(nullptr);
    g_board.reset();
    return 0;
}
