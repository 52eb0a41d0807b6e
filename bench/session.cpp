// A 12-drill session read into a fresh model until every drill has its pitch picture, on a headless stage with the
// real stores in a temporary library:
//   with the twelve previews in Cache (read and decode them) and without (draw the twelve pitches and write them);
//   each prints the time from deserialize to allDrillVOLoaded (targets 400 ms and 3 s) and the longest main-thread
//   step meanwhile (target 40 ms). Beside them, the baseline: the twelve previews read and decoded in a plain loop.
//   The last lines give the peak resident memory of a load with the twelve previews (target 120 MB) and of one
//   without, above the idle stage, then of one without above an idle editor canvas (target 120 MB).
#include "drill/DrillData.h"
#include "editor/pitch/PitchArea.h"
#include "editor/pitch/PitchAreaFieldCache.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Trace.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/DrillVOModel.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/SessionStores.h"
#include "settings/ApplicationSettings.h"
#include "support/BuildFonts.h"
#include "support/TempHome.h"
#include "journal/CloudStoreJournal.h"
#include "documentstore/StandardFileSystem.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace ss = popups::sessionPlanner;
using Clock = std::chrono::steady_clock;
constexpr int kDrills = 12;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Resident or peak resident memory in MB ("VmRSS:" / "VmHWM:").
double memoryMB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024.0;
    return 0;
}

struct Library {
    testsupport::TempHome home;
    std::shared_ptr<platform::Application> app;
    std::string library = settings::ApplicationSettings::get_LIBRARY_PATH();
    std::shared_ptr<utils::StandardFileSystem> drills, sessions;
    std::shared_ptr<ss::DrillPitchImageCache> cache;
    std::string text;
    double idleMB = 0;

    Library() {
        testsupport::useBuildFonts();
        platform::setTraceSink([](const std::string&) {});
        for (const char* library : {"assets", "items", "tools", "players", "field"})
            platform::Assets::registerLibrary(library,
                                              (std::filesystem::path(VELLORA_BUILD_DIR) / "lib" / library).string());
        app = platform::Application::create({.width = 1080, .height = 670, .backend = platform::BackendKind::Headless});
        for (const char* folder : {"/Drills", "/Sessions", "/Cache"}) std::filesystem::create_directories(library + folder);
        utils::CloudStoreJournal::install();
        drills = std::make_shared<utils::StandardFileSystem>(library + "/Drills", "Drills", ".drl", false, true);
        sessions = std::make_shared<utils::StandardFileSystem>(library + "/Sessions", "Sessions", ".ses", false, true);
        ss::SessionStores::set({[this] { return drills; }, [this] { return sessions; }});
        drill::DrillData::setCacheFolder(library + "/Cache");
        editor::pitch::PitchArea::setObjectFactory(std::make_shared<editor::pitch::StandardPitchObjects>());
        cache = ss::DrillPitchImageCache::create();
        const std::string drill = readText(std::string(VELLORA_FIXTURES_DIR) + "/drl/full-b.drl");
        text = R"(<session name="Bench" layout="2" version="2">)";
        for (int i = 0; i < kDrills; ++i) {
            const std::string name = "Week " + std::to_string(i % 3) + "/Drill " + std::to_string(i) + ".drl";
            std::filesystem::create_directories(std::filesystem::path(library + "/Drills/" + name).parent_path());
            std::ofstream(library + "/Drills/" + name, std::ios::binary) << drill;
            text += "<drill path=\"" + name + "\"/>";
        }
        text += R"(<notes><training date="1/Jan/2025"/></notes></session>)";
        app->runFrames(3);
        idleMB = memoryMB("VmRSS:");
    }

    std::vector<std::string> previews() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(library + "/Cache"))
            if (entry.path().extension() == ".png") files.push_back(entry.path().string());
        return files;
    }
    void dropPreviews() const {
        for (const auto& file : previews()) std::filesystem::remove(file);
    }
    // Reads the session and runs frames until every drill has its picture and every drawn preview is written:
    // (total ms, longest main-thread step ms).
    std::pair<double, double> load() {
        cache->removeAll();
        app->runFrames(1);
        const auto model = ss::SessionModel::create();
        const auto start = Clock::now();
        model->deserialize(text);
        double longest = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // A drawn drill's load calls back once its preview is written.
        while (!model->allDrillVOLoaded() || !model->loadsReported()) {
            const auto before = Clock::now();
            app->runFrames(1);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            if (Clock::now() - start > std::chrono::seconds(60)) {
                std::fprintf(stderr, "the session did not load within 60 s\n");
                std::exit(1);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), longest};
    }
};

Library& lib() {
    static Library made;
    return made;
}

void report(benchmark::State& state, const std::pair<double, double>& figures, double& longest) {
    state.SetIterationTime(figures.first / 1000.0);
    longest = std::max(longest, figures.second);
}

void Session_LoadWithPreviews(benchmark::State& state) {
    auto& l = lib();
    l.load(); // writes the previews
    double longest = 0;
    for (auto _ : state) report(state, l.load(), longest);
    state.counters["longest_step_ms"] = longest;
}

void Session_LoadWithoutPreviews(benchmark::State& state) {
    auto& l = lib();
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.dropPreviews();
        state.ResumeTiming();
        report(state, l.load(), longest);
    }
    state.counters["longest_step_ms"] = longest;
}

void Baseline_DecodeTwelvePreviews(benchmark::State& state) {
    auto& l = lib();
    if (l.previews().size() < std::size_t(kDrills)) l.load();
    const auto files = l.previews();
    for (auto _ : state) {
        for (const auto& file : files) {
            const std::string bytes = readText(file);
            benchmark::DoNotOptimize(platform::decodeImage(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
        }
    }
}

} // namespace

BENCHMARK(Baseline_DecodeTwelvePreviews)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Session_LoadWithPreviews)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Session_LoadWithoutPreviews)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    auto& l = lib();
    // Peak memory of a load, the peak reset first: with the twelve previews in Cache (plain pictures written
    // beforehand, so nothing has been drawn in this process yet), then without.
    // The plain picture is freed before measuring: it is the bench's, not the load's.
    const auto png = [] {
        const platform::BitmapData blank(ss::DrillPitchImageCache::PICTURE_WIDTH,
                                         ss::DrillPitchImageCache::PICTURE_HEIGHT, false, 0xFF2E7D32);
        return blank.encode(blank.rect(), platform::PngOptions{.fastCompression = true});
    }();
    for (int i = 0; i < kDrills; ++i) {
        const std::string name = "Week " + std::to_string(i % 3) + "/Drill " + std::to_string(i) + ".drl";
        std::ofstream(ss::DrillVOModel::getFullPath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    std::ofstream("/proc/self/clear_refs") << "5";
    l.load();
    const double peakWith = memoryMB("VmHWM:") - l.idleMB;
    l.dropPreviews();
    std::ofstream("/proc/self/clear_refs") << "5";
    l.load();
    const double peakWithout = memoryMB("VmHWM:") - l.idleMB;
    // The same load above an idle editor: a canvas with its default settings shown on the stage, so that its field,
    // the backdrop and the drawing code are there before. The drills show another view of the field, composed
    // afresh: the fields of the loads before are dropped.
    l.cache->removeAll();
    editor::pitch::PitchAreaFieldCache::getInstance().clear();
    auto editorCanvas = editor::pitch::PitchArea::create();
    l.app->stage().addChild(editorCanvas);
    l.app->runFrames(3);
    malloc_trim(0);
    const double idleEditorMB = memoryMB("VmRSS:");
    l.dropPreviews();
    std::ofstream("/proc/self/clear_refs") << "5";
    l.load();
    const double peakAboveEditor = memoryMB("VmHWM:") - idleEditorMB;
    l.app->stage().removeChild(editorCanvas);
    editorCanvas->cleanup();
    editorCanvas.reset();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("peak resident memory of a load with the twelve previews: %.1f MB above the idle stage (target 120 MB)\n",
                peakWith);
    std::printf("peak resident memory of a load without previews: %.1f MB above the idle stage\n", peakWithout);
    std::printf("peak resident memory of a load without previews: %.1f MB above an idle editor canvas"
                " (target 120 MB)\n",
                peakAboveEditor);
    benchmark::Shutdown();
    return 0;
}
