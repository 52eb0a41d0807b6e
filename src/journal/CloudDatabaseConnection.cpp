/*
 * Opens an SQLite journal file on a connection of its own, tells which table layout it has, and
 * reads its rows or rewrites them. Every query goes through Statement, which turns SQLite failures
 * into std::runtime_error; only the two layout probes hand their error back as text. RowCopy,
 * PathOriginReader and CloudIdWriter prepare their statements once, when constructed, and reuse
 * them row after row, so the tables they name must exist by then. Writes are grouped into one
 * commit only between begin() and commit().
 */
#include "journal/CloudDatabaseConnection.h"

#include "journal/CloudDatabaseStatements.h"

#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>

namespace utils {

namespace sql = journalsql;

// One statement on the connection, values bound by position; ended (finalised) with its holder.
class CloudDatabaseConnection::Statement {
public:
    // When preparing fails, st_ stays null and the destructor does not run, so the throw leaks
    // nothing.
    Statement(sqlite3* db, const char* text) : db_(db) {
        if (!db || sqlite3_prepare_v2(db, text, -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(db ? sqlite3_errmsg(db) : "the connection is closed");
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // No value binds as NULL, which is distinct from an empty text. SQLITE_TRANSIENT makes SQLite
    // copy the bytes, so the argument may be a temporary.
    Statement& bind(int i, const std::optional<std::string>& text) {
        if (text) sqlite3_bind_text(st_, i, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(st_, i);
        return *this;
    }
    Statement& bind(int i, std::optional<std::int64_t> number) {
        if (number) sqlite3_bind_int64(st_, i, *number);
        else sqlite3_bind_null(st_, i);
        return *this;
    }
    // True means a row is ready to read, false that the statement has finished; any other result,
    // a busy file included, throws.
    bool step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
    // Resetting makes the statement ready for the next row, and clearing stops a value of this row
    // from carrying over into it.
    void run() {
        while (step()) {
        }
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    // The byte count is asked for after the text, because fetching the text may convert the
    // column. Using it keeps embedded zero bytes.
    std::optional<std::string> text(int column) const {
        const auto* p = sqlite3_column_text(st_, column);
        if (!p) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(st_, column)));
    }

private:
    // Borrowed from the connection, to fetch error messages.
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

CloudDatabaseConnection::CloudDatabaseConnection(const std::string& path, Access access) {
    // Neither mode includes SQLITE_OPEN_CREATE, so a missing file is an error rather than a new
    // empty journal.
    const int flags = access == Access::READ_ONLY ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before close(). A failed open usually
        // still leaves a handle to release, and the destructor does not run after a throwing
        // constructor.
        const std::string error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        close();
        throw std::runtime_error(error);
    }
}

CloudDatabaseConnection::~CloudDatabaseConnection() { close(); }

void CloudDatabaseConnection::close() {
    // With statements still alive, sqlite3_close_v2 defers the real closing until the last one is
    // finalised.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// One step is enough: a row or an empty result both mean that the tables and columns named in the
// query exist.
std::optional<std::string> CloudDatabaseConnection::probeError(const char* text) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, text, -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    const std::string error = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (ok) return std::nullopt;
    return error;
}

std::optional<std::string> CloudDatabaseConnection::currentLayoutError() { return probeError(sql::CURRENT_PROBE); }

std::optional<std::string> CloudDatabaseConnection::firstVersionLayoutError() {
    return probeError(sql::FIRST_VERSION_PROBE);
}

void CloudDatabaseConnection::exec(const char* text) {
    if (sqlite3_exec(db_, text, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
}

double CloudDatabaseConnection::countRows() {
    Statement count(db_, sql::COUNT_ALL);
    if (!count.step()) return 0;
    return std::strtod(count.text(0).value_or("0").c_str(), nullptr);
}

std::vector<CloudActionRecord> CloudDatabaseConnection::readFirstVersionRows() {
    std::vector<CloudActionRecord> rows;
    Statement read(db_, sql::FIRST_VERSION_PROBE);
    while (read.step()) {
        // A NULL id becomes -1 (none), while an id without digits becomes 0: "42" gives 42, "abc"
        // gives 0.
        const auto id = read.text(5);
        rows.push_back({read.text(0).value_or(""), CloudDatabase::readInteger(read.text(1)) == 1,
                        id ? CloudDatabase::readInteger(id).value_or(0) : -1, stringToCloudAction(read.text(2)),
                        CloudDatabase::readInteger(read.text(6)).value_or(0), read.text(3), read.text(4)});
    }
    return rows;
}

// If the connection is closed before commit(), SQLite rolls the writes back.
void CloudDatabaseConnection::begin() { exec("BEGIN"); }

void CloudDatabaseConnection::commit() { exec("COMMIT"); }

void CloudDatabaseConnection::deleteRowsWithoutCloudId() { exec(sql::DELETE_WITHOUT_ID); }

CloudDatabaseConnection::RowCopy::RowCopy(CloudDatabaseConnection& connection)
    : insert_(std::make_unique<Statement>(connection.db_, sql::INSERT)) {}

CloudDatabaseConnection::RowCopy::~RowCopy() = default;

void CloudDatabaseConnection::RowCopy::add(const CloudActionRecord& r) {
    // The first layout's one id is a folder's or a file's by the row's kind; a move source alone is its origin too.
    const auto id = r.cloudId == -1 ? std::nullopt : std::optional(r.cloudId);
    Statement& insert = *insert_;
    // The kind picks the id column: a folder with id 42 binds NULL at 3 and 42 at 4, a file the
    // reverse, and -1 leaves both NULL.
    insert.bind(1, r.filePath).bind(2, std::optional<std::int64_t>(r.folder));
    insert.bind(3, r.folder ? std::nullopt : id).bind(4, r.folder ? id : std::nullopt);
    insert.bind(5, cloudActionToString(r.action)).bind(6, r.filePathMovedFrom);
    insert.bind(7, r.filePathMovedFromOrigin ? r.filePathMovedFromOrigin : r.filePathMovedFrom);
    insert.bind(8, r.timestamp).run();
}

CloudDatabaseConnection::PathOriginReader::PathOriginReader(CloudDatabaseConnection& connection)
    : read_(std::make_unique<Statement>(connection.db_, sql::PATHS_AND_ORIGINS)) {}

CloudDatabaseConnection::PathOriginReader::~PathOriginReader() = default;

// Stop at the first empty result: stepping a finished statement again would start the query over.
std::optional<PathOriginRecord> CloudDatabaseConnection::PathOriginReader::next() {
    if (!read_->step()) return std::nullopt;
    return PathOriginRecord{read_->text(0), CloudDatabase::readInteger(read_->text(1)) == 1, read_->text(2)};
}

CloudDatabaseConnection::CloudIdWriter::CloudIdWriter(CloudDatabaseConnection& connection)
    : setIds_(std::make_unique<Statement>(connection.db_, sql::SET_IDS)),
      setTimestamp_(std::make_unique<Statement>(connection.db_, sql::SET_TIMESTAMP)) {}

CloudDatabaseConnection::CloudIdWriter::~CloudIdWriter() = default;

// The id is bound as given, with no turning of -1 into NULL as in RowCopy::add.
void CloudDatabaseConnection::CloudIdWriter::setCloudId(const std::optional<std::string>& filePath, bool folder,
                                                        std::int64_t cloudId) {
    setIds_->bind(1, filePath)
        .bind(2, folder ? std::nullopt : std::optional(cloudId))
        .bind(3, folder ? std::optional(cloudId) : std::nullopt)
        .run();
}

void CloudDatabaseConnection::CloudIdWriter::setTimestamp(const std::optional<std::string>& filePath,
                                                          std::int64_t timestamp) {
    setTimestamp_->bind(1, filePath).bind(2, std::optional(timestamp)).run();
}

} // namespace utils
