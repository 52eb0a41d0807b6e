// The cloud listing cache on a cached tree of 10,000 items in 500 folders, its file's memory copy warm: the
// "median" rows of getCloudFolderById, create, moveRenameItem and resetFolder beside a plain read, and a read and
// write, of the same tree. Each operation should stay within 1.5 times its baseline (one read, at most one write).
#include "cloudclient/RemoteFileSystemCache.h"
#include "documents/SerFileExtended.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using utils::FileSystemItemData;
using utils::FileSystemItemDataType;
using utils::FileSystemItemList;
using utils::RemoteFileSystemCache;

constexpr int kFolders = 500;
constexpr int kDocuments = 19;  // plus the folder itself: 10,000 items

struct Tree {
    // The order matters: HOME has to point at the temporary folder before the cache is created,
    // because the cache's file is expected below it. The root's 500 folders are cached first, then
    // the documents of each, in 501 calls altogether.
    Tree() {
        home = (std::filesystem::temp_directory_path() / "vellora-bench-XXXXXX").string();
        // mkdtemp replaces the six X's inside the string's own buffer, and the length stays the
        // same. On failure the program stops here rather than go on with a home folder that was
        // not created.
        if (!mkdtemp(home.data())) std::abort();
        setenv("HOME", home.c_str(), 1);
        unsetenv("USERPROFILE");
        cache = std::make_unique<RemoteFileSystemCache>("Drills");
        root = RemoteFileSystemCache::createItem(FileSystemItemDataType::ROOT);
        root->cloudId = 1;
        auto folders = std::make_shared<FileSystemItemList>();
        for (int f = 0; f < kFolders; ++f) folders->push_back(folder(f));
        cache->cacheCloudFolderContent(root, folders);
        for (int f = 0; f < kFolders; ++f) cacheFolder(f);
        // "Drills" in this name is the name given to the cache above. The two plain benchmarks
        // open the file by this path, so they read the same tree as the cache.
        file = home + "/Documents/Vellora/FileSystem-Drills-Remote.ser";
    }
    // Runs at program exit, as the one Tree is a function static, and deletes the temporary home
    // with all it contains.
    ~Tree() { std::filesystem::remove_all(home); }

    static std::int64_t folderId(int f) { return 10 + f; }
    // Leaves 100 numbers per folder, so kDocuments must not go above 100 or ids of neighbouring
    // folders would collide. Folders take 10 to 509 and documents 100000 to 149918, clear of the
    // root's 1 and of the ids from 900000 used by create.
    static std::int64_t documentId(int f, int d) { return 100000 + f * 100 + d; }
    static utils::FileSystemItemDataPtr folder(int f) {
        auto item = FileSystemItemData::create(FileSystemItemDataType::CLOUD, "F" + std::to_string(f),
                                               "F" + std::to_string(f), true);
        item->cloudId = folderId(f);
        return item;
    }
    // Also called by resetFolder to put a folder's documents back. It passes a newly made folder
    // item with the same id and path, not the one listed under the root.
    void cacheFolder(int f) {
        auto documents = std::make_shared<FileSystemItemList>();
        for (int d = 0; d < kDocuments; ++d) {
            const std::string name = "Drill " + std::to_string(d);
            auto item = FileSystemItemData::create(FileSystemItemDataType::CLOUD, name,
                                                   "F" + std::to_string(f) + "/" + name + ".drl", false);
            item->cloudId = documentId(f, d);
            item->cloudTimestamp = 1700000000;
            documents->push_back(item);
        }
        cache->cacheCloudFolderContent(folder(f), documents);
    }

    std::string home;
    std::string file;
    std::unique_ptr<RemoteFileSystemCache> cache;
    utils::FileSystemItemDataPtr root;
};

// The first caller pays for building the tree. plainRead is registered first and calls this ahead
// of its loop, so in a full run the building is not timed.
Tree& tree() {
    static Tree instance;
    return instance;
}

void plainRead(benchmark::State& state) {
    auto root = RemoteFileSystemCache::createItem(FileSystemItemDataType::ROOT);
    utils::SerFileExtended file(tree().file, root);
    for (auto _ : state) file.read();
}

// Writes back what it has just read, which makes it the yardstick for operations that change the
// tree.
void plainReadAndWrite(benchmark::State& state) {
    auto root = RemoteFileSystemCache::createItem(FileSystemItemDataType::ROOT);
    utils::SerFileExtended file(tree().file, root);
    for (auto _ : state) {
        file.read();
        file.write();
    }
}

void getCloudFolderById(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tree().cache->getCloudFolderById(Tree::folderId(250)));
}

void create(benchmark::State& state) {
    std::int64_t id = 900000;
    // The comma raises id after the call has used it, so within one run both name and id are new
    // at every step. The count starts from 900000 again whenever the function is entered.
    for (auto _ : state) tree().cache->create("F250/New " + std::to_string(id) + ".drl", id, 1700000000, false), ++id;
}

void moveRenameItem(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        // The document is found by its id, 100000 + 250 * 100 + 3 = 125003, so its current name
        // does not matter. The name alternates, "Odd.drl" first and then "Even.drl", so that
        // successive calls have a real change to make.
        tree().cache->moveRenameItem(Tree::documentId(250, 3), -1, std::string(n++ % 2 ? "Even.drl" : "Odd.drl"));
    }
}

void resetFolder(benchmark::State& state) {
    for (auto _ : state) {
        // Works on F251, while create and moveRenameItem use F250, so their changes do not mix.
        // The 19 documents are put back with the clock paused, which gives the next reset a full
        // folder to empty.
        tree().cache->resetFolder("F251");
        state.PauseTiming();
        tree().cacheFolder(251);
        state.ResumeTiming();
    }
}

} // namespace

// The baselines are registered ahead of the operations, so they measure the tree before create
// adds documents to it.
BENCHMARK(plainRead)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(plainReadAndWrite)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(getCloudFolderById)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(create)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(moveRenameItem)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(resetFolder)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
