/*
 * Gives journal tests a temporary library, a list of the events raised and a second SQLite
 * connection for looking at the stored rows. A test opens its journals through the fixture, which
 * keeps them and closes them at teardown, and may attach the event recorder to them. Rows can then
 * be read past the journal object, straight from its database file.
 */
#pragma once

#include "platform/Assets.h"
#include "support/TempHome.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudDatabaseEvent.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace journaltest {

// A second connection on a journal file: the rows as they are on disk.
class Peek {
public:
    explicit Peek(const std::string& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + file);
        // Waits up to 5000 ms for a lock held by the journal's own connection before a statement
        // fails as busy.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Peek() { sqlite3_close(db_); }
    // Two copies would close the same connection twice.
    Peek(const Peek&) = delete;
    Peek& operator=(const Peek&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // Copied first, because SQLite's text is freed before the exception is built from it.
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + sql);
        }
    }
    // Every row of a query, columns joined by "|", NULL as "NULL".
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        // A failed prepare leaves the statement null, so there is nothing to finalize before the
        // throw.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* text = sqlite3_column_text(st, c);
                // The first column gets no bar: "a" and a null give "a|NULL". A stored text "NULL"
                // would read the same. The text is copied at once, as the next step invalidates
                // the pointer.
                row += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            out.push_back(row);
        }
        sqlite3_finalize(st);
        return out;
    }
    // All rows in path order, every column.
    std::vector<std::string> all() {
        // The rowid settles the order of rows that share a path, so expected lists can be compared
        // as they are.
        return rows("SELECT filepath, folder, cloud_id, folder_cloud_id, action, timestamp, filepath_movedfrom, "
                    "filepath_movedfromorigin FROM files ORDER BY filepath, rowid");
    }

private:
    sqlite3* db_ = nullptr;
};

// A file that does not exist reads as an empty string.
inline std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A library folder in a temporary home, the build's assets, and the journals opened here closed at the end.
class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept in an optional so that the replacement begins here and ends at the reset in
        // TearDown, after the journals are closed.
        root_.emplace(testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot,
                                                            VELLORA_BUILD_DIR));
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the journals close while the folder
        // with their files still exists.
        for (const auto& j : opened_) j->close();
        root_.reset();
    }

    std::shared_ptr<utils::CloudDatabase> journal(const std::string& root = "Drills") {
        auto j = utils::CloudDatabase::getInstance(root);
        opened_.push_back(j);
        return j;
    }
    // For "Drills" this is FileSystem-Drills.db in the library, the path to hand to a Peek.
    std::string file(const std::string& root = "Drills") const { return home.library() + "/FileSystem-" + root + ".db"; }
    std::string journalLog() const { return readFile(home.library() + "/cloud-api-database.log"); }

    // Events raised on a journal, as "TYPE path id".
    void record(utils::CloudDatabase& j) {
        for (const char* type : {utils::CloudDatabaseEvent::CHANGE, utils::CloudDatabaseEvent::REMOVE,
                                 utils::CloudDatabaseEvent::UPLOAD, utils::CloudDatabaseEvent::DOWNLOAD}) {
            // The listener holds the fixture's address, so the journal must raise no events once
            // the fixture is gone.
            j.addEventListener(type, [this](utils::CloudDatabaseEvent& e) {
                events.push_back(e.type() + " " + e.filePath + " " + std::to_string(e.cloudId));
            });
        }
    }

    // Declared ahead of the list of journals and therefore destroyed after it.
    testsupport::TempHome home;
    std::vector<std::string> events;

private:
    std::optional<testsupport::ScopedHook> root_;
    std::vector<std::shared_ptr<utils::CloudDatabase>> opened_;
};

} // namespace journaltest
