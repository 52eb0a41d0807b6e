/*
 * Keeps an SQLite journal of what happened to files and folders, locally and in the cloud, and
 * reports changes as events. getInstance shares one journal per name. Its operations take the
 * batch lock and then the statement lock, run cached statements, and group writes that belong
 * together in a savepoint. Writers queue an entry once their statements are done, and the frame
 * handler takes the queue and dispatches it later. Last synced times live in memory as well: they
 * are read from the table before a row is replaced and dropped when the connection closes.
 */
#include "journal/CloudDatabase.h"
#include "utils/CrashPoint.h"

#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/Assets.h"
#include "platform/Scheduler.h"
#include "settings/ApplicationSettings.h"
#include "journal/CloudDatabaseEvent.h"
#include "journal/CloudDatabaseStatements.h"
#include "utils/LogFile.h"
#include "utils/SafePath.h"
#include "utils/SyncClock.h"
#include "utils/Trace.h"
#include "utils/CloudDatabaseTemplate.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace utils {
namespace fs = std::filesystem;
namespace sql = journalsql;
using enum FileSystemCloudAction;

namespace {

// Guards g_instances and g_held. getInstance keeps it while it opens a file, so two callers asking
// for the same name cannot both open it.
std::mutex g_instancesMutex;
// Waited on while a name is in g_held. The end of a ConversionHold wakes all waiters, since they
// may be waiting for different names, and each rechecks its own.
std::condition_variable g_instancesChanged;
// Strong references: a journal stays alive here until close() drops its entry, even when no caller
// holds it.
std::map<std::string, std::shared_ptr<CloudDatabase>> g_instances;
// Names whose files a ConversionHold has to itself. getInstance waits for them, so it opens no
// file in the middle of a conversion.
std::set<std::string> g_held;
void (*g_statementHook)(const char*) = nullptr;

// Called between the delete and the insert of a row, the point where a stop would lose the row if
// the savepoint did not cover both. With crash points compiled in, addCloudAction2 reaches the
// point journal-addCloudAction2.
void hook(const char* operation) {
#ifdef VELLORA_CRASH_POINTS
    crashPoint(("journal-" + std::string(operation)).c_str());
#endif
    if (g_statementHook) g_statementHook(operation);
}

std::string connectionText(sqlite3* db) {
    return db ? "[SQLConnection " + std::string(sqlite3_db_filename(db, "main")) + "]" : "[SQLConnection closed]";
}

// Record columns, in the order of the statements' VL_RECORD_COLUMNS.
enum Column { FILEPATH, FOLDER, CLOUD_ID, FOLDER_CLOUD_ID, ACTION, TIMESTAMP, MOVED_FROM, ORIGIN };

} // namespace

// A cached prepared statement, reset and unbound when the holder is done with it.
class CloudDatabase::Statement {
public:
    // prepare hands out one handle per statement text, so two live holders of the same text would
    // share rows and bindings, and the first to end would reset the other. Keep holders short, as
    // a temporary or in a block of their own, and hold the statement lock.
    Statement(CloudDatabase& db, std::string_view text) : db_(db), stmt_(db.prepare(text)) {}
    ~Statement() {
        // A select left unreset would keep its read transaction open. A reset does not drop bound
        // values, so they are cleared separately, or the next holder would inherit them.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, so a temporary
        // string may be bound. Parameters count from 1, whereas result columns count from 0.
        check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // An absent text becomes NULL, while an empty one stays an empty text.
    Statement& bind(int index, const std::optional<std::string>& text) {
        return text ? bind(index, *text) : bindNull(index);
    }
    Statement& bind(int index, std::int64_t number) {
        check(sqlite3_bind_int64(stmt_, index, number));
        return *this;
    }
    Statement& bindNull(int index) {
        check(sqlite3_bind_null(stmt_, index));
        return *this;
    }
    // True while a row is there; throws on an error.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Other results, such as a busy or read-only file, become an exception with SQLite's
        // message for the calling operation to handle.
        check(rc);
        return false;
    }
    // Steps to the end even if rows come back, so a write is complete before its savepoint is
    // released.
    void run() {
        while (step()) {
        }
    }
    std::optional<std::string> text(int column) const {
        // The text has to be fetched before its length: the first call may convert a stored number
        // to text, and the byte count then belongs to that form.
        const auto* p = sqlite3_column_text(stmt_, column);
        if (!p) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    // Numbers are read through their text, so a 1 stored as text counts too. NULL and values other
    // than 1 are false.
    bool flag(int column) const { return readInteger(text(column)) == 1; }
    // -1 for NULL, 0 for text that is no number.
    std::int64_t cloudId(int column) const {
        const auto value = text(column);
        return value ? readInteger(value).value_or(0) : -1;
    }
    // Expects the columns in the order of the Column enum. The folder flag is read first because
    // it decides which of the two id columns holds the item's cloud id.
    CloudActionRecord record() const {
        CloudActionRecord r;
        r.folder = flag(FOLDER);
        r.filePath = text(FILEPATH).value_or("");
        r.cloudId = cloudId(r.folder ? FOLDER_CLOUD_ID : CLOUD_ID);
        r.action = stringToCloudAction(text(ACTION));
        r.timestamp = readInteger(text(TIMESTAMP));
        r.filePathMovedFrom = text(MOVED_FROM);
        r.filePathMovedFromOrigin = text(ORIGIN);
        return r;
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_.connection_));
    }
    CloudDatabase& db_;
    sqlite3_stmt* stmt_;
};

// The operation locks: the batch lock unless the caller holds it, then the statement lock.
class CloudDatabase::Locks {
public:
    // Both locks are deferred so that they are taken in one fixed order; an operation taking them
    // the other way round could deadlock with another thread. With batch true the calling thread
    // must own the batch lock already. The mutexes are recursive, so operations can call one
    // another.
    Locks(CloudDatabase& db, bool batch) : batch_(db.batchMutex_, std::defer_lock), statement_(db.mutex_, std::defer_lock) {
        if (!batch) batch_.lock();
        statement_.lock();
    }

private:
    std::unique_lock<std::recursive_mutex> batch_;
    std::unique_lock<std::recursive_mutex> statement_;
};

// One operation's statements as a unit: all in the file or none. Nests (savepoints) under the statement lock.
class CloudDatabase::Savepoint {
public:
    // Outside a transaction this starts one, inside one it nests. Nested units can share the name,
    // because SQLite resolves it to the innermost savepoint so called.
    explicit Savepoint(CloudDatabase& db) : db_(db) { Statement(db_, "SAVEPOINT journal").run(); }
    ~Savepoint() {
        if (done_) return;
        try {
            // ROLLBACK TO undoes the statements but leaves the savepoint open. Without the RELEASE
            // after it the connection would stay inside the transaction.
            Statement(db_, "ROLLBACK TO journal").run();
            Statement(db_, "RELEASE journal").run();
        } catch (const std::exception& e) {
            // Swallowed, because this destructor may run while another exception unwinds, and a
            // second one leaving it would end the program.
            trace(here("CloudDatabase", "Savepoint"), "rollback failed: " + std::string(e.what()));
        }
    }
    void commit() {
        // For an outermost savepoint the release is the commit, and it can fail. done_ is set
        // after it, so a failed release still gets the rollback in the destructor.
        Statement(db_, "RELEASE journal").run();
        done_ = true;
    }

private:
    CloudDatabase& db_;
    bool done_ = false;
};

// ---- instances, files, connection

std::shared_ptr<CloudDatabase> CloudDatabase::getInstance(const std::string& name) {
    // Waits out a conversion of the same name, then returns the shared journal or opens a new one.
    // If the constructor throws, nothing has entered the map and the next call tries again.
    std::unique_lock lock(g_instancesMutex);
    g_instancesChanged.wait(lock, [&] { return !g_held.contains(name); });
    if (auto it = g_instances.find(name); it != g_instances.end()) return it->second;
    std::shared_ptr<CloudDatabase> db(new CloudDatabase(name));
    g_instances[name] = db;
    // The frame handler hangs on the frame loop, which only the main thread may touch.
    platform::Scheduler::instance().post([weak = std::weak_ptr<CloudDatabase>(db)] {
        if (auto* app = platform::Application::current()) {
            app->addFrameTicker([weak] {
                // The weak pointer keeps the ticker from prolonging the journal's life. Once
                // locked, it keeps the journal from being destroyed in the middle of a dispatch.
                if (const auto journal = weak.lock()) journal->enterFrameHandler();
            });
        }
    });
    return db;
}

std::string CloudDatabase::getDatabaseFileName(const std::string& name) {
    // The name Work gives FileSystem-Work.db in the library folder, next to the folder Work that
    // serves as the journal's root.
    return (fs::path(settings::ApplicationSettings::get_LIBRARY_PATH()) / ("FileSystem-" + name + ".db"))
        .lexically_normal()
        .string();
}

bool CloudDatabase::removeDatabaseFiles(const std::string& path, std::string& error) {
    std::error_code ec;
    // The database file goes last, so a failure at one of its companion files leaves it in place.
    // A file that is not there is no error.
    for (const char* suffix : {"-wal", "-shm", ""}) {
        fs::remove(path + suffix, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    return true;
}

bool CloudDatabase::renameDatabaseFiles(const std::string& from, const std::string& to, std::string& error) {
    std::error_code ec;
    // A log left at the target by another database could be taken for the renamed one's, so the
    // target's files go first. The main file is renamed last, once its own log is waiting under
    // the new name.
    if (!removeDatabaseFiles(to, error)) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(from + suffix, ec)) fs::rename(from + suffix, to + suffix, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    fs::rename(from, to, ec);
    if (ec) error = ec.message();
    return !ec;
}

// Reads a leading integer and ignores what follows it: 12abc gives 12, -0x10 gives -16, and abc
// gives no value. White space and one sign may come first.
std::optional<std::int64_t> CloudDatabase::readInteger(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string& s = *text;
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    // A hex digit has to follow the prefix. Otherwise the 0 is read as a decimal number that ends
    // at the x.
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
        i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
        base = 16;
        i += 2;
    }
    std::uint64_t value = 0;
    bool digits = false;
    for (; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        int d;
        if (std::isdigit(c)) d = c - '0';
        else if (base == 16 && std::isxdigit(c)) d = std::tolower(c) - 'a' + 10;
        else break;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d); // wraps, never undefined
        digits = true;
    }
    if (!digits) return std::nullopt;
    // Negating in unsigned arithmetic also covers the smallest 64-bit value, whose positive
    // counterpart does not fit a signed number.
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

void CloudDatabase::setStatementHook(void (*h)(const char*)) { g_statementHook = h; }

// The name serves as the key in g_instances, as the root folder under the library and as part of
// the file name. The file is opened at once, so a failure reaches the caller of getInstance as an
// exception.
CloudDatabase::CloudDatabase(const std::string& name) : cloudParentFolder_(name) {
    std::lock_guard lock(mutex_);
    const std::string library = settings::ApplicationSettings::get_LIBRARY_PATH();
    baseFolder_ = (fs::path(library) / name).lexically_normal().string();
    cloudDatabaseFileName_ = getDatabaseFileName(name);
    openConnection();
}

CloudDatabase::~CloudDatabase() { closeConnection(); }

// Creates the file if needed, opens it, checks its layout and adds the later tables. It runs in
// the constructor and at the end of a conversion, both times with the statement lock held, and
// throws if no connection can be had.
void CloudDatabase::openConnection() {
    const std::string& file = cloudDatabaseFileName_;
    bool fromDdl = false;
    if (!fs::exists(file)) {
        if (const auto bytes = platform::Assets::getBytes(TEMPLATE_ASSET)) {
            if (const auto written = platform::writeFileAtomic(file, *bytes); !written)
                throw std::runtime_error("CloudDatabase::new(): failed to created cloud database: " + file + ": " +
                                         written.error);
            trace(here("CloudDatabase", "new"), "CloudDatabase::new(): created cloud database from asset template: " + file);
        } else {
            trace(here("CloudDatabase", "new"), "CloudDatabase::new(): failed to created cloud database: " + file);
            // Without the template asset the open call below creates an empty file, and the tables
            // are then built from the compiled-in statements.
            fromDdl = true;
        }
    }
    trace(here("CloudDatabase", "createConnection"),
          "CloudDatabase::createConnection(): cloud database " + cloudParentFolder_ + " file name: " + file);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        // A failed open can still yield a handle, which carries the message and has to be closed.
        // The message is therefore copied before the close.
        const std::string error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("CloudDatabase::createConnection(): " + file + ": " + error);
    }
    connection_ = db;
    // A lock held by another connection is waited for up to two seconds before a statement fails
    // as busy.
    sqlite3_busy_timeout(db, 2000);
    if (fromDdl) {
        exec(CLOUD_DATABASE_TEMPLATE_DDL);
        log("CloudDatabase::new(): template missing, journal built from its statements: " + file);
    }
    // A file of another layout stays untouched for a later conversion: every write then fails softly.
    sqlite3_stmt* probe = nullptr;
    // The probe is compiled but not run. Preparing it fails when a table or column it names is
    // missing, which is enough to tell the layout.
    const bool current = sqlite3_prepare_v2(db, sql::CURRENT_PROBE, -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    readOnly_.store(!current, std::memory_order_release);
    if (!current) {
        sqlite3_close(db);
        // Cleared before the second open, so that if this one fails connection_ does not point at
        // the closed handle.
        connection_ = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            throw std::runtime_error("CloudDatabase::createConnection(): cannot open " + file);
        }
        connection_ = db;
        log("CloudDatabase::createConnection(): not of the current layout, opened read-only: " + file);
    } else {
        // Cheap per-operation commits; a crash loses nothing, a power cut at most the last whole operations.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        // The additions from here on stand alone: a failure is logged and the journal still opens.
        // Operations that need a missing table then report errors of their own.
        try {
            exec(sql::MOVED_INDEX);
        } catch (const std::exception& e) {
            log("CloudDatabase::createConnection(): no index of moved rows: " + std::string(e.what()));
        }
        try {
            exec(sql::DIGEST_TABLE);
        } catch (const std::exception& e) {
            log("CloudDatabase::createConnection(): no text digests: " + std::string(e.what()));
        }
        try {
            exec(sql::EDITS_KEPT_TABLE);
        } catch (const std::exception& e) {
            log("CloudDatabase::createConnection(): no edits kept over: " + std::string(e.what()));
        }
        try {
            exec(sql::PENDING_MOVES_TABLE);
            sqlite3_stmt* cloudColumn = nullptr;
            // Probed after the table's statement has run, because the probe would also fail on a
            // missing table. A table without the cloud column gets it added.
            const bool hasCloud = sqlite3_prepare_v2(db, sql::PENDING_MOVES_CLOUD_PROBE, -1, &cloudColumn, nullptr) == SQLITE_OK;
            sqlite3_finalize(cloudColumn);
            if (!hasCloud) exec(sql::PENDING_MOVES_ADD_CLOUD);
        } catch (const std::exception& e) {
            log("CloudDatabase::createConnection(): no pending moves: " + std::string(e.what()));
        }
    }
    trace(here("CloudDatabase", "createConnection"),
          "CloudDatabase::createConnection(): cloud database connection: " + connectionText(connection_));
}

// The remembered sync times describe this file's rows, so they go with the connection and are read
// again from whatever is opened next. Callers hold the statement lock, except the destructor,
// where no other user is left.
void CloudDatabase::closeConnection() {
    syncedTimes_.clear();
    syncedTextUnknown_.clear();
    syncedTimesRead_ = false;
    // Statements have to be finalized before the close: sqlite3_close refuses while one remains,
    // and the handle would leak.
    for (auto& [text, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    if (connection_) sqlite3_close(connection_);
    connection_ = nullptr;
}

sqlite3_stmt* CloudDatabase::prepare(std::string_view text) {
    // A hit belongs to the open connection, because closeConnection empties the cache.
    if (auto it = statements_.find(text); it != statements_.end()) return it->second;
    if (!connection_) throw std::runtime_error("the cloud database connection is closed");
    sqlite3_stmt* stmt = nullptr;
    // Compiles just the first statement of the text; a script of several has to go through exec.
    // The flag tells SQLite that the handle will be kept for long.
    if (sqlite3_prepare_v3(connection_, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw std::runtime_error(sqlite3_errmsg(connection_));
    }
    statements_.emplace(std::string(text), stmt);
    return stmt;
}

void CloudDatabase::exec(std::string_view text) {
    if (!connection_) throw std::runtime_error("the cloud database connection is closed");
    char* error = nullptr;
    if (sqlite3_exec(connection_, std::string(text).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before the buffer SQLite allocated for it is freed.
        const std::string message = error ? error : sqlite3_errmsg(connection_);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// Gives the caller the name's files to itself. New openers wait on g_held; a journal already open
// has its connection closed and its locks held until the destructor, so operations on other
// threads block instead of failing. The hold must end on the thread that began it.
CloudDatabase::ConversionHold::ConversionHold(const std::string& name) : name_(name) {
    {
        std::unique_lock lock(g_instancesMutex);
        g_instancesChanged.wait(lock, [&] { return !g_held.contains(name); });
        g_held.insert(name);
        if (auto it = g_instances.find(name); it != g_instances.end()) journal_ = it->second;
    }
    // The journal's locks are taken after g_instancesMutex is released. Waiting for a running
    // batch with that mutex held would stall getInstance for every name.
    if (journal_) {
        journal_->batchMutex_.lock();
        journal_->mutex_.lock();
        journal_->closeConnection();
    }
}

CloudDatabase::ConversionHold::~ConversionHold() {
    if (journal_) {
        try {
            // Reopened before the locks are released, so waiting operations find a connection. If
            // this fails, they find the journal closed and handle that error themselves.
            journal_->openConnection();
        } catch (const std::exception& e) {
            journal_->log("CloudDatabase::createConnection(): An error occurred: " + std::string(e.what()));
        }
        journal_->mutex_.unlock();
        journal_->batchMutex_.unlock();
    }
    std::lock_guard lock(g_instancesMutex);
    // The name is released after the reopening, so a waiting getInstance returns a journal that
    // has had its connection restored.
    g_held.erase(name_);
    g_instancesChanged.notify_all();
}

// Gathers many operations into one transaction: their savepoints nest in it, and one commit at the
// end replaces one for each. The batch lock stays held for the whole life of the Run, the
// statement lock only while the transaction is begun or ended.
CloudDatabase::Run::Run(CloudDatabase& journal) : journal_(journal), batch_(journal.batchMutex_) {
    std::lock_guard statement(journal_.mutex_);
    // Inside a run already, or unwritable: the operations go on as they would without it.
    if (!journal_.connection_ || journal_.readOnly_.load(std::memory_order_acquire) ||
        !sqlite3_get_autocommit(journal_.connection_))
        return;
    try {
        journal_.exec("BEGIN");
        // Set after BEGIN succeeds, so the destructor ends only a transaction this Run began. A
        // nested Run leaves the commit to the outer one.
        open_ = true;
    } catch (const std::exception& e) {
        journal_.fail("Run", e, true);
    }
}

CloudDatabase::Run::~Run() {
    if (!open_) return;
    std::lock_guard statement(journal_.mutex_);
    // A failed write inside may have ended the transaction already.
    if (!journal_.connection_ || sqlite3_get_autocommit(journal_.connection_)) return;
    try {
        journal_.exec("COMMIT");
    } catch (const std::exception& e) {
        journal_.fail("Run", e);
        try {
            // A failed commit can leave the transaction open, and later operations would join it
            // without reaching the file. The rollback ends it and gives up the run's writes.
            journal_.exec("ROLLBACK");
        } catch (const std::exception& again) {
            trace(here("CloudDatabase", "Run"), again.what());
        }
    }
}

// The same thread must call batchUnlock, and passes batch as true to the operations in between.
// The mutex is recursive, so each lock needs its own unlock.
void CloudDatabase::batchLock() { batchMutex_.lock(); }

void CloudDatabase::batchUnlock() { batchMutex_.unlock(); }

// Writes nothing to the file. Taking both locks makes it wait for operations that other threads
// have under way.
void CloudDatabase::flush() {
    std::string text;
    {
        Locks locks(*this, false);
        text = connectionText(connection_);
    }
    trace(here("CloudDatabase", "flush"), "flush(): cloud database connection: " + text);
}

void CloudDatabase::close() {
    {
        // The connection closes under the operation locks and the entry goes under the instance
        // lock, so the two kinds are not held together here. Whoever still holds this journal gets
        // errors from its statements, while the next getInstance opens a fresh one.
        Locks locks(*this, false);
        closeConnection();
    }
    {
        std::lock_guard lock(g_instancesMutex);
        // On a repeated close the name may already belong to a newer journal, which has to stay in
        // the map.
        if (auto it = g_instances.find(cloudParentFolder_); it != g_instances.end() && it->second.get() == this)
            g_instances.erase(it);
    }
    trace(here("CloudDatabase", "close"), "close(): cloud database connection closed");
}

// If the log file cannot be written, the line goes to the trace so that the message is not lost.
void CloudDatabase::log(const std::string& message) {
    const std::string line = LogFile::localDateTime() + " [CLOUD API DATABASE]: " + message;
    if (!LogFile::append(LOG_NAME, line)) {
        trace(here("CloudDatabase", "log"), "log(): an error occurred: cannot append to " + std::string(LOG_NAME));
        trace(here("CloudDatabase", "log"), "log(): " + line);
    }
}

// The common end of a failed operation: it is counted, traced and logged. shortTrace drops the
// class prefix from the trace, while the log line keeps it. Failures around digests and kept edits
// do not come here; they are traced without being counted.
void CloudDatabase::fail(const std::string& operation, const std::exception& error, bool shortTrace) {
    errors_.fetch_add(1, std::memory_order_acq_rel);
    const std::string message = operation + "(): An error occurred: " + error.what();
    trace(here("CloudDatabase", operation), shortTrace ? message : "CloudDatabase::" + message);
    log("CloudDatabase::" + message);
}

// Server paths become local paths later: refuse what would leave the root.
bool CloudDatabase::refuseUnsafe(const std::string& operation,
                                 std::initializer_list<const std::optional<std::string>*> paths) {
    // Absent paths pass, and one bad path refuses the whole operation. Callers ask before they
    // take locks or touch rows, so a refusal leaves the journal as it was.
    for (const auto* path : paths) {
        if (*path && !SafePath::join(baseFolder_, **path)) {
            log("CloudDatabase::" + operation + "(): refused path: " + **path);
            return true;
        }
    }
    return false;
}

// ---- change events

void CloudDatabase::queue(Change type, const std::string& filePath, std::int64_t cloudId) {
    // pending_ mirrors the size of the queue and changes under the same lock, so the frame handler
    // can look at it without locking.
    std::lock_guard lock(affectedFilePathsMutex_);
    affectedFilePaths_.push_back({type, filePath, cloudId});
    pending_.store(affectedFilePaths_.size(), std::memory_order_release);
}

void CloudDatabase::dispatchUpload(const std::string& filePath, std::int64_t cloudId) {
    queue(Change::UPLOAD, filePath, cloudId);
}

void CloudDatabase::dispatchDownload(const std::string& filePath) { queue(Change::DOWNLOAD, filePath, -1); }

void CloudDatabase::dispatchRemove(const std::string& filePath) { queue(Change::REMOVE, filePath, -1); }

void CloudDatabase::enterFrameHandler() {
    // Called on every frame, so the common empty case costs one atomic load.
    if (pending_.load(std::memory_order_acquire) == 0) return;
    std::vector<Entry> entries;
    {
        std::lock_guard lock(affectedFilePathsMutex_);
        // The entries are taken out before a listener runs. A listener may therefore write to the
        // journal and queue more without blocking on this lock; those entries go out on a later
        // call.
        entries.swap(affectedFilePaths_);
        pending_.store(0, std::memory_order_release);
    }
    // Indexed by the numeric value of Change, so the order here has to match that enum.
    static constexpr const char* TYPES[] = {CloudDatabaseEvent::CHANGE, CloudDatabaseEvent::REMOVE,
                                            CloudDatabaseEvent::UPLOAD, CloudDatabaseEvent::DOWNLOAD};
    for (const Entry& entry : entries) {
        // One failing listener must not cost the other entries their events.
        try {
            CloudDatabaseEvent event(TYPES[static_cast<int>(entry.type)], entry.filePath, entry.cloudId);
            dispatchEvent(event);
        } catch (const std::exception& e) {
            log("CloudDatabase::enterFrameHandler(): An error occurred: " + std::string(e.what()));
        } catch (...) {
            log("CloudDatabase::enterFrameHandler(): An error occurred: unknown error");
        }
    }
}

// ---- per-path reads

std::vector<CloudActionRecord> CloudDatabase::getCloudActions2(const std::string& path, bool batch) {
    // An empty result can mean no rows or a failure. A failure partway returns the rows read until
    // then.
    std::vector<CloudActionRecord> records;
    Locks locks(*this, batch);
    try {
        Statement st(*this, sql::RECORDS);
        st.bind(1, path);
        while (st.step()) records.push_back(st.record());
    } catch (const std::exception& e) {
        fail("getCloudActions2", e);
    }
    return records;
}

std::optional<CloudActionRecord> CloudDatabase::getLastCloudAction(const std::string& path, const std::string&,
                                                                   bool batch) {
    // Last in the order in which RECORDS returns the rows. The getters below that take a path each
    // pick one field of this record.
    auto records = getCloudActions2(path, batch);
    if (records.empty()) return std::nullopt;
    return std::move(records.back());
}

std::optional<FileSystemCloudAction> CloudDatabase::getLastCloudActionAction2(const std::string& path, bool batch) {
    const auto last = getLastCloudAction(path, {}, batch);
    return last ? std::optional(last->action) : std::nullopt;
}

std::int64_t CloudDatabase::getLastCloudActionCloudId2(const std::string& path, bool batch) {
    const auto last = getLastCloudAction(path, {}, batch);
    // -1 stands both for no record and for a record without a cloud id.
    return last ? last->cloudId : -1;
}

std::int64_t CloudDatabase::getLastCloudActionTimestamp2(const std::string& path, bool batch) {
    const auto last = getLastCloudAction(path, {}, batch);
    // -1 means no record, 0 a record whose time is missing or unreadable.
    return last ? last->timestamp.value_or(0) : -1;
}

std::optional<std::string> CloudDatabase::getLastCloudActionMovedFrom2(const std::string& path, bool batch) {
    const auto last = getLastCloudAction(path, {}, batch);
    return last ? last->filePathMovedFrom : std::nullopt;
}

std::optional<std::string> CloudDatabase::getLastCloudActionMovedFromOrigin2(const std::string& path, bool batch) {
    const auto last = getLastCloudAction(path, {}, batch);
    return last ? last->filePathMovedFromOrigin : std::nullopt;
}

std::optional<FileSystemCloudAction> CloudDatabase::getLastCloudActionByCloudId(bool folder, std::int64_t cloudId,
                                                                                 bool batch) {
    // If several rows carry the id, the last one returned decides. No row and a failure both leave
    // this without a value.
    std::optional<FileSystemCloudAction> result;
    Locks locks(*this, batch);
    try {
        Statement st(*this, folder ? sql::ACTION_BY_FOLDER_ID : sql::ACTION_BY_FILE_ID);
        st.bind(1, cloudId);
        while (st.step()) result = stringToCloudAction(st.text(0));
    } catch (const std::exception& e) {
        fail("getLastCloudActionByCloudId", e);
    }
    return result;
}

// Takes the statement lock but not the batch lock, so it does not wait for a batch on another
// thread. Errors pass through to the caller instead of going to fail.
std::int64_t CloudDatabase::countRequest(std::string_view text, const std::vector<std::string>& texts) {
    std::lock_guard lock(mutex_); // re-entered by the folder state; guards the statement cache for other callers
    Statement st(*this, text);
    for (std::size_t i = 0; i < texts.size(); ++i) st.bind(static_cast<int>(i + 1), texts[i]);
    if (!st.step()) return 0;
    return readInteger(st.text(0)).value_or(0);
}

std::int64_t CloudDatabase::fileCountWithActionRequest(const std::string& folderPath, const std::string& actionText) {
    return countRequest(sql::COUNT_UNDER_WITH_ACTION, {folderPath, actionText});
}

std::int64_t CloudDatabase::localChangeCount() {
    // Root paths carry no folder prefix, so the whole root is counted by action.
    return countRequest(sql::COUNT_WITH_EITHER_ACTION, {cloudActionToString(CLOUD_ACTION_LOCAL_UPDATED),
                                                        cloudActionToString(CLOUD_ACTION_LOCAL_DELETED)});
}

std::optional<FileSystemCloudAction> CloudDatabase::getFolderLastCloudActionAction2(const std::string& path,
                                                                                     bool batch) {
    const auto own = getLastCloudActionAction2(path, batch);
    if (!own) return std::nullopt;
    const FileSystemCloudAction a = *own;
    // A pending action of the folder itself settles the answer. With another action, such as a
    // synced one, the items beneath it are counted.
    if (a == CLOUD_ACTION_LOCAL_DELETED || a == CLOUD_ACTION_LOCAL_UPDATED || a == CLOUD_ACTION_CLOUD_DELETED ||
        a == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED)
        return a;
    std::int64_t ld, lu, cd, ns;
    {
        // The four counts are taken under one lock, so they describe the same moment.
        Locks locks(*this, batch);
        try {
            ld = fileCountWithActionRequest(path, cloudActionToString(CLOUD_ACTION_LOCAL_DELETED));
            lu = fileCountWithActionRequest(path, cloudActionToString(CLOUD_ACTION_LOCAL_UPDATED));
            cd = fileCountWithActionRequest(path, cloudActionToString(CLOUD_ACTION_CLOUD_DELETED));
            ns = fileCountWithActionRequest(path, cloudActionToString(CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED));
        } catch (const std::exception& e) {
            errors_.fetch_add(1, std::memory_order_acq_rel);
            trace(here("CloudDatabase", "getFolderLastCloudActionAction2"),
                  "getFolderLastCloudActionAction2(): An error occurred: " + std::string(e.what()));
            log("CloudDatabase::getFolderLastCloudActionAction2(): An error occurred: " + std::string(e.what()));
            return a;
        }
    }
    if (ld + lu + cd + ns == 0) return a;
    // The largest count wins: 1 locally deleted and 3 locally updated give LOCAL_UPDATED. With 2
    // locally updated and 2 not synced there is no winner and the folder's own action stays.
    // Deletions that are equal on both sides and outnumber the rest give CLOUD_DELETED.
    if (ld > lu && ld > cd && ld > ns) return CLOUD_ACTION_LOCAL_DELETED;
    if (lu > ld && lu > cd && lu > ns) return CLOUD_ACTION_LOCAL_UPDATED;
    if (cd > lu && cd > ns) return CLOUD_ACTION_CLOUD_DELETED;
    if (ns > ld && ns > lu && ns > cd) return CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED;
    return a;
}

// ---- lookups and listings

std::optional<std::string> CloudDatabase::pathLookup(std::string_view text, const std::string& operation,
                                                     const std::vector<std::string>& texts,
                                                     std::optional<std::int64_t> number, bool batch) {
    // The last row returned wins. No value can mean no row, a NULL in the column or a failure that
    // has been logged.
    std::optional<std::string> result;
    Locks locks(*this, batch);
    try {
        Statement st(*this, text);
        // The texts take the first parameters and the number the one after them, so a statement
        // used here must number its parameters that way.
        int index = 1;
        for (const auto& t : texts) st.bind(index++, t);
        if (number) st.bind(index, *number);
        while (st.step()) result = st.text(0);
    } catch (const std::exception& e) {
        fail(operation, e);
    }
    return result;
}

bool CloudDatabase::hasFile(const std::string& path, bool folder, bool batch) {
    return pathLookup(sql::HAS_FILE, "hasFile", {path}, folder ? 1 : 0, batch).has_value();
}

std::optional<std::string> CloudDatabase::getFileByCloudId(bool folder, std::int64_t cloudId, bool batch) {
    return pathLookup(folder ? sql::FILE_BY_FOLDER_ID : sql::FILE_BY_FILE_ID, "getFileByCloudId", {}, cloudId, batch);
}

std::optional<std::string> CloudDatabase::getFileByMovedFrom(bool folder, const std::string& origin, bool batch) {
    return pathLookup(sql::FILE_BY_KIND_AND_ORIGIN, "getFileByMovedFrom", {origin}, folder ? 1 : 0, batch);
}

std::optional<std::string> CloudDatabase::getFileByMovedFromOrigin(const std::string& origin, bool batch) {
    return pathLookup(sql::FILE_BY_ORIGIN, "getFileByMovedFromOrigin", {origin}, std::nullopt, batch);
}

std::optional<std::string> CloudDatabase::getMovedFromFileByCloudId(bool folder, std::int64_t cloudId, bool batch) {
    return pathLookup(folder ? sql::MOVED_FROM_BY_FOLDER_ID : sql::MOVED_FROM_BY_FILE_ID, "getMovedFromFileByCloudId",
                      {}, cloudId, batch);
}

std::optional<std::string> CloudDatabase::getMovedFromOriginFileByCloudId(bool folder, std::int64_t cloudId,
                                                                          bool batch) {
    return pathLookup(folder ? sql::ORIGIN_BY_FOLDER_ID : sql::ORIGIN_BY_FILE_ID, "getMovedFromOriginFileByCloudId", {},
                      cloudId, batch);
}

bool CloudDatabase::isFolder(const std::string& path, bool batch) {
    Locks locks(*this, batch);
    try {
        Statement st(*this, sql::IS_FOLDER);
        st.bind(1, path);
        // The first row decides. An unknown path counts as no folder, and so does a failed lookup.
        return st.step() && st.flag(0);
    } catch (const std::exception& e) {
        fail("isFolder", e);
    }
    return false;
}

std::vector<CloudFileRecord> CloudDatabase::getFiles(bool batch) {
    std::vector<CloudFileRecord> records;
    Locks locks(*this, batch);
    try {
        Statement st(*this, sql::FILES);
        while (st.step()) {
            CloudFileRecord r;
            // These positions follow the column order of FILES. readSyncedTimes reads the same
            // statement by the same numbers, so a change to its columns has to be carried into
            // both.
            r.folder = st.flag(1);
            r.filePath = st.text(0).value_or("");
            r.cloudId = st.cloudId(r.folder ? 3 : 2);
            r.action = stringToCloudAction(st.text(4));
            r.cloudTimestamp = readInteger(st.text(5));
            r.filePathMovedFromOrigin = st.text(6);
            records.push_back(std::move(r));
        }
    } catch (const std::exception& e) {
        fail("getFiles", e);
    }
    return records;
}

std::vector<std::string> CloudDatabase::getFilesFromFilePath(const std::string& path, bool batch) {
    std::vector<std::string> paths;
    Locks locks(*this, batch);
    try {
        trace(here("CloudDatabase", "getFilesFromFilePath"), std::string(sql::PATH_AND_UNDER) + " [?1=" + path + "]");
        Statement st(*this, sql::PATH_AND_UNDER);
        st.bind(1, path);
        while (st.step()) paths.push_back(st.text(0).value_or(""));
    } catch (const std::exception& e) {
        fail("getFilesFromFilePath", e);
    }
    return paths;
}

std::vector<CloudActionRecord> CloudDatabase::getMovedFromCloudActions(bool batch) {
    std::vector<CloudActionRecord> records;
    Locks locks(*this, batch);
    try {
        // A read that writes first. If this step fails, as it does on a read-only journal, the
        // list stays empty and the error is logged.
        Statement(*this, sql::CLEAR_MOVED_BACK).run();
        Statement st(*this, sql::MOVED);
        while (st.step()) records.push_back(st.record());
    } catch (const std::exception& e) {
        fail("getMovedFromCloudActions", e);
    }
    return records;
}

// ---- writes

std::int64_t CloudDatabase::modificationTime(const std::string& filePath) const {
    const auto file = SafePath::join(baseFolder_, filePath);
    struct stat st {};
    // 0 covers a refused path as well as a file that is gone, for instance one deleted between the
    // change and this call.
    if (!file || ::stat(file->c_str(), &st) != 0) return 0;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

std::optional<std::string> CloudDatabase::getTextDigest(std::int64_t cloudId, bool batch) {
    // -1 means the item has no cloud id, so there is nothing to look up. A failed read is traced
    // and looks to the caller like a missing digest.
    if (cloudId == -1) return std::nullopt;
    Locks locks(*this, batch);
    try {
        Statement st(*this, sql::DIGEST_BY_ID);
        st.bind(1, cloudId);
        if (st.step()) return st.text(0);
    } catch (const std::exception& e) {
        trace(here("CloudDatabase", "getTextDigest"), std::string("getTextDigest(): ") + e.what());
    }
    return std::nullopt;
}

void CloudDatabase::setTextDigest(std::int64_t cloudId, const std::string& digest, bool batch) {
    // On a read-only journal the digest is passed over without attempting a write that would fail.
    if (cloudId == -1 || isReadOnly()) return;
    Locks locks(*this, batch);
    try {
        Statement(*this, sql::SET_DIGEST).bind(1, cloudId).bind(2, digest).run();
    } catch (const std::exception& e) {
        trace(here("CloudDatabase", "setTextDigest"), std::string("setTextDigest(): ") + e.what());
    }
}

std::map<std::int64_t, std::int64_t> CloudDatabase::getEditsKeptOver(bool batch) {
    std::map<std::int64_t, std::int64_t> kept;
    Locks locks(*this, batch);
    try {
        Statement st(*this, sql::EDITS_KEPT);
        while (st.step()) {
            const auto id = readInteger(st.text(0)), time = readInteger(st.text(1));
            // Rows whose id or time is not a number are left out.
            if (id && time) kept[*id] = *time;
        }
    } catch (const std::exception& e) {
        trace(here("CloudDatabase", "getEditsKeptOver"), std::string("getEditsKeptOver(): ") + e.what());
    }
    return kept;
}

void CloudDatabase::setEditKeptOver(std::int64_t cloudId, std::optional<std::int64_t> cloudTime, bool batch) {
    if (cloudId == -1 || isReadOnly()) return;
    Locks locks(*this, batch);
    try {
        // A given time is stored for the id; no value removes the entry.
        if (cloudTime) Statement(*this, sql::SET_EDIT_KEPT).bind(1, cloudId).bind(2, *cloudTime).run();
        else Statement(*this, sql::DELETE_EDIT_KEPT).bind(1, cloudId).run();
    } catch (const std::exception& e) {
        trace(here("CloudDatabase", "setEditKeptOver"), std::string("setEditKeptOver(): ") + e.what());
    }
}

void CloudDatabase::setFileCloudId(const std::string& filePath, bool folder, std::int64_t cloudId, bool batch) {
    const std::optional<std::string> path = filePath;
    if (refuseUnsafe("setFileCloudId", {&path})) return;
    Locks locks(*this, batch);
    try {
        // Files and folders keep their cloud ids in separate columns, so the kind picks the
        // statement.
        Statement(*this, folder ? sql::SET_FOLDER_ID : sql::SET_FILE_ID).bind(1, filePath).bind(2, cloudId).run();
    } catch (const std::exception& e) {
        fail("setFileCloudId", e);
    }
}

bool CloudDatabase::setCloudActionMovedFromOrigin2(const std::string& filePath,
                                                   const std::optional<std::string>& movedFrom,
                                                   const std::optional<std::string>& movedFromOrigin, bool batch) {
    const std::optional<std::string> path = filePath;
    if (refuseUnsafe("setCloudActionMovedFromOrigin2", {&path, &movedFrom, &movedFromOrigin})) return false;
    Locks locks(*this, batch);
    try {
        // Absent marks are bound as NULL. True means the statement ran, not that a row had this
        // path.
        Statement(*this, sql::SET_MOVE_MARKS).bind(1, filePath).bind(2, movedFrom).bind(3, movedFromOrigin).run();
        return true;
    } catch (const std::exception& e) {
        fail("setCloudActionMovedFromOrigin2", e);
        return false;
    }
}

namespace {

// The stored time and the queued change of each action.
struct ActionEffect {
    enum class Time { ARGUMENT, FILE, NOW } time;
    // addCloudAction2 casts this number to Change, so the two have to agree.
    std::optional<int> change; // index into the change kinds: 0 CHANGE, 1 REMOVE
};

// A local update stores the file's own modification time, a cloud deletion the current time of the
// sync clock, and the rest the caller's timestamp. The synced action with unknown text queues no
// event.
ActionEffect effectOf(FileSystemCloudAction action) {
    switch (action) {
    case CLOUD_ACTION_LOCAL_DELETED: return {ActionEffect::Time::ARGUMENT, 1};
    case CLOUD_ACTION_LOCAL_UPDATED: return {ActionEffect::Time::FILE, 0};
    case CLOUD_ACTION_CLOUD_DELETED: return {ActionEffect::Time::NOW, 1};
    case CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN: return {ActionEffect::Time::ARGUMENT, std::nullopt};
    default: return {ActionEffect::Time::ARGUMENT, 0};
    }
}

} // namespace

void CloudDatabase::readSyncedTimes() {
    // Filled once per connection; the caller holds the statement lock.
    if (syncedTimesRead_) return;
    try {
        Statement st(*this, sql::FILES);
        while (st.step()) {
            const auto action = stringToCloudAction(st.text(4));
            const std::int64_t id = st.cloudId(2);
            const auto time = readInteger(st.text(5));
            if (st.flag(1) || id == -1 || !time) continue;
            if (isSyncedAction(action)) {
                // Assigned here but only emplaced for a waiting download below, so a synced row's
                // time wins whichever row comes first. A waiting row of time 1000 with no synced
                // row beside it gives 999.
                syncedTimes_[id] = *time;
                if (action == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN) syncedTextUnknown_.insert(id);
            }
            // A download waiting: last in step before the cloud's change it waits for.
            else if (action == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED) syncedTimes_.emplace(id, *time - 1);
        }
        // Set after the last row, so the next call reads again if this one failed.
        syncedTimesRead_ = true;
    } catch (const std::exception& e) {
        // Not a journal error: without these times an edit is weighed by its row alone.
        trace(here("CloudDatabase", "readSyncedTimes"), std::string("readSyncedTimes(): ") + e.what());
    }
}

// Answered from memory, because an edit replaces the synced row and its sync time would go with
// it.
std::optional<std::int64_t> CloudDatabase::lastSyncedTime(std::int64_t cloudId, bool batch) {
    if (cloudId == -1) return std::nullopt;
    Locks locks(*this, batch);
    readSyncedTimes();
    const auto it = syncedTimes_.find(cloudId);
    if (it == syncedTimes_.end()) return std::nullopt;
    return it->second;
}

// Like the time, this still answers after a local change has replaced the synced row, since
// addCloudAction2 keeps the set current.
bool CloudDatabase::lastSyncTextUnknown(std::int64_t cloudId, bool batch) {
    if (cloudId == -1) return false;
    Locks locks(*this, batch);
    readSyncedTimes();
    return syncedTextUnknown_.contains(cloudId);
}

// Replaces the row of filePath, and that of movedFrom if given, by one new row and then queues the
// event. False means that a path was refused or that the statements failed and were undone; NONE
// throws instead.
bool CloudDatabase::addCloudAction2(const std::string& filePath, bool folder, FileSystemCloudAction action,
                                    const std::optional<std::string>& movedFrom, std::int64_t timestamp,
                                    std::int64_t cloudId, bool batch) {
    if (action == NONE) throw std::runtime_error("CloudDatabase::addCloudAction2(): FileSystemCloudAction.NONE not supported!");
    const std::optional<std::string> path = filePath;
    if (refuseUnsafe("addCloudAction2", {&path, &movedFrom})) return false;
    const ActionEffect effect = effectOf(action);
    {
        Locks locks(*this, batch);
        // Has to come before the deletes below, which may remove the row that holds the last
        // synced time.
        readSyncedTimes();
        try {
            std::int64_t stored = timestamp;
            if (effect.time == ActionEffect::Time::FILE) stored = modificationTime(filePath);
            if (effect.time == ActionEffect::Time::NOW) stored = SyncClock::get().nowSeconds();
            Savepoint savepoint(*this);
            std::optional<std::string> origin;
            // The source row is about to go, so its origin is read first and carried along. If
            // ORIGIN_OF_PATH yields a for b, moving b to c stores c with b as moved from and a as
            // origin. An empty text counts as no origin.
            if (movedFrom) {
                Statement st(*this, sql::ORIGIN_OF_PATH);
                st.bind(1, *movedFrom);
                while (st.step()) {
                    origin = st.text(0);
                    if (origin && origin->empty()) origin.reset();
                }
            }
            Statement(*this, sql::DELETE_PATH).bind(1, filePath).run();
            if (movedFrom) Statement(*this, sql::DELETE_PATH).bind(1, *movedFrom).run();
            hook("addCloudAction2");
            Statement insert(*this, sql::INSERT);
            insert.bind(1, filePath).bind(2, std::int64_t{folder});
            // The id goes into the column for its kind and the other column stays NULL. An id of
            // -1 leaves both NULL.
            if (!folder && cloudId != -1) insert.bind(3, cloudId); else insert.bindNull(3);
            if (folder && cloudId != -1) insert.bind(4, cloudId); else insert.bindNull(4);
            insert.bind(5, cloudActionToString(action)).bind(6, movedFrom).bind(7, origin).bind(8, stored).run();
            savepoint.commit();
            // Done after the savepoint's commit, so a failed statement leaves the remembered time
            // alone. An action that is not a synced one leaves it too, so a later edit can still
            // be weighed against the last sync.
            if (!folder && cloudId != -1 && isSyncedAction(action)) {
                syncedTimes_[cloudId] = stored;
                if (action == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN) syncedTextUnknown_.insert(cloudId);
                else syncedTextUnknown_.erase(cloudId);
            }
        } catch (const std::exception& e) {
            fail("addCloudAction2", e, true);
            return false;
        }
    }
    if (effect.change) queue(static_cast<Change>(*effect.change), filePath, cloudId);
    return true;
}

// Does what addCloudAction2 does but keeps the row's move marks, which a plain replacement would
// delete with the old row.
bool CloudDatabase::addCloudAction3(const std::string& filePath, bool folder, FileSystemCloudAction action,
                                    std::int64_t timestamp, std::int64_t cloudId, bool batch) {
    if (action == NONE) throw std::runtime_error("CloudDatabase::addCloudAction2(): FileSystemCloudAction.NONE not supported!");
    std::unique_lock batchLock(batchMutex_, std::defer_lock);
    if (!batch) batchLock.lock();
    // Held across the reads and both writes, so no other thread's statement lands inside the unit.
    std::lock_guard statementLock(mutex_);
    std::optional<std::string> movedFrom, origin;
    // A move needs the cloud's item: a row that goes without a cloud id (a document kept to go up as a new one)
    // keeps no marks, or its move would be planned, and refused, in every session.
    if (const auto last = getLastCloudAction(filePath, {}, true); last && last->cloudId != -1 && cloudId != -1) {
        movedFrom = getLastCloudActionMovedFrom2(filePath, true);
        origin = getLastCloudActionMovedFromOrigin2(filePath, true);
    }
    try {
        Savepoint savepoint(*this);
        // The savepoint of this call nests in the one above. When either write fails, returning
        // leaves the outer one uncommitted, and its destructor also undoes a row already written.
        if (!addCloudAction2(filePath, folder, action, std::nullopt, timestamp, cloudId, true)) return false;
        // Marks are put back only if there is an origin. If the old row had no moved-from path,
        // the origin stands in for it.
        if (origin && !setCloudActionMovedFromOrigin2(filePath, movedFrom ? movedFrom : origin, origin, true))
            return false;
        savepoint.commit();
    } catch (const std::exception& e) {
        fail("addCloudAction3", e);
        return false;
    }
    return true;
}

bool CloudDatabase::moveCloudFolderSubItemsAction2(const std::string& previousPath, const std::string& newPath,
                                                   bool batch) {
    const std::optional<std::string> from = previousPath, to = newPath;
    if (refuseUnsafe("moveCloudFolderSubItemsAction2", {&from, &to})) return false;
    {
        Locks locks(*this, batch);
        try {
            // Collected before the first change, because altering a table under a running select
            // can make it skip or repeat rows.
            std::vector<CloudActionRecord> records;
            {
                Statement st(*this, sql::UNDER);
                st.bind(1, previousPath);
                while (st.step()) records.push_back(st.record());
            }
            // Moving a to b makes this 2: a/x/y.txt loses its first two bytes, and x/y.txt becomes
            // b/x/y.txt.
            const std::size_t prefix = previousPath.size() + 1; // bytes: the rows begin with previousPath + "/"
            Savepoint savepoint(*this);
            for (const CloudActionRecord& r : records) {
                Statement(*this, sql::DELETE_PATH).bind(1, r.filePath).run();
                hook("moveCloudFolderSubItemsAction2");
                Statement insert(*this, sql::INSERT);
                insert.bind(1, newPath + "/" + r.filePath.substr(prefix)).bind(2, std::int64_t{r.folder});
                if (!r.folder && r.cloudId != -1) insert.bind(3, r.cloudId); else insert.bindNull(3);
                if (r.folder && r.cloudId != -1) insert.bind(4, r.cloudId); else insert.bindNull(4);
                insert.bind(5, cloudActionToString(r.action)).bind(6, r.filePathMovedFrom).bind(7, r.filePathMovedFromOrigin);
                // A time that was missing or unreadable is stored as NULL instead of turning into
                // 0.
                if (r.timestamp) insert.bind(8, *r.timestamp); else insert.bindNull(8);
                insert.run();
            }
            savepoint.commit();
        } catch (const std::exception& e) {
            fail("moveCloudFolderSubItemsAction2", e, true);
            return false;
        }
    }
    // One event for the folder stands for all the rows moved.
    queue(Change::CHANGE, newPath, -1);
    return true;
}

// Forgets a folder and what lies under it, except items with both a cloud id and a move mark,
// which are kept together with their contents. All the deletes share one savepoint, so a failure
// restores every row.
bool CloudDatabase::removeRemovedCloudFolderActions2(const std::string& folderPath, bool batch) {
    {
        Locks locks(*this, batch);
        try {
            std::vector<CloudActionRecord> records;
            {
                Statement st(*this, sql::UNDER);
                st.bind(1, folderPath);
                while (st.step()) records.push_back(st.record());
            }
            std::vector<std::string> kept;
            // A path lies within a kept one if it equals it or goes on with a slash. With a/b
            // kept, a/b/c stays too, whereas a/bc is judged by itself.
            const auto within = [&](const std::string& path) {
                return std::any_of(kept.begin(), kept.end(), [&](const std::string& k) {
                    return path == k || (path.size() > k.size() && path.starts_with(k) && path[k.size()] == '/');
                });
            };
            Savepoint savepoint(*this);
            Statement(*this, sql::DELETE_PATH).bind(1, folderPath).run();
            for (const CloudActionRecord& r : records) {   // by path: a folder before what lies in it
                // Depends on UNDER returning a folder ahead of its contents. In another order,
                // rows could be deleted before the kept folder above them was seen.
                if (within(r.filePath)) continue;
                if (r.cloudId != -1 && (r.filePathMovedFrom || r.filePathMovedFromOrigin)) {
                    kept.push_back(r.filePath);
                    continue;
                }
                Statement(*this, sql::DELETE_PATH).bind(1, r.filePath).run();
            }
            savepoint.commit();
        } catch (const std::exception& e) {
            fail("removeRemovedCloudFolderActions2", e, true);
            return false;
        }
    }
    queue(Change::REMOVE, folderPath, -1);
    return true;
}

std::optional<std::int64_t> CloudDatabase::addPendingMove(const std::string& from, const std::string& to, bool folder,
                                                          bool batch, bool cloud) {
    Locks locks(*this, batch);
    try {
        // The note is on the disk before the move it notes is (a commit of its own flushes the log): a power cut
        // right after the rename keeps it, where the other commits may lose their last whole operations.
        const bool own = sqlite3_get_autocommit(connection_) != 0;
        // SQLite does not let this setting change inside a transaction. Within a Run or a
        // savepoint the step is left out, and the note is committed with that transaction.
        if (own) exec("PRAGMA synchronous=FULL");
        // Puts the setting back on every way out of the block, a failed insert included, so that
        // later commits stay cheap. A null db means it was not changed.
        struct Normal {
            CloudDatabase* db;
            ~Normal() {
                if (!db) return;
                try {
                    db->exec("PRAGMA synchronous=NORMAL");
                } catch (const std::exception& e) {
                    trace(here("CloudDatabase", "addPendingMove"), e.what());
                }
            }
        } normal{own ? this : nullptr};
        Statement(*this, sql::ADD_PENDING_MOVE)
            .bind(1, from)
            .bind(2, to)
            .bind(3, std::int64_t{folder})
            .bind(4, std::int64_t{cloud})
            .run();
        // Read under the same statement lock as the insert, so no other insert of this journal can
        // come between. removePendingMove takes this id.
        return sqlite3_last_insert_rowid(connection_);
    } catch (const std::exception& e) {
        fail("addPendingMove", e);
        return std::nullopt;
    }
}

// True means the delete ran, even if no note had the id.
bool CloudDatabase::removePendingMove(std::int64_t id, bool batch) {
    Locks locks(*this, batch);
    try {
        Statement(*this, sql::DELETE_PENDING_MOVE).bind(1, id).run();
        return true;
    } catch (const std::exception& e) {
        fail("removePendingMove", e);
        return false;
    }
}

std::vector<CloudDatabase::PendingMove> CloudDatabase::getPendingMoves(bool batch) {
    std::vector<PendingMove> moves;
    Locks locks(*this, batch);
    try {
        Statement st(*this, sql::PENDING_MOVES);
        // A note with an unreadable id is still listed, with -1 in its place.
        while (st.step())
            moves.push_back({readInteger(st.text(0)).value_or(-1), st.text(1).value_or(""), st.text(2).value_or(""),
                             st.flag(3), st.flag(4)});
    } catch (const std::exception& e) {
        fail("getPendingMoves", e);
    }
    return moves;
}

// Both locks are held until the callback is done, so other threads wait. Operations called inside
// lock again on the same thread, and their savepoints nest in this one.
bool CloudDatabase::together(const std::function<void()>& writes, bool batch) {
    Locks locks(*this, batch);
    // Optional, so that a failure to open the unit can be told apart from an exception thrown by
    // the writes.
    std::optional<Savepoint> savepoint;
    try {
        savepoint.emplace(*this);
    } catch (const std::exception& e) {
        // No unit to be had (a closed journal): the writes go one by one, failing as they would alone.
        fail("together", e);
        writes();
        return false;
    }
    // An exception from the callback goes on to the caller, and the savepoint's destructor undoes
    // the writes on the way. An operation that merely returns false undoes its own statements, not
    // those of the others.
    writes();
    try {
        savepoint->commit();
        return true;
    } catch (const std::exception& e) {
        fail("together", e);
        return false;
    }
}

bool CloudDatabase::removeCloudAction2(const std::string& filePath, bool folder, bool batch) {
    {
        Locks locks(*this, batch);
        try {
            Savepoint savepoint(*this);
            Statement(*this, sql::DELETE_PATH).bind(1, filePath).run();
            // A folder takes the rows beneath it along in the same savepoint, so if this delete
            // fails the folder's own row comes back as well.
            if (folder) Statement(*this, sql::DELETE_UNDER).bind(1, filePath).run();
            savepoint.commit();
        } catch (const std::exception& e) {
            fail("removeCloudAction2", e, true);
            return false;
        }
    }
    queue(Change::REMOVE, filePath, -1);
    return true;
}

} // namespace utils
