// What a move costs on the real journal: a drill the cloud knows, moved into another folder and back through the
// store (its journal note before the disk step, its rows and the note's removal in one commit), beside the same two
// renames on disk followed by the rows written one statement group at a time, as a move wrote them before it was
// noted, and beside one flush to the same disk; and the engine's carrying out of the other device's move of a drill. Prints microseconds per move (median of nine).
#include "journal/CloudDatabase.h"
#include "journal/CloudStoreJournal.h"
#include "documentstore/StandardFileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using utils::CloudDatabase;
using utils::FileSystemCloudAction;

namespace {

struct Library {
    std::string home, base;
    std::shared_ptr<CloudDatabase> journal;
    std::unique_ptr<utils::StandardFileSystem> store;

    Library() {
        home = (fs::temp_directory_path() / "vellora-bench-XXXXXX").string();
        if (!mkdtemp(home.data())) std::abort();
        setenv("HOME", home.c_str(), 1);
        unsetenv("USERPROFILE");
        base = home + "/Documents/Vellora/Drills";
        for (const char* f : {"A", "B"}) fs::create_directories(base + "/" + f);
        for (const char* d : {"A/Moved.drl", "A/Bare.drl"}) std::ofstream(base + "/" + d) << "<dril fieldZoom=\"1\"/>";
        utils::CloudStoreJournal::install();
        journal = CloudDatabase::getInstance("Drills");
        using A = FileSystemCloudAction;
        journal->addCloudAction2("A/Moved.drl", false, A::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, std::nullopt,
                                 1700000000, 41);
        journal->addCloudAction2("A/Bare.drl", false, A::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, std::nullopt,
                                 1700000000, 42);
        store = std::make_unique<utils::StandardFileSystem>(base, "Drills", ".drl");
    }
    ~Library() {
        store.reset();
        journal->close();
        utils::StoreJournal::setProvider({});
        fs::remove_all(home);
    }
};

Library& library() {
    static Library lib;
    return lib;
}

void Store_MoveThereAndBack(benchmark::State& state) {
    auto& lib = library();
    for (auto _ : state)
        if (!lib.store->moveItem("A/Moved.drl", "B") || !lib.store->moveItem("B/Moved.drl", "A"))
            state.SkipWithError("move failed");
}

// The engine carrying out the other device's move of a drill into another folder and back: its note before the
// disk step, the rename with both folders flushed, the rows and the note's removal in one commit.
void Store_CloudMoveThereAndBack(benchmark::State& state) {
    auto& lib = library();
    for (auto _ : state)
        if (!lib.store->cloudLocalRenameAndMoveItem("A/Bare.drl", "B/Bare.drl", false, 42, 1700000000, false) ||
            !lib.store->cloudLocalRenameAndMoveItem("B/Bare.drl", "A/Bare.drl", false, 42, 1700000000, false))
            state.SkipWithError("move failed");
}

// The disk renames and the rows as a move wrote them without its note: each journal operation its own commit.
void oldMove(Library& lib, const std::string& from, const std::string& to) {
    lib.journal->batchLock();
    const auto rows = lib.journal->getCloudActions2(from, true);
    fs::rename(lib.base + "/" + from, lib.base + "/" + to);
    const auto& row = rows.back();
    lib.journal->addCloudAction2(to, false, row.action, from, row.timestamp.value_or(0), row.cloudId, true);
    lib.journal->removeCloudAction2(from, false, true);
    lib.journal->setCloudActionMovedFromOrigin2(to, from, row.filePathMovedFromOrigin.value_or(from), true);
    lib.journal->batchUnlock();
}

void Baseline_RenameAndRowsOneByOne(benchmark::State& state) {
    auto& lib = library();
    for (auto _ : state) {
        oldMove(lib, "A/Bare.drl", "B/Bare.drl");
        oldMove(lib, "B/Bare.drl", "A/Bare.drl");
    }
}

// What one flush to the disk costs there: a small block appended to a file, as a commit appends to the journal's
// log, and its fdatasync; the price of a note that must reach the disk before the rename.
void Reference_OneFlush(benchmark::State& state) {
    auto& lib = library();
    const std::string path = lib.base + "/flush.bin";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return state.SkipWithError("open failed");
    const std::string bytes(4096, 'n');
    for (auto _ : state)
        if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || ::fdatasync(fd) != 0)
            state.SkipWithError("write failed");
    ::close(fd);
    fs::remove(path);
}

} // namespace

BENCHMARK(Reference_OneFlush)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(Baseline_RenameAndRowsOneByOne)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(Store_MoveThereAndBack)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(Store_CloudMoveThereAndBack)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
