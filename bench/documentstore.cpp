// The document store on a generated library: 10,000 drills in 500 folders (25 x 20), a journal row per drill, half
// with a cloud id. Each store figure has its baseline beside it:
//   scan (first run, unchanged with the cache in memory, unchanged from disk) vs a recursive walk with one stat per
//   entry; listFolder of every folder with cloud state vs that walk plus one prepared journal lookup per entry;
//   a search matching 1 % of the drills vs the walk; the median saveXML of a 30 KB drill vs a bare
//   write + fsync + rename + folder fsync.
#include "documentstore/FolderWatcher.h"
#include "documents/SerFile.h"
#include "documentstore/StandardFileSystem.h"
#include "journal/StoreJournal.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Journal rows in SQLite, read the way a journal reads them: one prepared statement per lookup.
class SqliteRows {
public:
    // The table has to exist before the SELECT is prepared, because SQLite resolves table and
    // column names at that point. lookup reads the result columns by position, so their order here
    // must match it.
    explicit SqliteRows(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS files(filepath TEXT PRIMARY KEY, folder INT, cloudid INT, action TEXT,"
                          " timestamp INT)", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "SELECT cloudid, timestamp, action FROM files WHERE filepath = ?", -1, &select_, nullptr);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    ~SqliteRows() {
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    void fill(const std::vector<std::string>& paths) {
        // One transaction around all rows; without it SQLite would commit each of the 10,000
        // inserts separately.
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO files VALUES(?, 0, ?, 'local_updated', 1700000000)", -1, &insert,
                           nullptr);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            sqlite3_bind_text(insert, 1, paths[i].c_str(), -1, SQLITE_TRANSIENT);
            // Odd positions get their index as cloud id and even ones NULL: drill 7 has id 7,
            // drill 8 has none.
            if (i % 2) sqlite3_bind_int64(insert, 2, std::int64_t(i));
            else sqlite3_bind_null(insert, 2);
            sqlite3_step(insert);
            // A reset keeps the old bindings, which does no harm here because both parameters are
            // bound again in each round.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Returns nothing for a path without a row, as for the folders, since fill is given drills
    // only. The lock covers the whole bind, step and reset sequence, because all callers share the
    // one statement and its bindings.
    std::optional<utils::StoreJournal::Row> lookup(const std::string& path) {
        std::lock_guard lock(mutex_);
        sqlite3_bind_text(select_, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<utils::StoreJournal::Row> row;
        if (sqlite3_step(select_) == SQLITE_ROW) {
            row = utils::StoreJournal::Row{};
            row->filePath = path;
            // A NULL cloud id is reported as -1, since sqlite3_column_int64 alone would turn it
            // into 0.
            row->cloudId = sqlite3_column_type(select_, 0) == SQLITE_NULL ? -1 : sqlite3_column_int64(select_, 0);
            row->timestamp = sqlite3_column_int64(select_, 1);
            row->action = reinterpret_cast<const char*>(sqlite3_column_text(select_, 2));
        }
        // Comes after the columns are read, because the text pointer SQLite returned for the
        // action is no longer valid once the statement is reset.
        sqlite3_reset(select_);
        return row;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    std::mutex mutex_;
};

// The store's view of those rows (reads only; the benchmarks here write through saveXML's journal step).
class SqliteJournal : public utils::StoreJournal {
public:
    // Keeps only a reference, so the rows must outlive every journal made on them.
    explicit SqliteJournal(SqliteRows& rows) : rows_(rows) {}
    void batchLock() override { batch_.lock(); }
    void batchUnlock() override { batch_.unlock(); }
    // The result holds one row or none, as filepath is the table's primary key.
    std::vector<Row> getCloudActions2(const std::string& path, bool) override {
        auto row = rows_.lookup(path);
        return row ? std::vector<Row>{*row} : std::vector<Row>{};
    }
    // Reports success without storing anything, as do the other changing calls below, so the table
    // stays as fill left it.
    bool addCloudAction2(const std::string&, bool, const std::string&, const std::optional<std::string>&,
                         std::int64_t, std::int64_t, bool) override {
        return true;
    }
    bool moveCloudFolderSubItemsAction2(const std::string&, const std::string&, bool) override { return true; }
    bool removeCloudAction2(const std::string&, bool, bool) override { return true; }
    bool setCloudActionMovedFromOrigin2(const std::string&, const std::optional<std::string>&,
                                        const std::optional<std::string>&, bool) override {
        return true;
    }
    std::optional<std::string> getFileByCloudId(bool, std::int64_t, bool) override { return std::nullopt; }
    bool holdsBelow(const std::string&, bool) override { return false; }

private:
    SqliteRows& rows_;
    // Recursive, so a thread already in a batch may lock again, as long as it unlocks equally
    // often. It belongs to one journal object; the shared statement is guarded by the mutex in
    // SqliteRows.
    std::recursive_mutex batch_;
};

// Owns the temporary home folder, the drill tree in it and the journal rows. The constructor
// builds them in that order, and the destructor deletes the folder with all that the benchmarks
// wrote there.
struct Library {
    std::string home;
    std::string base;
    std::vector<std::string> folders; // item paths of the 525 folders
    std::unique_ptr<SqliteRows> rows;

    Library() {
        home = (fs::temp_directory_path() / "vellora-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so home holds the real folder name
        // afterwards.
        if (!mkdtemp(home.data())) std::abort();
        // The environment is changed before any store or watcher is made, so paths they derive
        // from the home folder lie in the temporary one.
        setenv("HOME", home.c_str(), 1);
        unsetenv("USERPROFILE");
        base = home + "/Documents/Vellora/Drills";
        std::vector<std::string> drills;
        const std::string text = "<dril fieldZoom=\"1\"/>";
        for (int top = 0; top < 25; ++top) {
            const std::string topPath = "Group " + std::to_string(top);
            folders.push_back(topPath);
            for (int sub = 0; sub < 20; ++sub) {
                const std::string subPath = topPath + "/Folder " + std::to_string(sub);
                folders.push_back(subPath);
                // Creates the group folder as well, so the outer loop needs no call of its own.
                fs::create_directories(base + "/" + subPath);
                for (int d = 0; d < 20; ++d) {
                    // Counts on across all folders, up to 25 x 20 x 20 = 10,000. Every hundredth
                    // drill is a needle, which makes 100 in all; number 100 is the first file of
                    // "Group 0/Folder 5".
                    const int n = int(drills.size());
                    const std::string name = (n % 100 == 0 ? "Needle drill " : "Drill ") + std::to_string(n) + ".drl";
                    drills.push_back(subPath + "/" + name);
                    std::ofstream(base + "/" + drills.back()) << text;
                }
            }
        }
        rows = std::make_unique<SqliteRows>(home + "/journal.db");
        rows->fill(drills);
        // Each journal handed out is a new object on the same rows. The lambda holds this, which
        // is why the destructor clears the provider before anything is destroyed.
        utils::StoreJournal::setProvider([this](const std::string&, const std::string&) {
            return std::make_shared<SqliteJournal>(*rows);
        });
    }
    ~Library() {
        utils::StoreJournal::setProvider({});
        fs::remove_all(home);
    }
};

// Built on the first call. The benchmarks call it ahead of their loops, so the making of 10,000
// files is not timed.
Library& library() {
    static Library lib;
    return lib;
}

// Counts the entries below a folder, going down depth first. itemPath is the same place relative
// to the library's root, in the form the journal uses as its key, such as "Group 0/Folder 1/Drill
// 20.drl". With null rows the lookups are left out and only the stat calls remain.
std::size_t walk(const std::string& folder, SqliteRows* rows, const std::string& itemPath) {
    std::size_t entries = 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        const std::string child = itemPath.empty() ? name : itemPath + "/" + name;
        // Zeroed, so that an entry whose stat fails has mode 0 and is counted but not entered.
        struct stat st {};
        stat(path.c_str(), &st);
        ++entries;
        if (rows) benchmark::DoNotOptimize(rows->lookup(child));
        if (S_ISDIR(st.st_mode)) entries += walk(path, rows, child);
    }
    closedir(dir);
    return entries;
}

void Baseline_WalkWithStat(benchmark::State& state) {
    auto& lib = library();
    for (auto _ : state) benchmark::DoNotOptimize(walk(lib.base, nullptr, ""));
}

void Baseline_WalkWithJournalLookups(benchmark::State& state) {
    auto& lib = library();
    for (auto _ : state) benchmark::DoNotOptimize(walk(lib.base, lib.rows.get(), ""));
}

// The folder name must be the one scan gives its watcher, or a different cache would be removed.
void dropScanCache() {
    utils::SerFile(utils::FolderWatcher::getFolderWatcherFileName("Drills"),
                   utils::FileSystemItemData::create(utils::FileSystemItemDataType::ROOT))
        .remove();
}

// Makes a new watcher each time, so nothing carries over from one scan to the next except the
// cache.
void scan() {
    utils::FolderWatcher watcher(library().base, "Drills", ".drl");
    watcher.updateInternal();
    benchmark::DoNotOptimize(watcher.get_rootFolderItemData());
}

void Scan_FirstRun(benchmark::State& state) {
    library();
    for (auto _ : state) {
        state.PauseTiming();
        dropScanCache();
        state.ResumeTiming();
        scan();
    }
}

void Scan_UnchangedCacheInMemory(benchmark::State& state) {
    library();
    // Fills the cache outside the timing, so even the first timed scan finds it.
    scan();
    for (auto _ : state) scan();
}

void Scan_UnchangedCacheFromDisk(benchmark::State& state) {
    library();
    const std::string cache = utils::FolderWatcher::getFolderWatcherFileName("Drills");
    for (auto _ : state) {
        state.PauseTiming();
        // The paused steps depend on their order: the scan brings the cache file up to date, and
        // the copy must be taken before the drop, which removes the file.
        scan();
        fs::copy_file(cache, cache + ".kept", fs::copy_options::overwrite_existing);
        dropScanCache(); // the memory copy goes, the file comes back
        fs::rename(cache + ".kept", cache);
        state.ResumeTiming();
        scan();
    }
}

void Store_ListEveryFolderWithCloudState(benchmark::State& state) {
    auto& lib = library();
    utils::StandardFileSystem store(lib.base, "Drills", ".drl");
    for (auto _ : state) {
        auto root = utils::FileSystemItemData::create(utils::FileSystemItemDataType::ROOT, "", "", true);
        // Listing an item fills its children, so each level has to be listed before the loop can
        // go down into it. That makes 1 + 25 + 500 = 526 listings for the generated tree.
        store.listFolder(root);
        for (const auto& top : *root->get_children()) {
            store.listFolder(top);
            for (const auto& sub : *top->get_children()) store.listFolder(sub);
        }
    }
}

void Store_SearchOnePercent(benchmark::State& state) {
    auto& lib = library();
    utils::StandardFileSystem store(lib.base, "Drills", ".drl");
    for (auto _ : state) {
        auto root = utils::FileSystemItemData::create(utils::FileSystemItemDataType::ROOT, "", "", true);
        // The search carries on after this call returns, so the iteration waits until it has
        // ended; only then is the match count final.
        store.search("needle", root);
        while (store.isSearching()) std::this_thread::yield();
        // 10,000 drills with a needle in every hundred make 100. The query is in lower case while
        // the names start with "Needle", so the count also depends on case being ignored.
        if (store.getNewSearchItemsCount() != 100) state.SkipWithError("wrong match count");
    }
}

// The filler alone is 30 x 1024 = 30,720 characters. The text is kept, so later saves don't pay
// for building it.
const std::string& thirtyKilobytes() {
    static const std::string text = "<dril fieldZoom=\"1\"><notes>" + std::string(30 * 1024, 'n') + "</notes></dril>";
    return text;
}

// Saves to one path throughout, so from the second save on an existing file is replaced.
void Store_SaveXml30KB(benchmark::State& state) {
    auto& lib = library();
    utils::StandardFileSystem store(lib.base, "Drills", ".drl");
    for (auto _ : state)
        if (!store.saveXML("Group 0/Folder 0/Saved.drl", thirtyKilobytes())) state.SkipWithError("save failed");
}

// A save that makes its folder: each one into a new folder of the library.
void Store_SaveXml30KBIntoANewFolder(benchmark::State& state) {
    auto& lib = library();
    utils::StandardFileSystem store(lib.base, "Drills", ".drl");
    // Static because the library calls this function several times, for calibration and for each
    // repetition. A local counter would start again at 1 and find its folders already there.
    static int folders = 0;
    for (auto _ : state)
        if (!store.saveXML("Group 0/New " + std::to_string(++folders) + "/Saved.drl", thirtyKilobytes()))
            state.SkipWithError("save failed");
}

void Baseline_WriteFsyncRename(benchmark::State& state) {
    auto& lib = library();
    const std::string folder = lib.base + "/Group 0/Folder 1";
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and replaces the target in a single step.
    const std::string target = folder + "/Bare.drl", temporary = folder + "/.Bare.drl.tmp";
    for (auto _ : state) {
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(write(fd, thirtyKilobytes().data(), thirtyKilobytes().size()));
        // Flushed before the rename, so the final name can't come to stand for data that has not
        // reached the disk.
        fsync(fd);
        close(fd);
        rename(temporary.c_str(), target.c_str());
        // The new name is an entry of the folder, so the folder needs an fsync of its own for the
        // rename to survive a crash.
        const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fsync(dfd);
        close(dfd);
    }
}

} // namespace

// Benchmarks run in the order they are registered. The walks, scans, search and listing come
// before the saves, which add files and folders, so they all measure the tree as it was generated.
BENCHMARK(Baseline_WalkWithStat)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan_FirstRun)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan_UnchangedCacheInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan_UnchangedCacheFromDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(Store_SearchOnePercent)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_WalkWithJournalLookups)->Unit(benchmark::kMillisecond);
BENCHMARK(Store_ListEveryFolderWithCloudState)->Unit(benchmark::kMillisecond);
// The three write benchmarks are repeated nine times and report aggregates only, so each store
// figure is set beside its baseline median to median.
BENCHMARK(Baseline_WriteFsyncRename)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(Store_SaveXml30KB)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(Store_SaveXml30KBIntoANewFolder)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
namespace {

// Prints as usual and keeps each benchmark's real time (its median when repeated) for the closing line.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    // A run without repetitions has an empty aggregate name and is kept as it is. Of a repeated
    // one only the median is kept, and the mean and deviation are passed over.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.aggregate_name.empty() || run.aggregate_name == "median")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    // A filter on the command line can leave out either benchmark, and then the line is not
    // printed. Checking for a positive baseline avoids a division by zero. A scan of 30 ms against
    // a walk of 20 ms prints a ratio of 1.50.
    if (t.count("Scan_FirstRun") && t.count("Baseline_WalkWithStat") && t.at("Baseline_WalkWithStat") > 0)
        std::printf("first scan %.1f ms, bare walk with stat %.1f ms: ratio %.2f (target <= 2)\n", t.at("Scan_FirstRun"),
                    t.at("Baseline_WalkWithStat"), t.at("Scan_FirstRun") / t.at("Baseline_WalkWithStat"));
    benchmark::Shutdown();
    return 0;
}
