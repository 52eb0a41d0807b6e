/*
 * Checks the empty journal database shipped as a template, a fixture in the older layout, and the
 * DDL text built into the program. Most tests wrap a database file in a Journal, which copies it
 * to a temporary directory, opens the copy with SQLite and deletes it at the end, so the tests can
 * insert and update rows without touching the source. Queries come back as strings, one per row,
 * and are compared with literal lists. Two probe statements tell the layouts apart by whether they
 * prepare, since SQLite refuses a statement that names an unknown column.
 */
#include "AssetFiles.h"

#include "journal/CloudDatabaseStatements.h"
#include "utils/CloudDatabaseTemplate.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;
using assetfiles::path;
using assetfiles::readText;

namespace {

const std::string TEMPLATE = path("cloud/VL-Orvo4-Cloud-Template.db");
const std::string V1_FIXTURE = std::string(VELLORA_BUILD_DIR) + "/tests/fixtures/journal-v1.db";

// Names cloud_id and folder_cloud_id. Preparing this statement is the whole test for the current
// layout, and its result rows are not read.
const char* const V2_PROBE = "SELECT filepath, folder, cloud_id, folder_cloud_id, action, timestamp, filepath_movedfrom, "
                             "filepath_movedfromorigin FROM files";
// Names cloudid_movedfromorigin, which is not among the template's eight columns, so this prepares
// on the older layout and fails on the current one.
const char* const V1_PROBE = "SELECT filepath, folder, action, filepath_movedfrom, filepath_movedfromorigin, "
                             "cloudid_movedfromorigin, timestamp FROM files";

// A private copy of a journal, opened; the build's files are never written.
class Journal {
public:
    // The process id keeps parallel test processes apart and the counter keeps journals within one
    // process apart, as when a test holds two at once. The directory is removed first because an
    // earlier process with the same id may have left one, and copy_file throws when its target
    // exists.
    explicit Journal(const std::string& source) {
        static int made = 0;
        dir_ = fs::temp_directory_path() / ("vellora-journal-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = (dir_ / "FileSystem-Drills.db").string();
        fs::copy_file(source, file_);
        if (sqlite3_open(file_.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + file_);
    }
    // The database is closed before its directory goes, so SQLite no longer holds the file when it
    // is deleted.
    ~Journal() {
        sqlite3_close(db_);
        fs::remove_all(dir_);
    }

    // Compiles the statement without running it, so the data stays as it is. On failure st remains
    // null, and sqlite3_finalize accepts null, so both outcomes share one path.
    bool prepares(const std::string& sql) const {
        sqlite3_stmt* st = nullptr;
        const bool ok = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
        sqlite3_finalize(st);
        return ok;
    }
    bool runs(const std::string& sql) const { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Every row of a query as text, columns joined by "|".
    std::vector<std::string> rows(const std::string& sql) const {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        // Throws instead of returning an empty list, because a mistyped query would otherwise pass
        // for one that found no rows.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // SQLite gives a null pointer for an SQL NULL, which is written as the word NULL.
                // A row holding 'a' and NULL becomes "a|NULL".
                const auto* text = sqlite3_column_text(st, c);
                row += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            out.push_back(row);
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    fs::path dir_;
    std::string file_;
    sqlite3* db_ = nullptr;
};

} // namespace

TEST(JournalTemplate, IsASoundDatabaseInTheDefaultJournalModeWithNoCompanionFiles) {
    // Looks beside the template itself, before the copy is made, since the copy takes only the
    // main file.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(TEMPLATE + suffix)) << suffix;
    Journal j(TEMPLATE);
    EXPECT_EQ(j.rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    // WAL mode is recorded in the database file and would survive the copy, so a template saved in
    // that mode would report "wal" here.
    EXPECT_EQ(j.rows("PRAGMA journal_mode"), std::vector<std::string>{"delete"});
    EXPECT_EQ(j.rows("SELECT COUNT(*) FROM files"), std::vector<std::string>{"0"});
    EXPECT_EQ(j.rows("PRAGMA freelist_count"), std::vector<std::string>{"0"}) << "vacuumed";
}

TEST(JournalTemplate, TableHasTheEightColumnsInOrderWithTheirAffinities) {
    Journal j(TEMPLATE);
    EXPECT_EQ(j.rows("SELECT name, type FROM pragma_table_info('files') ORDER BY cid"),
              (std::vector<std::string>{"filepath|TEXT", "folder|INTEGER", "cloud_id|INTEGER", "folder_cloud_id|INTEGER",
                                        "action|TEXT", "timestamp|INTEGER", "filepath_movedfrom|TEXT",
                                        "filepath_movedfromorigin|TEXT"}));
    // Joins each non-unique index to its columns, giving one row per index with the columns joined
    // by commas.
    EXPECT_EQ(j.rows("SELECT il.name, group_concat(ii.name) FROM pragma_index_list('files') il, pragma_index_info(il.name) ii "
                     "WHERE il.[unique] = 0 GROUP BY il.name ORDER BY il.name"),
              (std::vector<std::string>{"files_filepath|filepath", "files_folder_cloud_id|folder,cloud_id",
                                        "files_folder_folder_cloud_id|folder,folder_cloud_id"}));
    // A unique index would reject repeated paths, which the journal has to hold: the next test
    // inserts the same row twice.
    EXPECT_TRUE(j.rows("SELECT name FROM pragma_index_list('files') WHERE [unique] = 1").empty());
}

TEST(JournalTemplate, QuotedDecimalsAreStoredAsNumbersAndFoundByNumericLookups) {
    Journal j(TEMPLATE);
    // As the conversion writes them: cloud ids and timestamps quoted; a path repeated.
    ASSERT_TRUE(j.runs("INSERT INTO files (filepath,folder,cloud_id,folder_cloud_id,action,filepath_movedfrom,"
                       "filepath_movedfromorigin,timestamp) VALUES ('a/b.drl',0,NULL,NULL,'local_updated',NULL,NULL,1600000000);"
                       "INSERT INTO files (filepath,folder,cloud_id,folder_cloud_id,action,filepath_movedfrom,"
                       "filepath_movedfromorigin,timestamp) VALUES ('a/b.drl',0,NULL,NULL,'local_updated',NULL,NULL,1600000000);"
                       "UPDATE files SET cloud_id = '57', folder_cloud_id = NULL WHERE filepath = 'a/b.drl';"
                       "UPDATE files SET timestamp = '1700000000' WHERE filepath = 'a/b.drl';"));
    // INTEGER affinity turns the quoted '57' and '1700000000' into integers on storing. In a
    // column without it they would stay text, and the comparison with the number 57 would not find
    // them. Both rows appear because the updates match by path.
    EXPECT_EQ(j.rows("SELECT typeof(cloud_id), typeof(timestamp) FROM files"),
              (std::vector<std::string>{"integer|integer", "integer|integer"}));
    EXPECT_EQ(j.rows("SELECT filepath FROM files WHERE folder = 0 AND cloud_id = 57"),
              (std::vector<std::string>{"a/b.drl", "a/b.drl"}));
    EXPECT_EQ(j.rows("SELECT action FROM files WHERE folder = 0 AND cloud_id = 57 AND timestamp = 1700000000").size(), 2u);
}

TEST(JournalTemplate, ProbesAsCurrentAndTheFixtureAsFirstVersion) {
    const Journal current(TEMPLATE);
    EXPECT_TRUE(current.prepares(V2_PROBE));
    EXPECT_FALSE(current.prepares(V1_PROBE)) << "a fresh journal must never start a conversion";
    const Journal first(V1_FIXTURE);
    EXPECT_FALSE(first.prepares(V2_PROBE));
    EXPECT_TRUE(first.prepares(V1_PROBE));
    // The fixture holds a repeated path as well, so it covers more than one row for the same file.
    EXPECT_EQ(first.rows("SELECT COUNT(*) FROM files WHERE filepath = 'Finishing/Crossing.drl'"), std::vector<std::string>{"2"});
    EXPECT_EQ(first.rows("SELECT COUNT(*) FROM files WHERE filepath_movedfrom IS NOT NULL"), std::vector<std::string>{"2"});
}

// The statements the journal and the conversion run, taken from their own table.
TEST(JournalTemplate, EveryJournalStatementPreparesOnIt) {
    const Journal j(TEMPLATE);
    for (const char* sql : utils::journalsql::ALL) EXPECT_TRUE(j.prepares(sql)) << sql;
}

TEST(JournalTemplate, DdlConstantIsTheCheckedInDdl) {
    // Compares the whole text, so a change in spacing or a comment in either copy fails too. Both
    // have to be edited together.
    EXPECT_EQ(utils::CLOUD_DATABASE_TEMPLATE_DDL, readText(std::string(VELLORA_SOURCE_DIR) + "/assets/cloud/VL-Orvo4-Cloud-Template.sql"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Equal texts could share a mistake, so the DDL is also run on an empty in-memory database.
    EXPECT_EQ(sqlite3_exec(db, std::string(utils::CLOUD_DATABASE_TEMPLATE_DDL).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}
