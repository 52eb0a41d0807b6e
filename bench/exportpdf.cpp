// The drill PDF export: each page preview built from a loaded drill (its 12-times picture included) beside a
// plain render of that picture; one timer layout pass of each page; the request's picture steps (render at 4
// times the preview's 0.55 height, JPEG quality 80, Base64, the JSON document) beside the render alone; and the
// resident memory after 20 page swaps in the dialog against the figure after the first page, with the figures
// after the first swap (the canvas's second render at 12 times grows once, then holds) and after closing.
// Targets: 900 ms, 2 ms, 250 ms, 20 MB.
#include "Main.h"
#include "drill/DrillData.h"
#include "editor/pitch/PitchArea.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/DrillPDFDocument.h"
#include "popups/export/exportpdf/ExportPDFContainer.h"
#include "popups/export/exportpdf/ExportPDFOptions.h"
#include "popups/export/exportpdf/ExportPDFPageMatchPreview.h"
#include "popups/export/exportpdf/ExportPDFPageTrainingPreview.h"
#include "popups/export/exportpdf/ExportPDFPopup.h"
#include "popups/sessionPlanner/SessionStores.h"
#include "settings/ApplicationSettings.h"
#include "support/BuildFonts.h"
#include "support/TempHome.h"
#include "utils/Base64.h"
#include "journal/CloudStoreJournal.h"
#include "documentstore/StandardFileSystem.h"

#include "Measure.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using bench::Clock;
using bench::memoryMB;
using bench::msSince;
using bench::readText;
using namespace popups::export_;
using namespace popups::export_::exportpdf;

// Measures the PDF export at two levels: page previews, renders and the request document are timed
// by direct calls, while memory is followed through the real dialog with simulated clicks. One
// Scene, built on first use, holds the headless application and a single loaded drill source from
// which the pages and pictures are made. main opens the dialog and swaps its pages before the
// benchmarks run, so their allocations cannot blur the memory figures. It then runs them and pairs
// each median with its baseline by name.
struct Scene {
    testsupport::TempHome home;
    std::shared_ptr<platform::Application> app;
    std::shared_ptr<Main> main;
    std::shared_ptr<utils::StandardFileSystem> drills;
    std::shared_ptr<DrillDataSource> source;

    // The drill file must be on disk before the source is created and loaded, and its folder
    // before the file. The stores' lambda captures this, so the Scene must not move; the static in
    // scene() keeps it in place.
    Scene() {
        testsupport::useBuildFonts();
        platform::setTraceSink([](const std::string&) {});
        app = platform::Application::create({.width = 1080, .height = 670, .backend = platform::BackendKind::Headless});
        main = Main::create();
        app->stage().addChild(main);
        const std::string library = settings::ApplicationSettings::get_LIBRARY_PATH();
        std::filesystem::create_directories(library + "/Drills");
        utils::CloudStoreJournal::install();
        drills = std::make_shared<utils::StandardFileSystem>(library + "/Drills", "Drills", ".drl", false, true);
        popups::sessionPlanner::SessionStores::set({[this] { return drills; }, nullptr});
        editor::pitch::PitchArea::setObjectFactory(std::make_shared<editor::pitch::StandardPitchObjects>());
        std::ofstream(library + "/Drills/Drill.drl", std::ios::binary)
            << readText(std::string(VELLORA_FIXTURES_DIR) + "/drl/full-b.drl");
        source = DrillDataSource::create("Drill.drl");
        // The callback is empty because later code reads the drill from the source itself. The
        // three frames that follow give the load time to finish before a benchmark dereferences
        // the data.
        source->loadDrillData([](std::shared_ptr<drill::DrillData>) {});
        app->runFrames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->advance(33);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// Both kinds of page get the same source and size, so their build times can be compared. The
// result is held through the common preview type, which lets one benchmark body serve both.
template <bool Training> std::shared_ptr<ExportPDFPagePreview> makePage() {
    if (Training) return ExportPDFPageTrainingPreview::create(scene().source, 475, 630, 2);
    return ExportPDFPageMatchPreview::create(scene().source, 475, 630, 2);
}

template <bool Training> void BM_BuildPage(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        auto page = makePage<Training>();
        state.SetIterationTime(msSince(start) / 1000);
        // Disposed after the time has been set, so tearing the page down is not part of the build
        // figure.
        page->dispose();
    }
}
BENCHMARK_TEMPLATE(BM_BuildPage, true)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildPage, false)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void Baseline_PictureRender(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        // 1100.0 keeps the division in floating point, about 366.67 where whole numbers would give
        // 366. Twelve times the size is 4400 by 3300 pixels.
        auto picture = scene().source->renderPitchBitmap(12, 1100.0 / 3, 275, 9);
        state.SetIterationTime(msSince(start) / 1000);
        picture->dispose();
    }
}
BENCHMARK(Baseline_PictureRender)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The page is built once and put on the scene layer before the loop, so the figure holds the
// layout pass alone. It is taken off again at the end because the later benchmarks share this
// stage.
template <bool Training> void BM_LayoutPass(benchmark::State& state) {
    auto page = makePage<Training>();
    scene().main->sceneLayer->addChild(page);
    for (auto _ : state) benchmark::DoNotOptimize(page->updateDrillVO(0));
    scene().main->sceneLayer->removeChild(page);
}
// No manual time and no fixed iteration count: one pass is too short for a single clock reading,
// so the library repeats it and averages. The unit is microseconds, as the summary line prints it.
BENCHMARK_TEMPLATE(BM_LayoutPass, true)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LayoutPass, false)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The request's picture and document: what the drill request does before it posts.
void BM_RequestDocument(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        // 630 * 0.55 is 346.5 and the cast drops the half, giving 346. At 4 times the size the
        // picture is 1900 by 1384 pixels.
        auto picture = scene().source->renderPitchBitmap(4, 475, static_cast<int>(630 * 0.55), 9, true, false);
        const auto jpeg = picture->encode(picture->rect(), platform::JpegOptions{80});
        // Dereferences the loaded drill, so the Scene's load must have succeeded. Base64 turns 3
        // bytes into 4 characters, so a JPEG of 300 KB adds about 400 KB of text to the document.
        const auto document = DrillPDFDocument::build(*scene().source->get_drillData(), true, 1,
                                                      utils::Base64::encodeByteArray(jpeg));
        // Writing the document out as text belongs to the measured work, and DoNotOptimize keeps
        // the compiler from discarding the unused result.
        benchmark::DoNotOptimize(document.dump());
        state.SetIterationTime(msSince(start) / 1000);
        picture->dispose();
    }
}
BENCHMARK(BM_RequestDocument)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void Baseline_RequestRender(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        // The arguments must stay equal to those in BM_RequestDocument, or the ratio printed by
        // main no longer compares the same picture.
        auto picture = scene().source->renderPitchBitmap(4, 475, static_cast<int>(630 * 0.55), 9, true, false);
        state.SetIterationTime(msSince(start) / 1000);
        picture->dispose();
    }
}
BENCHMARK(Baseline_RequestRender)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Built ahead of the popup, so the Scene's own memory is already in the first figure and does
    // not show up as growth.
    auto& s = scene();
    // Memory first, on a fresh process: the dialog built with its first page, then 20 swaps.
    auto popup = ExportPDFPopup::create(std::string("Drill.drl"));
    managers::PopupManager::get_instance()->showPopup(popup);
    const auto c = popup->container();
    // Stops at ENDED or after 30 frames, whichever comes first, so a build that never finishes
    // cannot hang the run.
    for (int i = 0; i < 30 && c->initStep() != ExportPDFContainer::InitStep::ENDED; ++i) s.frames(1);
    s.frames(2);
    // Draws the first page before the reading below, so that memory taken by its first drawing is
    // not charged to the swaps.
    s.app->renderFrame();
    const double first = memoryMB("VmRSS:");
    double afterFirstSwap = 0;
    for (int i = 0; i < 20; ++i) {
        // Even turns pick the match page and odd turns the training page: i = 0 is match, i = 19
        // is training, ten clicks on each.
        const auto& button = i % 2 == 0 ? c->options()->matchNotes : c->options()->trainingNotes;
        // Worked out anew on each turn, so the click still lands if a swap has moved the button.
        const auto p = button->localToGlobal({10, 10});
        s.app->input().click(p.x, p.y);
        s.app->runUntilIdle();
        s.frames(1);
        // Each swap is settled and drawn before the next one, so the page's drawing cost is in
        // memory when the figures are read.
        s.app->renderFrame();
        if (i == 0) afterFirstSwap = memoryMB("VmRSS:");
    }
    s.frames(2);
    const double swapped = memoryMB("VmRSS:");
    // The manager needs the popup as its argument, so main's reference is released only
    // afterwards, and the frames then run before the closing figure is read.
    managers::PopupManager::get_instance()->closePopup(popup);
    popup.reset();
    s.frames(3);
    const double closed = memoryMB("VmRSS:");

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto median = [&](const std::string& name) { return reporter.medians[name]; };
    // Read once, as both page lines below are set against the same picture render.
    const double picture = median("Baseline_PictureRender");
    // Pairs each registered name with its printed label. Only the first entry spells out
    // std::pair; the second takes its type from it.
    for (const auto& [name, label] : {std::pair{"BM_BuildPage<true>", "training"}, {"BM_BuildPage<false>", "match"}})
        std::printf("build the %s page: %.0f ms (baseline picture render %.0f ms, ratio %.2f) (target <= 900)\n",
                    label, median(name), picture, picture > 0 ? median(name) / picture : 0.0);
    // A timer pass sets no text: the layouts it measures are the ones already made.
    std::printf("one layout pass of the training page: %.1f us (target <= 2 ms)\n", median("BM_LayoutPass<true>"));
    std::printf("one layout pass of the match page: %.1f us (target <= 2 ms)\n", median("BM_LayoutPass<false>"));
    const double render = median("Baseline_RequestRender");
    // A request of 200 ms over a render of 160 ms prints 1.25, so a quarter of the render time
    // goes on encoding, Base64 and the document.
    std::printf("request picture and document: %.0f ms (baseline render %.0f ms, ratio %.2f) (target <= 250)\n",
                median("BM_RequestDocument"), render, render > 0 ? median("BM_RequestDocument") / render : 0.0);
    // With 300 MB after the first page, 310 after the first swap and 312 after the last, this
    // prints +12 overall and +2 over the next 19. The second number shows whether memory keeps
    // growing once the first swap is paid for.
    std::printf("resident memory after the first page %.0f MB, after 20 swaps %.0f MB: %+.0f MB (target <= 20); "
                "after the first swap %.0f MB (%+.0f MB over the next 19), after closing %.0f MB\n",
                first, swapped, swapped - first, afterFirstSwap, swapped - afterFirstSwap, closed);
    benchmark::Shutdown();
    return 0;
}
