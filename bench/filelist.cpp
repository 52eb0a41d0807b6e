// File list figures on a generated library, each median printed beside its target.
// Model (10,000 drills in 500 folders, all listed and expanded): "sortReload" re-sorts the whole tree (target
// 15 ms); "journal change" is a new drill announced in an open folder of 1,000 drills until the tree says "update"
// (target 30 ms); "search" runs the store's name search to its end (target 500 ms) while "poll" is the main
// thread's cost of one frame's look at it (target 1 ms).
// Views: "grid first frame" rebuilds a grid of 1,000 drills and draws the first frame with the visible tiles laid
// out (target 60 ms); "grid fill frame" is one frame while the queue lays out six more tiles (target 33 ms, the
// worst printed too); "tree rebuild" rebuilds a tree of 5,000 rows (target 40 ms). Its baseline, "bare rows",
// stacks as many plain sprites, each holding one row-wide picture, into a scroll container: the display list's own
// floor for that many rows.
#include "MedianReporter.h"
#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/fileList/FileList.h"
#include "common/ui/components/fileList/FileListDataSource.h"
#include "common/keyboard/XKeyboardManager.h"
#include "constants/ManifestResources.h"
#include "qv/signals/XSignalManager.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Sprite.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudDatabaseEvent.h"
#include "documentstore/StandardFileSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fl = common::ui::components::fileList;
using Clock = std::chrono::steady_clock;

namespace {

const char* kDrill = "<dril><thumbnail/></dril>";

struct Library {
    std::string home;
    std::shared_ptr<platform::Application> app;
    qv::signals::XSignalManager signals;
    std::unique_ptr<common::keyboard::XKeyboardManager> hub;
    std::shared_ptr<utils::StandardFileSystem> store;
    std::string base;

    Library() {
        home = (std::filesystem::temp_directory_path() / "vellora-bench-XXXXXX").string();
        if (!mkdtemp(home.data())) std::abort();
        setenv("HOME", home.c_str(), 1);
        unsetenv("USERPROFILE");
        app = platform::Application::create({.width = 1080, .height = 670, .backend = platform::BackendKind::Headless});
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        hub = std::make_unique<common::keyboard::XKeyboardManager>(signals);
        hub->setup(app->stage());
        platform::Assets::setRoot(VELLORA_BUILD_DIR);
        base = home + "/Documents/Vellora/Drills";
        for (int f = 0; f < 500; ++f) write("Folder " + std::to_string(f), 20);
        write("Big", 1000);
        write("Tree", 0);
        for (int f = 0; f < 100; ++f) write("Tree/Part " + std::to_string(f), 49);
        store = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", false, true);
    }
    ~Library() { std::filesystem::remove_all(home); }
    void write(const std::string& folder, int drills) const {
        std::filesystem::create_directories(base + "/" + folder);
        for (int d = 0; d < drills; ++d) std::ofstream(base + "/" + folder + "/drill " + std::to_string(d) + ".drl") << kDrill;
    }
    // A data source with the folders under `under` listed and expanded.
    std::shared_ptr<fl::FileListDataSource> source(const std::string& under = "") {
        auto s = fl::FileListDataSource::create(store, "");
        s->init({});
        const auto top = under.empty() ? s->rootItemData : s->getItemDataByItemPath(under);
        top->expanded = true;
        if (!top->get_children()) store->listFolder(top);
        // Listing re-sorts and replaces the list being walked: walk a held copy.
        const auto children = top->get_children();
        for (const auto& child : *children)
            if (child->folder) s->listCloudFolder(child);
        return s;
    }
};

Library& library() {
    static Library l;
    return l;
}

void BM_SortReload(benchmark::State& state) {
    auto s = library().source();
    for (auto _ : state) s->sortReload();
    s->dispose();
}

void BM_JournalChange(benchmark::State& state) {
    auto& lib = library();
    auto s = lib.source();
    s->listCloudFolder(s->getItemDataByItemPath("Big"));
    const auto journal = utils::CloudDatabase::getInstance("Drills");
    int updates = 0;
    static int n = 0;  // every run adds drills of its own
    s->addEventListener(fl::FileListDataSourceEvent::UPDATE, [&] { ++updates; });
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = "Big/new " + std::to_string(n++) + ".drl";
        std::ofstream(lib.base + "/" + path) << kDrill;
        const int before = updates;
        state.ResumeTiming();
        utils::CloudDatabaseEvent change(utils::CloudDatabaseEvent::CHANGE, path, -1);
        journal->dispatchEvent(change);
        if (updates == before) {
            state.SkipWithError("no update");
            break;
        }
    }
    s->dispose();
}

std::vector<double> polls;

void BM_Search(benchmark::State& state) {
    auto s = library().source();
    auto& store = *library().store;
    for (auto _ : state) {
        auto root = s->rootFolderItemData;
        store.search("drill 1", root, true);
        int seen = 0;
        while (store.isSearching()) {
            const auto began = Clock::now();
            const int found = store.getNewSearchItemsCount();
            if (found > seen) {
                seen = found;
                s->dispatchUpdate();
            }
            polls.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
        }
    }
    s->dispose();
}

std::vector<double> fillFrames;

void BM_GridFirstFrame(benchmark::State& state) {
    auto& lib = library();
    auto s = fl::FileListDataSource::create(lib.store, "Big");
    auto list = fl::FileList::create(860, 520, s, fl::FileListViewType::GRID);
    lib.app->stage().addChild(list);
    list->init(nullptr);
    for (auto _ : state) {
        list->reload();
        lib.app->renderFrame();
        state.PauseTiming();
        for (int i = 0; i < 20; ++i) {
            const auto began = Clock::now();
            lib.app->runFrames(1);
            lib.app->renderFrame();
            fillFrames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
        }
        state.ResumeTiming();
    }
    list->dispose();
    lib.app->stage().removeChild(list);
}

int treeRows = 5000;

void BM_TreeRebuild(benchmark::State& state) {
    auto& lib = library();
    auto s = fl::FileListDataSource::create(lib.store, "");
    auto list = fl::FileList::create(860, 520, s, fl::FileListViewType::LIST);
    lib.app->stage().addChild(list);
    list->init(nullptr);
    // Opened quietly: one rebuild per iteration below, none while setting up.
    const auto tree = s->getItemDataByItemPath("Tree");
    tree->expanded = true;
    lib.store->listFolder(tree);
    const auto parts = tree->get_children();
    for (const auto& part : *parts) {
        part->expanded = true;
        lib.store->listFolder(part);
    }
    for (auto _ : state) list->reload();
    treeRows = int(list->items()->size());
    state.counters["rows"] = double(treeRows);
    list->dispose();
    lib.app->stage().removeChild(list);
}

void Baseline_BareRows(benchmark::State& state) {
    auto& lib = library();
    auto container = common::ui::components::ScrollContainer::create(858, 518, 0xFFFFFF, 3);
    lib.app->stage().addChild(container);
    const auto picture = std::make_shared<platform::BitmapData>(860, 40, false, 0xFFFFFFFF);
    for (auto _ : state) {
        auto content = platform::Sprite::create();
        double y = 0;
        for (int i = 0; i < treeRows; ++i) {
            auto row = platform::Sprite::create();
            row->addChild(platform::Bitmap::create(picture));
            row->setY(y);
            y += row->height();
            content->addChild(row);
        }
        container->set_content(content);
    }
    container->set_content(nullptr);
    lib.app->stage().removeChild(container);
}

} // namespace

BENCHMARK(BM_SortReload)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_JournalChange)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GridFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TreeRebuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Baseline_BareRows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto median = [&](const char* name) { return reporter.medians[name]; };
    std::sort(fillFrames.begin(), fillFrames.end());
    const double fillMedian = fillFrames.empty() ? 0 : fillFrames[fillFrames.size() / 2];
    const double fillWorst = fillFrames.empty() ? 0 : fillFrames.back();
    std::fflush(stdout);
    std::printf("sortReload          %8.2f ms  (target 15 ms)\n", median("BM_SortReload"));
    std::printf("journal change      %8.2f ms  (target 30 ms)\n", median("BM_JournalChange"));
    std::printf("search              %8.2f ms  (target 500 ms)\n", median("BM_Search"));
    std::sort(polls.begin(), polls.end());
    std::printf("poll                %8.4f ms, worst %.3f ms of %zu  (target 1 ms)\n",
                polls.empty() ? 0 : polls[polls.size() / 2], polls.empty() ? 0 : polls.back(), polls.size());
    std::printf("grid first frame    %8.2f ms  (target 60 ms)\n", median("BM_GridFirstFrame"));
    std::printf("grid fill frame     %8.2f ms, worst %.2f ms  (target 33 ms)\n", fillMedian, fillWorst);
    std::printf("tree rebuild        %8.2f ms  (target 40 ms), %.1f x its baseline, bare rows %.2f ms\n",
                median("BM_TreeRebuild"), median("BM_TreeRebuild") / median("Baseline_BareRows"),
                median("Baseline_BareRows"));
    benchmark::Shutdown();
    return 0;
}
