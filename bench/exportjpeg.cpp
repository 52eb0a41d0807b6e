// The JPEG export: the dialog opened to its first full frame (file read, layout, the 12-times page render); a mouse
// release during cropping to the redrawn frame; Save at each resolution (render, copy, halve, encode); the peak
// resident memory of a High save with the editor open, and the resident memory after the dialog has closed against
// the figure before it opened. Baselines beside the saves: the editor canvas rendered at twice the output size,
// halved and encoded. Targets: 1.2 s, 60 ms, 2 s at High, peak 500 MB, back within 50 MB.
#include "Main.h"
#include "drill/DrillData.h"
#include "editor/pitch/PitchArea.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/DialogBackend.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "platform/Xml.h"
#include "popups/EditorAccess.h"
#include "popups/export/exportjpeg/ExportJPEGContainer.h"
#include "popups/export/exportjpeg/ExportJPEGOptions.h"
#include "popups/export/exportjpeg/ExportJPEGPagePreview.h"
#include "popups/export/exportjpeg/ExportJPEGPopup.h"
#include "popups/sessionPlanner/SessionStores.h"
#include "settings/ApplicationSettings.h"
#include "popups/export/StandInEditor.h"
#include "support/BuildFonts.h"
#include "support/TempHome.h"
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
using namespace popups::export_::exportjpeg;

// Drives a headless application through the JPEG export with simulated clicks and stepped frames,
// timing each stage from the click to the idle or drawn state. One Scene, built on the first
// scene() call, is shared by main and the benchmarks, so whatever one of them leaves open is there
// for the next. main takes its memory figures before a benchmark has run, then looks up each
// median by benchmark name to print the summary. The dialog benchmarks open and close a popup of
// their own, while the saves share one container that stays on the overlay.
struct Scene {
    testsupport::TempHome home;
    std::shared_ptr<platform::Application> app;
    std::shared_ptr<Main> main;
    std::shared_ptr<utils::StandardFileSystem> drills;
    std::shared_ptr<export_test::StandInEditor> editor;

    // The order matters: the stage exists before main joins it, and the folder exists before the
    // drill is written, since an output stream creates no directories. The same fixture text goes
    // to disk for the dialog and into the editor canvas for the baselines, so both work from one
    // drill.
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
        // The lambda captures this, so the Scene must keep its address for as long as the stores
        // may call it; the static in scene() sees to that.
        popups::sessionPlanner::SessionStores::set({[this] { return drills; }, nullptr});
        editor::pitch::PitchArea::setObjectFactory(std::make_shared<editor::pitch::StandardPitchObjects>());
        const std::string text = readText(std::string(VELLORA_FIXTURES_DIR) + "/drl/full-b.drl");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a dialog reads it. Binary mode keeps the fixture's bytes unchanged.
        std::ofstream(library + "/Drills/Drill.drl", std::ios::binary) << text;
        const auto drill = drill::DrillData::loadXml(platform::parseXml(text), "Open drill");
        editor = std::make_shared<export_test::StandInEditor>();
        editor->canvas->resize(789, 592);
        main->sceneLayer->addChild(editor->canvas);
        editor->canvas->setDrillDataX(*drill);
        popups::EditorAccess::registerEditor(editor);
        app->runFrames(3);
        app->renderFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->advance(33);
    }
    // The state is checked before each step, so a container already at ENDED costs no frame. The
    // cap of 30 frames, 30 * 33 = 990 of advance, keeps a build that never ends from hanging the
    // run.
    void build(const std::shared_ptr<ExportJPEGContainer>& c) {
        for (int i = 0; i < 30 && c->initStep() != ExportJPEGContainer::InitStep::ENDED; ++i) frames(1);
    }
    // x and y are in the object's own coordinates and are converted because input takes global
    // ones. Running until idle puts the work the click sets off inside the call, which saveAt
    // relies on for its timing.
    void click(const platform::DisplayObject& o, double x, double y) {
        const auto p = o.localToGlobal({x, y});
        app->input().click(p.x, p.y);
        app->runUntilIdle();
    }
    // Closes until no popup is current, so stacked popups go too, then gives two frames to
    // anything that closing leaves for later.
    void closeAll() {
        auto* popups = managers::PopupManager::get_instance();
        while (popups->currentPopup()) popups->closePopup();
        frames(2);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// Opened and built, its first full frame drawn.
double openToFirstFrame() {
    // Fetched before the clock starts, so a first call that builds the Scene does not count as
    // opening time.
    auto& s = scene();
    const auto start = Clock::now();
    auto popup = ExportJPEGPopup::create(std::string("Drill.drl"));
    managers::PopupManager::get_instance()->showPopup(popup);
    s.build(popup->container());
    benchmark::DoNotOptimize(s.app->renderFrame());
    return msSince(start);
}

void BM_OpenToFirstFullFrame(benchmark::State& state) {
    for (auto _ : state) {
        // The library takes seconds: 900 ms is passed as 0.9. The popup is still open at this
        // point and must be closed before the next repetition opens another.
        state.SetIterationTime(openToFirstFrame() / 1000);
        state.PauseTiming();
        scene().closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstFullFrame)->UseManualTime()->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The function runs once per repetition, so five dialogs are opened and each takes five releases.
// Opening, the switch to cropping and the first cropping frame all come before the loop and stay
// out of the figure.
void BM_ReleaseToRedrawnFrame(benchmark::State& state) {
    auto& s = scene();
    auto popup = ExportJPEGPopup::create(std::string("Drill.drl"));
    managers::PopupManager::get_instance()->showPopup(popup);
    s.build(popup->container());
    s.click(*popup->container()->options()->croppingButton, 5, 20);
    s.app->renderFrame();
    // The selection area is located after the cropping click and frame, and the point is reused
    // for each release. Press and release share it, so the gesture has no drag distance.
    const auto p = popup->container()->preview()->selectionArea()->localToGlobal({200, 150});
    for (auto _ : state) {
        const auto start = Clock::now();
        s.app->input().mouseDown(p.x, p.y);
        s.app->input().mouseUp(p.x, p.y);
        s.app->runUntilIdle();
        benchmark::DoNotOptimize(s.app->renderFrame());
        state.SetIterationTime(msSince(start) / 1000);
    }
    s.closeAll();
}
BENCHMARK(BM_ReleaseToRedrawnFrame)->UseManualTime()->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The export's content on its own, so that one build serves every save.
std::shared_ptr<ExportJPEGContainer>& content() {
    // Built once, on the first call, and kept until the program ends. It joins the overlay before
    // the build so that frames and clicks can reach it. It is never handed to the popup manager,
    // so closeAll does not close it.
    static std::shared_ptr<ExportJPEGContainer> c = [] {
        auto& s = scene();
        auto made = ExportJPEGContainer::create("Drill.drl", 800, 405);
        made->setup();
        s.main->get_overlay()->addChild(made);
        s.build(made);
        return made;
    }();
    return c;
}

double saveAt(int resolution) {
    auto& s = scene();
    // The first call to content() builds the whole container here, ahead of the clock.
    const auto& o = *content()->options();
    // 0 is High, 1 is Medium and any other value is Low, the same order as in the baseline and in
    // main's names array.
    const auto& button = resolution == 0 ? o.highRes : resolution == 1 ? o.mediumRes : o.lowRes;
    s.click(*button, 5, 20);
    // Reset ahead of each save, so that the repetitions start from the same scripted dialog state.
    platform::ScriptedDialogs::reset();
    const auto start = Clock::now();
    s.click(*o.saveButton, 10, 10);
    return msSince(start);
}

template <int Resolution> void BM_Save(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(saveAt(Resolution) / 1000);
}
BENCHMARK_TEMPLATE(BM_Save, 0)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Save, 1)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Save, 2)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The editor canvas rendered at twice the output size, halved and encoded: the save without its read, copy and
// caption.
template <int Resolution> void Baseline_RenderAndEncode(benchmark::State& state) {
    // Uses the same index as saveAt, so BM_Save<1> and Baseline_RenderAndEncode<1> both stand for
    // Medium and main can divide one by the other.
    const auto size = Resolution == 0 ? ExportJPEGOptions::HIGH
                      : Resolution == 1 ? ExportJPEGOptions::MEDIUM
                                        : ExportJPEGOptions::LOW;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Twice the width and height means four times the pixels; the 0.5 scale below brings the
        // picture back to exactly the output size.
        auto big = scene().editor->canvas->renderToBitmapData(2 * size.width, 2 * size.height);
        platform::BitmapData out(size.width, size.height, false);
        platform::Matrix half;
        half.scale(0.5, 0.5);
        out.draw(*big, half, nullptr, "normal", nullptr, true, "high");
        benchmark::DoNotOptimize(out.encode(out.rect(), platform::JpegOptions{100}));
        // Disposed before the time is taken, so releasing the large bitmap counts towards the
        // baseline.
        big->dispose();
        state.SetIterationTime(msSince(start) / 1000);
    }
}
BENCHMARK_TEMPLATE(Baseline_RenderAndEncode, 0)->UseManualTime()->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Baseline_RenderAndEncode, 1)->UseManualTime()->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Baseline_RenderAndEncode, 2)->UseManualTime()->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Builds the Scene before the first memory reading, so the application, drill and editor are
    // part of the idle figure.
    auto& s = scene();
    // Memory first, on a fresh process: the idle figure, the peak of a High save from the dialog, and the figure
    // after the dialog has closed.
    const double before = memoryMB("VmRSS:");
    // Writing 5 here makes Linux reset the peak resident size to the current one. Without it,
    // VmHWM could report a peak reached while the Scene was being set up.
    std::ofstream("/proc/self/clear_refs") << "5";
    auto popup = ExportJPEGPopup::create(std::string("Drill.drl"));
    managers::PopupManager::get_instance()->showPopup(popup);
    s.build(popup->container());
    platform::ScriptedDialogs::reset();
    s.click(*popup->container()->options()->saveButton, 10, 10); // High is the default
    // Drops main's own reference before the frames run, so that it does not keep the popup in
    // memory when the closing figure is read.
    popup.reset();
    s.frames(3);
    const double peak = memoryMB("VmHWM:");
    const double after = memoryMB("VmRSS:");

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto median = [&](const std::string& name) { return reporter.medians[name]; };
    std::printf("open to first full frame: %.0f ms (target <= 1200)\n", median("BM_OpenToFirstFullFrame"));
    std::printf("release during cropping to redrawn frame: %.1f ms (target <= 60)\n", median("BM_ReleaseToRedrawnFrame"));
    const char* names[] = {"High", "Medium", "Low"};
    for (int r = 0; r < 3; ++r) {
        // Rebuilds the name the template registration produces, such as BM_Save<0>; renaming a
        // benchmark means changing the string here as well.
        const double save = median("BM_Save<" + std::to_string(r) + ">");
        const double base = median("Baseline_RenderAndEncode<" + std::to_string(r) + ">");
        // A save of 1500 ms over a baseline of 1000 ms prints a ratio of 1.50. A baseline of 0
        // prints 0.00 instead of dividing by it.
        std::printf("save at %s: %.0f ms (baseline render + encode %.0f ms, ratio %.2f)%s\n", names[r], save, base,
                    base > 0 ? save / base : 0.0, r == 0 ? " (target <= 2000)" : "");
    }
    std::printf("peak resident memory of a High save with the editor open: %.0f MB (target <= 500)\n", peak);
    std::printf("resident memory before opening %.0f MB, after closing %.0f MB: %+.0f MB (target within 50)\n", before,
                after, after - before);
    benchmark::Shutdown();
    return 0;
}
