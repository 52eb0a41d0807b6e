/*
 * Converts the first-version journals of both roots on a worker thread. For a logged-in user the
 * old file is set aside, its rows are copied into a new journal made from a template, and the
 * service's change lists are replayed to find the cloud id for each path. Without a login the old
 * file is just set aside. Failures and shutdown go through cancelMigration(), which closes the
 * connections and raises a flag; thread() does the roll-back afterwards, while the journals are
 * still held closed. The owner polls messages and flags from its own thread.
 */
#include "popups/clouddatabasemigration/MigrationRun.h"

#include "api/API.h"
#include "platform/Assets.h"
#include "platform/AtomicFile.h"
#include "popups/clouddatabasemigration/Migration.h"
#include "settings/ApplicationSettings.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudDatabaseConnection.h"
#include "utils/Error.h"
#include "sync/IncrementalCloudItemInternalAction.h"
#include "utils/SafePath.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace popups::clouddatabasemigration {

using utils::CloudDatabase;

namespace {

// thread() takes its two holds by index from this array, so a further root would need a hold of
// its own.
const char* const ROOTS[] = {"Drills", "Sessions"};
const char* const SINCE_THE_START = "1970-01-01T00:00:00.0000000Z";

// Rounds down, so 100% appears only when the count reaches the total: 2 of 3 gives 66%, 3 of 3
// gives 100%.
std::string percent(std::int64_t count, double total) {
    return std::to_string(static_cast<std::int64_t>(std::floor(static_cast<double>(count) / total * 100))) + "%";
}

} // namespace

MigrationRun::MigrationRun() = default;

// A std::thread destroyed while still joinable terminates the program, hence the join here.
MigrationRun::~MigrationRun() { join(); }

// The running flag is raised before the thread exists, so isRunning() does not depend on when the
// thread gets scheduled.
void MigrationRun::start() {
    Migration::setRunning(true);
    thread_ = std::thread([this] { thread(); });
}

void MigrationRun::join() {
    if (thread_.joinable()) thread_.join();
}

// No exception may leave this function, since one escaping a std::thread ends the process. The
// inner try handles conversion errors, the outer one a failure to take the holds or to roll back.
void MigrationRun::thread() {
    Migration::setRunning(true);
    try {
        // The journals stay closed while their files are set aside, replaced and perhaps put back.
        const CloudDatabase::ConversionHold drills(ROOTS[0]);
        const CloudDatabase::ConversionHold sessions(ROOTS[1]);
        // This block ends inside the scope of both holds, so the roll-back below finishes before
        // either journal can be opened again.
        try {
            for (const char* root : ROOTS) migrate(root);
        } catch (const std::exception& e) {
            Migration::log("MigrationPopUp.thread(): An error occurred: " + std::string(e.what()));
            // A cancellation already recorded keeps its own text. The connections are passed as
            // null because those of convertDatabase() were destroyed when the exception unwound
            // it.
            if (!isCancelled()) cancelMigration(nullptr, nullptr, {}, e.what());
        }
        // Both roots are rolled back, not just the failing one: if Sessions fails, a Drills
        // journal converted earlier in this run is put back too. The shutdown test covers an exit
        // that begins after the last check inside the conversion.
        if (isCancelled() || Migration::isShuttingDown()) {
            for (const char* root : ROOTS) Migration::rollbackDatabase(root);
        }
    } catch (...) {
        Migration::log("MigrationPopUp.thread(): An error occurred while holding the journals");
    }
    // Reached after success, cancellation and exceptions alike. The running flag falls last, once
    // the other two flags are settled.
    finished_.store(true, std::memory_order_release);
    Migration::setRequired(false);
    Migration::setRunning(false);
}

// A cancellation in the first root keeps the second from being started. Versions other than 1 (no
// file, unknown layout, already current) are left untouched.
void MigrationRun::migrate(const std::string& root) {
    if (isCancelled()) return;
    if (Migration::getCloudDatabaseVersion(root) != 1) return;
    if (api::API::get_loggedIn()) convertDatabase(root);
    else convertDatabaseNoCloud(root);
}

std::optional<std::string> MigrationRun::convertDatabaseNoCloud(const std::string& root) {
    const std::string p = Migration::getCloudDatabaseFilePath(root);
    setMessage(progress({api::API::t("Converting", "20020"), Migration::getCloudParentFolderLocalization(root),
                         api::API::t("Database", "20021")}));
    std::string error;
    if (!CloudDatabase::renameDatabaseFiles(p, p + Migration::KEPT_SUFFIX, error)) {
        Migration::log("MigrationPopUp.convertDatabase(): could not rename v1 cloud database: " + p + ": " + error);
        cancelMigration(nullptr, nullptr, p, "Could not rename v1 cloud database");
        return std::nullopt;
    }
    // Noted only after the rename succeeded, because the roll-back goes by this note and must not
    // act on a root whose files never moved.
    Migration::noteSetAside(root);
    return p;
}

// Works in phases: set aside, create the new journal, copy the rows, fetch the changes, reduce
// them to the latest state per path, write the ids. Each failing phase cancels the run and
// returns; the files are put back by thread(), not here.
void MigrationRun::convertDatabase(const std::string& root) {
    const auto set = convertDatabaseNoCloud(root);
    if (!set) return;
    const std::string& p = *set;
    // The path is free now that the old files have been renamed, so the template can be written
    // there as the new journal.
    const auto bytes = platform::Assets::getBytes(CloudDatabase::TEMPLATE_ASSET);
    const auto written = bytes ? platform::writeFileAtomic(p, *bytes) : platform::IoResult{false, "template missing"};
    if (!written) {
        // Without a new journal the set-aside ids would be abandoned: cancel, which puts the root back.
        Migration::log("MigrationPopUp.convertDatabase(): could not create v2 cloud database: " + p + ": " + written.error);
        cancelMigration(nullptr, nullptr, p, "Could not create v2 cloud database");
        return;
    }
    std::unique_ptr<Connection> f, n;
    try {
        // Read-only, because this file is what a roll-back returns to the user.
        f = std::make_unique<Connection>(p + Migration::KEPT_SUFFIX, Connection::Access::READ_ONLY);
    } catch (const std::exception& e) {
        Migration::log("MigrationPopUp.convertDatabase(): could not open v1 cloud database: " + p + ": " + e.what());
        cancelMigration(nullptr, nullptr, p, "Could not open v1 cloud database");
        return;
    }
    try {
        n = std::make_unique<Connection>(p, Connection::Access::READ_WRITE);
    } catch (const std::exception& e) {
        Migration::log("MigrationPopUp.convertDatabase(): could not open v2 cloud database: " + p + ": " + e.what());
        cancelMigration(f.get(), nullptr, p, "Could not open v2 cloud database");
        return;
    }
    if (shutdownCheck(f.get(), n.get(), p)) return;
    setMessage(progress({api::API::t("Cloning", "20022"), root, api::API::t("Database", "20021")}));

    // Row count of the old journal, the base of the percentages in both the copy and the update
    // phase.
    double total = 0;
    std::vector<utils::CloudActionRecord> rows;
    try {
        total = f->countRows();
        if (shutdownCheck(f.get(), n.get(), p)) return;
        rows = f->readFirstVersionRows();
    } catch (const std::exception& e) {
        Migration::log("MigrationPopUp.convertDatabase(): An v1 cloud database error occurred: " + std::string(e.what()));
        cancelMigration(f.get(), n.get(), p, "An v1 cloud database error occurred: " + std::string(e.what()));
        return;
    }

    // Shared by the two write phases; it closes both connections through cancelMigration(), so the
    // caller has only to return.
    auto v2Failed = [&](const std::exception& e) {
        Migration::log("MigrationPopUp.convertDatabase(): An v2 cloud database error occurred: " + std::string(e.what()));
        cancelMigration(f.get(), n.get(), p, "An v2 cloud database error occurred: " + std::string(e.what()));
    };
    try {
        // One transaction spans the whole copy, so the new journal receives either all the rows or
        // none.
        n->begin();
        Connection::RowCopy copy(*n);
        std::int64_t copied = 0;
        for (const utils::CloudActionRecord& r : rows) {
            if (shutdownCheck(f.get(), n.get(), p)) return;
            copy.add(r);
            setMessage(progress({api::API::t("Cloning", "20022"), root, api::API::t("Database", "20021"), "-",
                                 percent(++copied, total)}));
        }
        n->commit();
    } catch (const std::exception& e) {
        v2Failed(e);
        return;
    }
    if (shutdownCheck(f.get(), n.get(), p)) return;

    // The list is a member that both fetches append to, so the entries of the previous root must
    // go first.
    changes_.clear();
    setMessage(progress({api::API::t("Reading", "20023"), root, api::API::t("Folders Information from API", "20024")}));
    if (!fetch(root, "folders", true, f.get(), n.get(), p)) return;
    setMessage(progress({api::API::t("Reading", "20023"), root, api::API::t("Files Information from API", "20027")}));
    if (!fetch(root, root == "Drills" ? "drills" : "sessions", false, f.get(), n.get(), p)) return;
    if (shutdownCheck(f.get(), n.get(), p)) return;

    const std::string localised = Migration::getCloudParentFolderLocalization(root);
    setMessage(progress({api::API::t("Sorting", "20028"), localised, api::API::t("Information", "20029")}));
    // Oldest first, since the replay below lets later entries override earlier ones. At equal
    // times a folder precedes a file; the stable sort keeps fetch order for the remaining ties.
    std::stable_sort(changes_.begin(), changes_.end(), [](const CloudChange& a, const CloudChange& b) {
        if (a.cloudTimestamp == b.cloudTimestamp) return a.folder && !b.folder;
        return a.cloudTimestamp < b.cloudTimestamp;
    });
    // Replays the history per path. A path added at time 10 with id 5, deleted at 20 and added
    // again at 30 with id 9 ends with id 9; if the deletion comes last, the path is absent.
    std::map<std::string, CloudChange> latest;
    for (const CloudChange& c : changes_) {
        if (c.action == utils::IncrementalCloudItemInternalAction::DELETED) latest.erase(c.filePath);
        else latest.insert_or_assign(c.filePath, c);
    }

    setMessage(progress({api::API::t("Updating", "20030"), localised, api::API::t("Database", "20021")}));
    if (shutdownCheck(f.get(), n.get(), p)) return;
    try {
        n->begin();
        Connection::PathOriginReader read(*f);
        Connection::CloudIdWriter write(*n);
        std::int64_t updated = 0;
        while (const auto row = read.next()) {
            if (shutdownCheck(f.get(), n.get(), p)) return;
            // A moved row is looked up under the path it came from, but the id is written to its
            // current path: for a file moved from a/x to b/x, the search uses a/x and the update
            // b/x.
            const auto key = row->filePathMovedFromOrigin ? row->filePathMovedFromOrigin : row->filePath;
            const auto it = latest.find(key.value_or(""));
            // The kind has to match too, so that a folder row never takes the id of a file with
            // the same path.
            if (it == latest.end() || it->second.folder != row->folder) continue;
            write.setCloudId(row->filePath, row->folder, it->second.cloudId);
            if (row->folder) write.setTimestamp(row->filePath, it->second.cloudTimestamp);
            // Only matched rows are counted, so 150 matches among 200 rows end at 75%.
            setMessage(progress({api::API::t("Updating", "20030"), localised, api::API::t("Database", "20021"), "-",
                                 percent(++updated, total)}));
        }
        if (shutdownCheck(f.get(), n.get(), p)) return;
        // Has to follow the loop, or rows still waiting for their id would be dropped. Sharing its
        // transaction means the ids and the removal are committed together.
        n->deleteRowsWithoutCloudId();
        n->commit();
    } catch (const std::exception& e) {
        v2Failed(e);
        return;
    }
    f->close();
    n->close();
}

// Sends one blocking request and lets the callbacks report failure through the cancelled flag,
// which becomes the result. The callbacks capture locals by reference, so they must have run
// before this function returns.
bool MigrationRun::fetch(const std::string& root, const std::string& kind, bool folder, Connection* v1, Connection* v2,
                         const std::string& path) {
    // Both roots use the same folder request; the prefix test below drops folders of the other
    // root. Files have a request per root.
    const api::APIEntity2& entity = folder ? api::API::folders.getFoldersAfterTime
                                    : root == "Drills" ? api::API::drills.getAllAfterTime
                                                       : api::API::sessions.getAllAfterTime;
    const platform::Json query = {{"timestamp", SINCE_THE_START}};
    const std::string prefix = "/" + root + "/";
    const std::string base = settings::ApplicationSettings::get_LIBRARY_PATH() + "/" + root;
    auto onSuccess = [&](const platform::Json& reply) {
        // The exit may have begun while the request was blocking, in which case the reply is
        // discarded.
        if (Migration::isShuttingDown()) {
            cancelMigration(v1, v2, path, "Application Shutdown");
            return;
        }
        const platform::Json& data = platform::member(reply, "Data");
        if (!platform::isTruthy(platform::member(reply, "Success")) || !data.is_array()) {
            replyFailed(kind, api::API::getErrorMessages2(reply), reply, v1, v2, path);
            return;
        }
        setMessage(progress({api::API::t("Processing", "20026"), folder ? root : Migration::getCloudParentFolderLocalization(root),
                             folder ? api::API::t("Folders Information from API", "20024")
                                    : api::API::t("Files Information from API", "20027")}));
        // Collected locally and appended at the end, so a reply rejected halfway adds nothing to
        // changes_.
        std::vector<CloudChange> found;
        for (const platform::Json& item : data) {
            const platform::Json& fullPath = platform::member(item, "ItemFullPath");
            const platform::Json& id = platform::member(item, "Id");
            // One item without a text path or an integer id rejects the whole reply, whereas a
            // path of another root is merely skipped.
            if (!fullPath.is_string() || !(id.is_number_integer() || id.is_number_unsigned())) {
                replyFailed(kind, api::API::getErrorMessages2(reply), reply, v1, v2, path);
                return;
            }
            const std::string text = fullPath.get<std::string>();
            if (!text.starts_with(prefix)) continue;
            // Journal rows are matched by path relative to the root: for Drills, /Drills/U12/a
            // becomes U12/a.
            const std::string relative = text.substr(prefix.size());
            // The join serves only as a check that the path stays under the library folder; its
            // result is not kept.
            if (!utils::SafePath::join(base, relative)) {
                Migration::log("MigrationPopUp.convertDatabase(): ignored a service path outside the root: " + text);
                continue;
            }
            const platform::Json& when = platform::member(item, "ActionedOnUnix");
            const platform::Json& action = platform::member(item, "Action");
            found.push_back({platform::asInt64(when), folder,
                             utils::IncrementalCloudItemInternalAction::fromString(
                                 action.is_string() ? std::optional(action.get<std::string>()) : std::nullopt),
                             relative, platform::asInt64(id)});
        }
        changes_.insert(changes_.end(), found.begin(), found.end());
    };
    auto onError = [&](const platform::Json& reply) {
        replyFailed(kind, api::API::getErrorMessages3(reply), reply, v1, v2, path);
    };
    entity.prepareAPIRequest("GET", std::nullopt, nullptr, std::nullopt, std::nullopt, query)
        ->goBlocked()
        ->success(onSuccess)
        ->error(onError);
    return !isCancelled();
}

// Reports the error, then cancels the run. The request is passed on as nothing when absent,
// unchanged when it is text, and as dumped JSON otherwise.
void MigrationRun::replyFailed(const std::string& kind, const std::string& error, const platform::Json& reply,
                               Connection* v1, Connection* v2, const std::string& path) {
    const platform::Json& request = platform::member(reply, "Request");
    utils::Error::notifyCloudErrorOrReport(error, platform::isTruthy(platform::member(reply, "Unauthoirsed")),
                                           request.is_null() ? std::nullopt
                                                             : std::optional(request.is_string() ? request.get<std::string>()
                                                                                                 : request.dump()),
                                           utils::here("MigrationPopUp", "convertDatabase"));
    cancelMigration(v1, v2, path, "An API error occurred while fetching " + kind + ": " + error);
}

// True means the run is cancelled and both connections are closed, so the caller must return
// without using them.
bool MigrationRun::shutdownCheck(Connection* v1, Connection* v2, const std::string& path) {
    if (!Migration::isShuttingDown()) return false;
    cancelMigration(v1, v2, path, "Application Shutdown");
    return true;
}

// Closes the connections first, because the files are renamed back later. A null pointer stands
// for a connection not open at that point; the path is empty when the error was caught outside a
// root's conversion.
void MigrationRun::cancelMigration(Connection* v1, Connection* v2, const std::string& path, const std::string& message) {
    Migration::log("MigrationPopUp.cancelMigration(): " + path + ": " + message);
    if (v1) v1->close();
    if (v2) v2->close();
    errorMessage_ = message;
    errorDatabase_ = path;
    Migration::setRequired(false);
    // The texts are published before the flag that lets the owner read them.
    cancelled_.store(true, std::memory_order_release);
}

// Keeps just the newest text; one the owner has not fetched yet is overwritten.
void MigrationRun::setMessage(const std::string& message) {
    std::lock_guard lock(mutex_);
    message_ = message;
    newMessage_.store(true, std::memory_order_release);
}

// The first test spares the lock on frames without news. The flag is cleared under the mutex, so a
// message set at the same moment is either returned now or raises the flag again for the next
// call.
std::optional<std::string> MigrationRun::takeMessage() {
    if (!newMessage_.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(mutex_);
    newMessage_.store(false, std::memory_order_release);
    return message_;
}

std::string MigrationRun::alertMessage() const {
    return "An error occurred: " + errorMessage_ + ". Please try again later or contact support";
}

// Joins the words with single spaces: Cloning, Drills, Database, -, 42% gives "Cloning Drills
// Database - 42%".
std::string MigrationRun::progress(const std::vector<std::string>& words) const {
    std::string text;
    for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

} // namespace popups::clouddatabasemigration
