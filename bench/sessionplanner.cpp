// The session planner over a library of 500 drills (half of them in ten folders) and 20 sessions with the real
// stores: from SessionPlanner::create to its ready call, frames of 16 ms on the fake clock (target 1 s); and one
// preview refresh of a 12-drill session in layout 2 after a form change, as the quiet period's tick runs it (the
// column rebuilt, its echo and the next frame drawn; target 80 ms), beside an unchanged frame as the baseline.
#include "Main.h"
#include "common/ui/Shell.h"
#include "editor/pitch/PitchArea.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/Trace.h"
#include "popups/sessionPlanner/CreateSession.h"
#include "popups/sessionPlanner/CreateSessionLeft.h"
#include "popups/sessionPlanner/CreateSessionRight.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/SessionPlanner.h"
#include "popups/sessionPlanner/SessionStores.h"
#include "settings/ApplicationSettings.h"
#include "drill/DrillData.h"
#include "journal/CloudStoreJournal.h"
#include "documentstore/StandardFileSystem.h"

#include "MainScene.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace ss = popups::sessionPlanner;
using Clock = std::chrono::steady_clock;
// Writes a library of drills and sessions to disk, opens real stores on it and measures the
// planner against them. One static library object owns the stores and opens or closes planners by
// stepping the app's clock until they are ready. Opening is timed on planners that are closed
// again, while the refresh and unchanged-frame benchmarks share a single planner that stays open
// with its drills loaded. Both therefore depend on the setup in refresh(), which runs on its first
// use.
constexpr int kDrills = 500, kSessions = 20, kSessionDrills = 12;

// Reads the bytes unchanged, without line-end translation. A file that cannot be opened gives an
// empty string, not an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The parent folders come first because ofstream does not create them. The stream is a temporary,
// so the file is flushed and closed when the statement ends.
void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Members initialise in the order declared, so the main scene exists before the library path is
// read. The store providers capture this object's address, so it must stay in place while they are
// set; the static in lib() sees to that.
struct Library {
    bench::MainScene& scene = bench::mainScene("sessionplanner");
    std::string library = settings::ApplicationSettings::get_LIBRARY_PATH();
    std::shared_ptr<utils::StandardFileSystem> drills, sessions;

    Library() {
        platform::setTraceSink([](const std::string&) {});
        // Empty functions take the place of the waiting mask, so code that asks for it can still
        // call it and nothing is shown.
        common::ui::Shell::showAsyncMask = [](bool, const std::optional<std::string>&) {};
        common::ui::Shell::hideAsyncMask = [] {};
        const std::string drill = readText(std::string(VELLORA_SOURCE_DIR) + "/tests/fixtures/drl/full-b.drl");
        for (int i = 0; i < kDrills; ++i) {
            // Even numbers stay at the top level, 250 of them; odd ones go by their last digit
            // into Folder 1, 3, 5, 7 or 9, 50 in each. drill7 lands in Folder 7, drill8 at the
            // top.
            const std::string folder = i % 2 ? "Folder " + std::to_string(i % 10) + "/" : "";
            writeText(library + "/Drills/" + folder + "drill" + std::to_string(i) + ".drl", drill);
        }
        std::string session = R"(<session name="S" layout="2" version="2">)";
        // Doubling i names even drills only, drill0 to drill22. Those lie at the top level, so
        // their paths need no folder.
        for (int i = 0; i < kSessionDrills; ++i) session += "<drill path=\"drill" + std::to_string(2 * i) + ".drl\"/>";
        session += "</session>";
        for (int i = 0; i < kSessions; ++i) writeText(library + "/Sessions/s" + std::to_string(i) + ".ses", session);
        std::filesystem::create_directories(library + "/Cache");
        // Installed before the two stores are constructed, so they are created with the journal
        // already in place.
        utils::CloudStoreJournal::install();
        drills = std::make_shared<utils::StandardFileSystem>(library + "/Drills", "Drills", ".drl", false, true);
        sessions = std::make_shared<utils::StandardFileSystem>(library + "/Sessions", "Sessions", ".ses", false, true);
        // The providers read the members at each call, so they hand out whatever store this object
        // holds at that moment.
        ss::SessionStores::set({[this] { return drills; }, [this] { return sessions; }});
        drill::DrillData::setCacheFolder(library + "/Cache");
        editor::pitch::PitchArea::setObjectFactory(std::make_shared<editor::pitch::StandardPitchObjects>());
    }
    // A shown planner once it called ready; the wall time from create to ready in ms.
    std::shared_ptr<ss::SessionPlanner> open(double* ms = nullptr) {
        bool ready = false;
        const auto t0 = Clock::now();
        auto planner = ss::SessionPlanner::create({drills, sessions}, [&] { ready = true; }, nullptr);
        managers::PopupManager::get_instance()->showPopup(planner);
        // Gives up after 2000 steps of 16 ms, that is 32 s on the app's clock, so a planner that
        // never becomes ready cannot hang the run.
        for (int i = 0; i < 2000 && !ready; ++i) scene.app->advance(16);
        // Written even if the planner never got ready; the caller has to look at the returned
        // pointer, which is null in that case.
        if (ms) *ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        return ready ? planner : nullptr;
    }
    void close(const std::shared_ptr<ss::SessionPlanner>& planner) {
        managers::PopupManager::get_instance()->closePopup(planner);
        // Steps 160 ms further on the app's clock, so work that follows the closing can run before
        // the next planner opens.
        for (int i = 0; i < 10; ++i) scene.app->advance(16);
    }
};

Library& lib() {
    static Library made;
    return made;
}

void BM_CreateToReady(benchmark::State& state) {
    for (auto _ : state) {
        double ms = 0;
        const auto planner = lib().open(&ms);
        if (!planner) state.SkipWithError("planner never ready");
        state.SetIterationTime(ms / 1000.0);
        // Closing comes after the time has been reported and so is not part of it. Without a
        // planner there is nothing to close.
        if (planner) lib().close(planner);
    }
}
BENCHMARK(BM_CreateToReady)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Keeps the planner alive for the rest of the program, together with the model its view works on;
// the two belong together, as the model is taken from that view.
struct Refresh {
    std::shared_ptr<ss::SessionPlanner> planner;
    std::shared_ptr<ss::SessionModel> model;
};

Refresh& refresh() {
    static Refresh made = [] {
        Refresh r;
        r.planner = lib().open();
        auto& view = *r.planner->createSession;
        r.model = view._sessionModel;
        std::vector<std::string> paths;
        for (int i = 0; i < kSessionDrills; ++i) paths.push_back("drill" + std::to_string(2 * i) + ".drl");
        // Ticks the same twelve top-level drills that the written sessions list, then has the left
        // side carry the ticked drills into the model.
        view.createSessionLeft->leftForm->check->setCheckedItems(paths);
        view.createSessionLeft->saveToModelFromDrills(r.model);
        r.model->layout = "2";
        // Waits for the drills to load, at most 3000 steps or 48 s on the app's clock, so that
        // loading is not measured as part of a refresh. The limit passes without an error here;
        // main prints whether all were loaded.
        for (int i = 0; i < 3000 && !r.model->allDrillVOLoaded(); ++i) lib().scene.app->advance(16);
        view.createSessionRight->updateFromModel(r.model);
        // Another 320 ms on the app's clock lets work started by this first update run before
        // anything is timed.
        for (int i = 0; i < 20; ++i) lib().scene.app->advance(16);
        return r;
    }();
    return made;
}

void BM_PreviewRefresh(benchmark::State& state) {
    auto& r = refresh();
    auto& view = *r.planner->createSession;
    for (auto _ : state) {
        // Copying the form into the model happens before the clock starts, so the figure covers
        // the right side's update and the frame alone.
        view.createSessionLeft->saveToModelFromUI(r.model);
        const auto t0 = Clock::now();
        view.createSessionRight->updateFromModel(r.model); // the tick's refresh, echoed by the column
        lib().scene.app->renderFrame();
        // A plain duration<double> already counts seconds, so no division is needed, unlike the
        // milliseconds that open() reports.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_PreviewRefresh)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
    // Makes sure the filled planner is on screen, so the baseline frame draws the same content as
    // the refresh.
    refresh();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        lib().scene.app->renderFrame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_UnchangedFrame)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Writes the files and sets up the stores before the library starts measuring.
    lib();
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ready = reporter.medians["BM_CreateToReady"];
    const double preview = reporter.medians["BM_PreviewRefresh"];
    const double frame = reporter.medians["BM_UnchangedFrame"];
    std::printf("planner create to ready, %d drills and %d sessions: median %.0f ms (target <= 1000)\n", kDrills,
                kSessions, ready);
    std::printf("preview refresh of a %d-drill session in layout 2 after a form change: median %.1f ms (target <= 80)\n",
                kSessionDrills, preview);
    // After the benchmarks this returns the existing planner; if a filter left out those that use
    // it, it is built here.
    std::printf("the refreshed session: %zu drills, every picture ready: %s\n", refresh().model->drillVOModels.size(),
                refresh().model->allDrillVOLoaded() ? "yes" : "no");
    std::printf("baseline: unchanged frame median %.1f ms; refresh / frame = %.1f\n", frame,
                frame > 0 ? preview / frame : 0.0);
    return 0;
}
