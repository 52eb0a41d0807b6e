// File dialogs on a generated library of 2,000 drills in 100 folders: "open dialog" is the time from creating the
// Open dialog to its first full frame (the list built and drawn; target 250 ms); "search" is the time from a typed
// search text to the first frame that shows matches (target 100 ms).
#include "Main.h"
#include "MedianReporter.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "constants/ManifestResources.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Input.h"
#include "platform/TextField.h"
#include "popups/fileDialog/FileDialogViewOptions.h"
#include "popups/fileDialog/OpenDialog.h"
#include "store/Store.h"
#include "documentstore/StandardFileSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fd = popups::fileDialog;
using Clock = std::chrono::steady_clock;

namespace {

// Fixture shared by both benchmarks: a throwaway home directory, a headless application running
// the real Main, and the generated drill library that each dialog lists.
struct Scene {
    std::string home;
    std::shared_ptr<platform::Application> app;
    std::shared_ptr<Main> main;
    std::shared_ptr<utils::StandardFileSystem> store;

    Scene() {
        home = (std::filesystem::temp_directory_path() / "vellora-bench-filedialog-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so home holds the real directory name only after
        // this call; the HOME variable and the library path both depend on it.
        if (!mkdtemp(home.data())) std::abort();
        // Set before Main is created, so a lookup of HOME during its start-up finds the temporary
        // directory and not the user's own.
        setenv("HOME", home.c_str(), 1);
        unsetenv("USERPROFILE");
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        app = platform::Application::create({.width = 1080, .height = 670, .backend = platform::BackendKind::Headless});
        main = Main::create();
        app->stage().addChild(main);
        app->runUntilIdle();
        platform::Assets::setRoot(VELLORA_BUILD_DIR);
        const std::string base = home + "/Documents/Vellora/Drills";
        for (int f = 0; f < 100; ++f) {
            const std::string folder = base + "/Folder " + std::to_string(f);
            std::filesystem::create_directories(folder);
            // Numbers run on across folders, so each file name is unique: folder 3 holds drill 60
            // to drill 79, and the last file is drill 1999.
            for (int d = 0; d < 20; ++d)
                std::ofstream(folder + "/drill " + std::to_string(f * 20 + d) + ".drl") << "<dril><thumbnail/></dril>";
        }
        store = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", false, true);
        store::Store::get_instance()->put("filelist.defaultViewType", "list");
        app->renderFrame();
    }
    ~Scene() { std::filesystem::remove_all(home); }
};

Scene& scene() {
    static Scene s;
    return s;
}

// Closes popups until none is current, then runs five frames so that the next iteration starts
// from a settled stage.
void closeAll() {
    auto* popups = managers::PopupManager::get_instance();
    while (popups->currentPopup()) popups->closePopup();
    scene().app->runFrames(5);
}

// Shown and its list built; false when the list never came.
std::shared_ptr<fd::OpenDialog> openAndDraw() {
    auto& s = scene();
    bool ready = false;
    auto dialog = fd::OpenDialog::create(s.store, [](const auto&, const auto&) { return false; }, [&] { ready = true; });
    managers::PopupManager::get_instance()->showPopup(dialog);
    // Steps one frame at a time until the ready callback fires, giving up after 200 frames; the
    // render that follows draws the finished list and belongs to the measured time.
    for (int i = 0; i < 200 && !ready; ++i) s.app->runFrames(1);
    benchmark::DoNotOptimize(s.app->renderFrame());
    return ready ? dialog : nullptr;
}

void BM_OpenDialog(benchmark::State& state) {
    for (auto _ : state) {
        if (!openAndDraw()) state.SkipWithError("the list was not ready");
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
}

// Looks at the list's current items and skips folders, so only a drill whose file name contains
// the text counts as a match.
bool showsMatch(const fd::OpenDialog& dialog, const std::string& text) {
    for (const auto& view : *dialog.fileList()->items())
        if (!view->itemData->folder && view->itemData->fileName.find(text) != std::string::npos) return true;
    return false;
}

void BM_Search(benchmark::State& state) {
    auto& s = scene();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dialog = openAndDraw();
        auto& box = *dialog->viewOptions()->searchTextInput();
        // A point just inside the field, converted to stage coordinates because the simulated
        // click takes those; the click and one frame come before typing so that the field can
        // receive the text.
        const auto at = box.textField()->localToGlobal({5, 5});
        s.app->input().click(at.x, at.y);
        s.app->runFrames(1);
        // Gives drill 1000 to drill 1899, a new text for each iteration of a run. With four digits
        // and no higher number than 1999, each text fits exactly one file; "drill 1" would fit
        // many.
        const std::string text = "drill " + std::to_string(1000 + (n++ % 900));
        state.ResumeTiming();
        s.app->input().typeText(text);
        bool found = false;
        // Tests before running each frame, so the loop stops at the first frame that leaves a
        // match in the list.
        for (int i = 0; i < 2000 && !(found = showsMatch(*dialog, text)); ++i) s.app->runFrames(1);
        benchmark::DoNotOptimize(s.app->renderFrame());
        if (!found) state.SkipWithError("no match shown");
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
}

} // namespace

// Each repetition averages three openings, and the median is taken over the five averages.
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    std::printf("open dialog first frame %8.2f ms  (target 250 ms)\n", reporter.medians["BM_OpenDialog"]);
    std::printf("search to first match   %8.2f ms  (target 100 ms)\n", reporter.medians["BM_Search"]);
    benchmark::Shutdown();
    return 0;
}
