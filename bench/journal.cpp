// The change journal against plain SQLite: 10,000 recorded actions and 10,000 lookups (by cloud id and by path),
// beside the same rows written with one prepared statement in one transaction, the same rows committed one by one,
// and the same lookups prepared. Prints microseconds per operation and the ratios (median of five runs).
#include "platform/Assets.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudDatabaseStatements.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using utils::CloudDatabase;

namespace {

// Each run in main() times the journal's writes and lookups first, closes it, then puts a fresh
// copy of the template at the same file name for each of the two raw insert modes. Raw binds the
// same paths, ids and times as the journal calls, so the ratios compare equal work. The timings of
// a run go into vectors, and main() divides their medians by ROWS.
constexpr int ROWS = 10000;

// The number makes each path unique, and the remainder spreads the rows over 50 folders of 200:
// 123 gives "Folder 23/Drill 123.drl".
std::string pathOf(int i) { return "Folder " + std::to_string(i % 50) + "/Drill " + std::to_string(i) + ".drl"; }

double timeUs(const std::function<void()>& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy, so the caller's order stays. Five runs give index 2, the middle one; v must
// not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A raw connection on a copy of the template, in the journal's own mode.
struct Raw {
    explicit Raw(const std::string& file) {
        sqlite3_open(file.c_str(), &db);
        // In WAL mode, NORMAL leaves out the sync at each commit and syncs at checkpoints, which
        // strongly affects the row-by-row figure. The synchronous setting belongs to the
        // connection, so each new one has to set it.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    ~Raw() { sqlite3_close(db); }
    void insertAll(bool oneTransaction) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, utils::journalsql::INSERT, -1, &st, nullptr);
        // Without BEGIN, SQLite commits each sqlite3_step() by itself, which is the row-by-row
        // case.
        if (oneTransaction) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < ROWS; ++i) {
            const std::string p = pathOf(i);
            sqlite3_bind_text(st, 1, p.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 2, 0);
            sqlite3_bind_int64(st, 3, i + 1);
            sqlite3_bind_null(st, 4);
            sqlite3_bind_text(st, 5, "cloud_updated_client_synced_uploaded", -1, SQLITE_STATIC);
            sqlite3_bind_null(st, 6);
            sqlite3_bind_null(st, 7);
            sqlite3_bind_int64(st, 8, 1700000000 + i);
            sqlite3_step(st);
            // A statement that has been stepped must be reset before new values can be bound.
            sqlite3_reset(st);
        }
        if (oneTransaction) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(st);
    }
    // Expects the rows of insertAll() to be in place. Each turn looks up one id and one path, and
    // steps through all matching rows so that their reading is timed as well.
    void lookUpAll() {
        sqlite3_stmt* byId = nullptr;
        sqlite3_stmt* byPath = nullptr;
        sqlite3_prepare_v2(db, utils::journalsql::FILE_BY_FILE_ID, -1, &byId, nullptr);
        sqlite3_prepare_v2(db, utils::journalsql::RECORDS, -1, &byPath, nullptr);
        for (int i = 0; i < ROWS; ++i) {
            sqlite3_bind_int64(byId, 1, i + 1);
            while (sqlite3_step(byId) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(byId, 0));
            sqlite3_reset(byId);
            const std::string p = pathOf(i);
            sqlite3_bind_text(byPath, 1, p.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(byPath) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(byPath, 4));
            sqlite3_reset(byPath);
        }
        sqlite3_finalize(byId);
        sqlite3_finalize(byPath);
    }
    sqlite3* db = nullptr;
};

} // namespace

int main() {
    std::string home = (fs::temp_directory_path() / "vellora-bench-XXXXXX").string();
    if (!mkdtemp(home.data())) return 1;
    // Set before the journal is first used, so that a home folder looked up from HOME is the
    // temporary one, deleted at the end.
    setenv("HOME", home.c_str(), 1);
    unsetenv("USERPROFILE");
    platform::Assets::setRoot(VELLORA_BUILD_DIR);
    std::vector<double> journalWrites, journalLookups, rawOne, rawEach, rawLookups;
    for (int run = 0; run < 5; ++run) {
        const auto journal = CloudDatabase::getInstance("Drills");
        const std::string file = CloudDatabase::getDatabaseFileName("Drills");
        journalWrites.push_back(timeUs([&] {
            for (int i = 0; i < ROWS; ++i)
                journal->addCloudAction2(pathOf(i), false,
                                         utils::FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
                                         std::nullopt, 1700000000 + i, i + 1);
        }));
        journalLookups.push_back(timeUs([&] {
            for (int i = 0; i < ROWS; ++i) {
                benchmark::DoNotOptimize(journal->getFileByCloudId(false, i + 1));
                benchmark::DoNotOptimize(journal->getCloudActions2(pathOf(i)));
            }
        }));
        // The journal lets go of its file before the loop below deletes and replaces it.
        journal->close();
        std::string error;
        for (bool one : {true, false}) {
            // fs::copy_file() throws if the target exists, so the old database goes first. This
            // also keeps one mode's rows out of the next.
            CloudDatabase::removeDatabaseFiles(file, error);
            fs::copy_file(std::string(VELLORA_BUILD_DIR) + "/" + CloudDatabase::TEMPLATE_ASSET, file);
            // Lives for one pass of the loop, so its destructor closes the connection before the
            // files are removed again.
            Raw raw(file);
            (one ? rawOne : rawEach).push_back(timeUs([&] { raw.insertAll(one); }));
            // Lookups run once per run, on the rows that the second pass has just committed one by
            // one.
            if (!one) rawLookups.push_back(timeUs([&] { raw.lookUpAll(); }));
        }
        CloudDatabase::removeDatabaseFiles(file, error);
    }
    // A median of 50,000 us over 10,000 rows is 5 us per operation. For lookups, one operation is
    // the id and path pair together, in both the journal and the raw figure.
    const double w = median(journalWrites) / ROWS, l = median(journalLookups) / ROWS;
    const double one = median(rawOne) / ROWS, each = median(rawEach) / ROWS, rl = median(rawLookups) / ROWS;
    std::printf("journal addCloudAction2:            %8.2f us/op\n", w);
    std::printf("raw insert, one transaction:        %8.2f us/op\n", one);
    std::printf("raw insert, committed one by one:   %8.2f us/op\n", each);
    std::printf("journal lookups (id + path):        %8.2f us/op\n", l);
    std::printf("raw prepared lookups (id + path):   %8.2f us/op\n", rl);
    // 30 us against 25 us prints 1.20x. The targets are only printed: a missed one does not change
    // the exit code.
    std::printf("writes / raw row-by-row commits:    %8.2fx (target <= 1.5)\n", w / each);
    std::printf("writes / raw one transaction:       %8.2fx (aim <= 20)\n", w / one);
    std::printf("lookups / raw prepared lookups:     %8.2fx (target <= 1.5)\n", l / rl);
    fs::remove_all(home);
    return 0;
}
