#include "sync/FileSystem.h"

#include "platform/Clock.h"
#include "documents/FileSystemNativeExtensions.h"
#include "sync/IncrementalCloudItemInternalAction.h"
#include "utils/CrashPoint.h"
#include "utils/SyncClock.h"
#include "utils/Trace.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace utils {
namespace {

using enum FileSystemCloudAction;
using Changes = std::vector<IncrementalCloudItemPtr>;
using Kind = IncrementalCloudItemInternalAction;

PositionRecord at() { return here("FileSystem", "getIncrementalCloudUpdates"); }

double timerSeconds() {
    const auto ms = platform::Clock::msSinceStart();
    return ms < 1 ? 0 : double(ms) / 1000;
}

std::string actionName(const std::optional<FileSystemCloudAction>& action) {
    if (!action) return "null";
    switch (*action) {
    case NONE: return "NONE";
    case CLOUD_ACTION_LOCAL_DELETED: return "CLOUD_ACTION_LOCAL_DELETED";
    case CLOUD_ACTION_LOCAL_UPDATED: return "CLOUD_ACTION_LOCAL_UPDATED";
    case CLOUD_ACTION_CLOUD_DELETED: return "CLOUD_ACTION_CLOUD_DELETED";
    case CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED: return "CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED";
    case CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN: return "CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN";
    case CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED: return "CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED";
    case CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED:
        return "CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED";
    }
    return "null";
}

std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The documents' changes (indices into an ascending reply) that a folder's move in the same second accounts for:
// every change of the document in that second lies below a folder listed as moved then, one move for each.
std::set<std::size_t> relistedByFolderMoves(const Changes& received) {
    std::set<std::size_t> relisted;
    for (std::size_t begin = 0; begin < received.size();) {
        std::size_t end = begin;
        while (end < received.size() && received[end]->cloudTimestamp == received[begin]->cloudTimestamp) ++end;
        std::vector<std::string> moved;
        for (std::size_t i = begin; i < end; ++i) {
            if (received[i]->folder && received[i]->action == Kind::MODIFIED) moved.push_back(received[i]->filePath);
        }
        std::set<std::int64_t> documents;
        for (std::size_t i = begin; i < end && !moved.empty(); ++i) {
            if (!received[i]->folder) documents.insert(received[i]->cloudId);
        }
        for (const std::int64_t id : documents) {
            std::vector<bool> used(moved.size(), false);
            std::vector<std::size_t> mine;
            bool all = true;
            for (std::size_t i = begin; i < end && all; ++i) {
                const auto& c = *received[i];
                if (c.folder || c.cloudId != id) continue;
                mine.push_back(i);
                all = false;
                for (std::size_t m = 0; m < moved.size() && !all; ++m) {
                    if (used[m] || !c.filePath.starts_with(moved[m] + "/")) continue;
                    used[m] = true;
                    all = true;
                }
            }
            if (all) relisted.insert(mine.begin(), mine.end());
        }
        begin = end;
    }
    return relisted;
}

// Ascending cloud time, a folder before a file of the same second; changes of one item keep the reply's order.
// Only the last change of an item is decided: an earlier one names a path or content the cloud no longer has (a
// download queued for an item deleted later in the same reply would fail in every session).
// A change stamped later than the service's clock now was stamped before that clock went back: its time orders
// nothing, and a later change of its item may carry an earlier time and be missing from this reply. It is left out
// (every later fetch asks from an earlier time, so it comes again once the clock has passed it).
Changes latestInOrder(Changes received, std::int64_t serverNow) {
    std::erase_if(received, [&](const auto& c) { return c->cloudTimestamp > serverNow; });
    std::stable_sort(received.begin(), received.end(), [](const auto& a, const auto& b) {
        if (a->cloudTimestamp != b->cloudTimestamp) return a->cloudTimestamp < b->cloudTimestamp;
        return a->folder && !b->folder;
    });
    const std::set<std::size_t> relisted = relistedByFolderMoves(received);
    std::map<std::pair<bool, std::int64_t>, std::size_t> last;
    // The path and time of each item's first change, and the last change that left it in place (its text).
    std::map<std::pair<bool, std::int64_t>, std::tuple<std::string, std::int64_t, std::int64_t>> history;
    std::set<std::pair<bool, std::int64_t>> firstRelisted;
    for (std::size_t i = 0; i < received.size(); ++i) {
        const auto& c = *received[i];
        const std::pair key{c.folder, c.cloudId};
        if (const auto it = last.find(key); it == last.end()) {
            history[key] = {c.filePath, c.cloudTimestamp, -1};
            if (relisted.contains(i)) firstRelisted.insert(key);
        } else if (received[it->second]->filePath == c.filePath && !relisted.contains(i)) {
            std::get<2>(history[key]) = c.cloudTimestamp;
        }
        last[key] = i;
    }
    Changes latest;
    for (std::size_t i = 0; i < received.size(); ++i) {
        if (last[{received[i]->folder, received[i]->cloudId}] != i) continue;
        const auto& c = received[i];
        std::tie(c->firstPath, c->firstTimestamp, c->textTimestamp) = history[{c->folder, c->cloudId}];
        c->changesInItsSecond = int(std::count_if(received.begin(), received.end(), [&](const auto& other) {
            return other->folder == c->folder && other->cloudId == c->cloudId &&
                   other->cloudTimestamp == c->cloudTimestamp;
        }));
        c->relistedByMoves = relisted.contains(i);
        c->firstRelistedByMoves = firstRelisted.contains({c->folder, c->cloudId});
        latest.push_back(c);
    }
    return latest;
}

} // namespace

namespace decide {

// The decisions of one fetched change list, recorded in the journal and the queues.
class Decision {
public:
    explicit Decision(FileSystem& engine) : fs_(engine), db_(*engine.database()), store_(*engine._fileSystem) {}

    // ---- Items the cloud moved: the journal knows them under another path. The rules in their order for each change.
    // True when a folder moved onto the name of another one that stays there in the cloud was parted from it, or
    // the session ended (see moveItHereAsTheCloudDid): the changes wait for a follow-up session.
    bool findCloudMoves(const Changes& changes) {
        bool parted = false;
        for (const auto& c : changes) {
            const auto path = whereTheJournalHasAnItemTheCloudMoved(*c);
            if (!path || leaveAnItemDeletedHereToTheWeighing(*c)) continue;
            // Onto the name of a folder the cloud keeps there: the later of the two takes the copy name. Moved here,
            // the one standing there would be moved aside under a temporary name for good.
            if (c->folder) {
                const auto pair = fs_.partNamePair(*c, changes);
                if (pair == FileSystem::NamePair::FAILED) return true;
                if (pair == FileSystem::NamePair::PARTED) {
                    parted = true;
                    continue;
                }
            }
            if (!moveItHereAsTheCloudDid(*c, *path)) return true;
        }
        return parted;
    }

    // A change that moved the item away from the path its row has here. An item in a move made here that the cloud
    // has not seen is left to that move, which goes first. A document only added there is one too when its row is
    // elsewhere: brought down into a folder here that the cloud had meanwhile moved away, it went along.
    std::optional<std::string> whereTheJournalHasAnItemTheCloudMoved(const IncrementalCloudItem& c) {
        if (c.action != Kind::MODIFIED && (c.action != Kind::ADDED || c.folder)) return std::nullopt;
        auto path = db_.getFileByCloudId(c.folder, c.cloudId);
        if (!path || *path == c.filePath || fs_.isMoved(*path, c.folder)) return std::nullopt;
        return path;
    }

    // Deleted here: nothing to move; the deletion and the cloud's change are weighed as any other.
    bool leaveAnItemDeletedHereToTheWeighing(const IncrementalCloudItem& c) {
        return db_.getLastCloudActionByCloudId(c.folder, c.cloudId) == CLOUD_ACTION_LOCAL_DELETED;
    }

    // A document edited here since the cloud last changed its text keeps the edit (see editedSinceTheCloudText).
    // The cloud's text changed too since the two were last in step: it is kept beside the edit first; when it cannot
    // be fetched, the move keeps the time of that sync and the next session weighs both texts. A reply that shows no
    // change of the text in place tells nothing of it: its first change, at another path, may have sent a text, or
    // come after an edit the reply does not reach, so the text is looked at up to that change's time. Weighed by
    // times, a rename's older text would win over the edit: when it cannot be fetched, the session ends and the
    // reply is decided again in the next one (false).
    bool moveItHereAsTheCloudDid(const IncrementalCloudItem& c, const std::string& path) {
        bool keepsEdit = !c.folder && editedSinceTheCloudText(c, path);
        const std::int64_t textTime = cloudTextTime(c, path);
        if (keepsEdit && !fs_.keepCloudTextBeside(path, c.cloudId, textTime == -1 ? c.firstTimestamp : textTime)) {
            if (textTime == -1) {
                fs_.endSession(false);
                return false;
            }
            keepsEdit = false;
        }
        fs_._moves.addLocalMove(std::make_shared<LocalMoveCloudItem>(
            LocalMoveCloudItem{c.cloudTimestamp, c.timestamp, path, c.folder, c.filePath, c.cloudId, keepsEdit}));
        return true;
    }

    // When the cloud last changed the text of a document it moved, as far as the reply tells (-1: not in it).
    static std::int64_t cloudTextTime(const IncrementalCloudItem& c, const std::string& path) {
        return c.firstPath == path ? std::max(c.textTimestamp, c.firstTimestamp) : c.textTimestamp;
    }

    // The folder moves of the reply whose very time the journal holds for the folder already: this device's own
    // (its completion recorded the cloud's time) or one it brought down before. Read before anything is decided.
    void noteKnownFolderMoves(const Changes& changes) {
        for (const auto& c : changes) {
            if (!c->folder || c->action != Kind::MODIFIED) continue;
            const auto path = db_.getFileByCloudId(true, c->cloudId);
            if (!path) continue;
            const auto rows = db_.getCloudActions2(*path);
            if (!rows.empty() && isSyncedAction(rows.back().action) && rows.back().timestamp == c->cloudTimestamp)
                knownFolderMoves_.insert({c->cloudId, c->cloudTimestamp});
        }
    }

    // ---- While items move, only the folders that exist nowhere here are prepared (the moves may need them). The
    // rules in their order for each change, under the store's lock.
    void prepareMissingFolders(const Changes& changes) {
        for (const auto& c : changes) {
            if (c->action != Kind::ADDED && c->action != Kind::MODIFIED) continue;
            StoreBatch batch(store_);
            const auto path = db_.getFileByCloudId(c->folder, c->cloudId, true);
            if (path && (c->folder ? store_.doesFolderExist(*path) : store_.doesFileExist(*path))) continue;
            if (leaveADocumentOrAFolderInAMoveMadeHere(*c)) continue;
            if (leaveAFolderWhereAnItemTheCloudMovedAwayStillStands(*c)) continue;
            if (leaveAFolderMovedHereThenDeletedAtTheCloudsPlace(*c, path)) continue;
            if (theRowOfAFolderDeletedHereCouldNotFollowTheCloudsMove(*c, path)) continue;
            db_.addCloudAction2(c->filePath, true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, std::nullopt,
                                c->cloudTimestamp, c->cloudId, true);
            batch.release();
            fs_._queues.pushToDownloadQueue(transfer::makeEntry(*c));
            logCloudOnly(*c);
        }
    }

    // A document waits for the moves (only the folders they may need are prepared). In a folder renamed or moved
    // here that the cloud has not seen moving yet, a row would name a place that is no longer here: the change waits
    // for that move, as the decision has it.
    bool leaveADocumentOrAFolderInAMoveMadeHere(const IncrementalCloudItem& c) {
        return !c.folder || fs_.isMoved(c.filePath, true);
    }

    // A new cloud folder at the place of an item the cloud moved away in the same reply, whose local move has not
    // run yet: its row would replace that item's row, and the item here, with what was made in it, would be joined
    // to the new folder while the moved one came down empty. The folder waits for the follow-up, after the move.
    bool leaveAFolderWhereAnItemTheCloudMovedAwayStillStands(const IncrementalCloudItem& c) {
        const auto& moves = fs_._moves.moveLocalItems();
        return std::any_of(moves.begin(), moves.end(), [&](const LocalMoveCloudItemPtr& move) {
            return move && move->cloudId != c.cloudId &&
                   (move->localFilePath == c.filePath ||
                    (move->folder && c.filePath.size() > move->localFilePath.size() &&
                     c.filePath.starts_with(move->localFilePath) && c.filePath[move->localFilePath.size()] == '/'));
        });
    }

    // Renamed or moved here, then deleted, before the cloud saw either, and still where the cloud held it: its row
    // stays with its move marks, from where its removal goes up, and the decision weighs that deletion against the
    // cloud's change. A row at the cloud's place would be a second row of its cloud id.
    bool leaveAFolderMovedHereThenDeletedAtTheCloudsPlace(const IncrementalCloudItem& c,
                                                           const std::optional<std::string>& path) {
        return path && *path != c.filePath &&
               db_.getLastCloudActionAction2(*path, true) == CLOUD_ACTION_LOCAL_DELETED &&
               db_.getLastCloudActionMovedFromOrigin2(*path, true) == c.filePath;
    }

    // Deleted here while the cloud renamed or moved it: its row goes to the cloud's place, with the rows of what it
    // held. Left behind, a second row of its cloud id, the deletion's removal would be held back for ever by the
    // folder standing again. A row moved here from the cloud's place stays, with its move marks. True when the
    // row had to move and could not: the change is left.
    bool theRowOfAFolderDeletedHereCouldNotFollowTheCloudsMove(const IncrementalCloudItem& c,
                                                               const std::optional<std::string>& path) {
        const auto action = path ? db_.getLastCloudActionAction2(*path, true) : std::nullopt;
        // So does the row of a folder that stands again here after a refused removal, waiting for its download
        // (nothing on disk at its path): left behind, it would be a second row of its cloud id beside the one the
        // cloud's place gets, and the local move to that place would find no folder to move.
        const bool waiting = action == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED && *path != c.filePath;
        return path && (action == CLOUD_ACTION_LOCAL_DELETED || waiting) &&
               db_.getLastCloudActionMovedFromOrigin2(*path, true).value_or(*path) != c.filePath &&
               (!db_.hasFile(c.filePath, true, true) || newFolderHere(c.filePath)) &&
               (!db_.moveCloudFolderSubItemsAction2(*path, c.filePath, true) ||
                !db_.removeCloudAction2(*path, true, true));
    }

    // The cloud moved an item into a folder deleted here whose removal has not reached the cloud (which refuses it
    // while the folder holds what this device never saw): the folder stands again as that cloud folder, so the
    // moved item is kept and both sides agree. What was deleted in it here is removed from the cloud item by item.
    void restoreDeletedDestinations() {
        std::set<std::string> restored;
        for (const auto& move : fs_._moves.moveLocalItems()) {
            keepFolderDeletionAtItsOrigin(move->filePath);
            std::vector<std::string> missing;
            bool translated = false;   // the cloud's path, once: the paths here may name each other's places
            for (auto folder = parentOf(move->filePath); !folder.empty(); folder = parentOf(folder)) {
                const bool stands = store_.doesFolderExist(folder);
                // Another folder here took the name of the cloud's folder: the cloud's one is the folder whose row
                // names that place (a deletion here kept where the other came from), and the item goes in there.
                // Renamed or moved here, not yet in the cloud, the cloud's folder stands at its new path, and the item
                // goes in there: the cloud moves wait for this one when one of them lands in the item. Not when that
                // path is inside the item itself: the cloud move phase undoes the move made here.
                auto aside = translated ? std::nullopt : cloudsFolderElsewhere(folder);
                if (!stands && aside &&
                    (!store_.doesFolderExist(*aside) || (*aside + "/").starts_with(move->localFilePath + "/")))
                    aside.reset();
                if (!aside) {
                    if (stands) break;
                    missing.push_back(folder);
                    continue;
                }
                translated = true;
                FileSystem::logLocalMoveCloudItem("CV2: DETERMINE ACTIONS: INTO THE CLOUD'S FOLDER: " + *aside + ": ",
                                                  move->filePath, true, move.get());
                move->filePath = *aside + move->filePath.substr(folder.size());
                missing.clear();
                folder = move->filePath;
            }
            for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
                if (!restored.insert(*it).second) continue;
                StoreBatch batch(store_);
                if (db_.getLastCloudActionAction2(*it, true) != CLOUD_ACTION_LOCAL_DELETED) continue;
                const std::int64_t id = db_.getLastCloudActionCloudId2(*it, true);
                if (id == -1) continue;
                const std::int64_t time = db_.getLastCloudActionTimestamp2(*it, true);
                batch.release();
                const auto entry = transfer::makeEntry(time, -1, true, *it, id);
                fs_._queues.pushToDownloadQueue(entry);
                FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: DELETED HERE, MOVED INTO IN THE CLOUD: ", *it, true,
                                         entry.get());
            }
        }
    }

    // The row of a cloud folder this device keeps under another path, whose move marks name `place` as where the
    // cloud holds it.
    std::optional<CloudActionRecord> folderKeptFor(const std::string& place) {
        const auto aside = db_.getFileByMovedFromOrigin(place, true);
        if (!aside || *aside == place) return std::nullopt;
        const auto rows = db_.getCloudActions2(*aside, true);
        if (rows.empty() || !rows.back().folder || rows.back().cloudId == -1) return std::nullopt;
        return rows.back();
    }

    // Where this device keeps the cloud's folder at `folder`, when the folder standing at that path here is another.
    std::optional<std::string> cloudsFolderElsewhere(const std::string& folder) {
        StoreBatch batch(store_);
        const auto kept = folderKeptFor(folder);
        if (!kept || kept->cloudId == db_.getLastCloudActionCloudId2(folder, true)) return std::nullopt;
        return kept->filePath;
    }

    // A full comparison also lists changes older than the stored time, decided before. Of those only an item the
    // journal lost track of is decided again: no row for its cloud id nor its path, nothing at its path here, and its
    // folder known here or found again with it. Anything else (a folder gone since, an item taken in another way)
    // stays as the earlier decisions left it.
    Changes foundAgain(const Changes& changes) {
        Changes kept;
        std::set<std::string> folders;
        for (const auto& c : changes) {
            if (c->beforeStoredTime) {
                const std::string parent = parentOf(c->filePath);
                const bool lost = c->action != Kind::DELETED &&
                                  !db_.getLastCloudActionByCloudId(c->folder, c->cloudId) &&
                                  !db_.hasFile(c->filePath, c->folder) && !store_.doesFileExist(c->filePath) &&
                                  !store_.doesFolderExist(c->filePath) &&
                                  (parent.empty() || folders.contains(parent) || store_.doesFolderExist(parent) ||
                                   db_.hasFile(parent, true));
                if (!lost) continue;
                if (c->folder) folders.insert(c->filePath);
                FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: FOUND AGAIN: ", c->filePath, true, c.get());
            }
            kept.push_back(c);
        }
        return kept;
    }

    // While local moves wait for the cloud, a removal there of an item one of them moves, or (`landing`) of a
    // folder one of them lands in, is decided at once: the move could never be made, and every later session would
    // try it again. Refused, a moved item goes back, or aside under a longer name when its old place is taken, and
    // that is a move again. Such an item loses its move first: a document is removed as an unchanged one, or goes
    // up again as a new one; a folder goes with what it held, but for what was moved or edited in it here.
    void decideRemovedDestinations(const Changes& changes, bool landing) {
        const auto moved = db_.getMovedFromCloudActions();
        for (const auto& c : changes) {
            if (c->action != Kind::DELETED) continue;
            const auto path = db_.getFileByCloudId(c->folder, c->cloudId);
            if (!path) continue;
            const bool itsMove = std::any_of(moved.begin(), moved.end(), [&](const auto& row) {
                return row.folder == c->folder && row.filePath == *path;
            });
            if (itsMove) {
                if (db_.setCloudActionMovedFromOrigin2(*path, std::nullopt, std::nullopt)) deleted(*c);
                continue;
            }
            if (!c->folder || !landing) continue;
            const std::string prefix = *path + "/";
            if (std::any_of(moved.begin(), moved.end(), [&](const auto& row) { return row.filePath.starts_with(prefix); }))
                deleted(*c);
        }
    }

    // False when a local move, two cloud items of one name or a stop left changes undecided.
    bool decideAll(const Changes& changes) {
        // After an item new from the cloud that only added its row, the locks stay held while the next ones are
        // such items too (looked at under them, so nothing changes in between): their rows go to the journal file
        // in one commit.
        struct Held {
            explicit Held(FileSystemInterface& store, CloudDatabase& journal) : batch(store), run(journal) {}
            StoreBatch batch;
            CloudDatabase::Run run;
            int rows = 0;
        };
        static constexpr int kRowsHeld = 64;
        std::optional<Held> held;
        for (const auto& c : changes) {
            if (fs_._loop.cancelled()) return false;
            if (held && !onlyItsRow(*c, changes)) held.reset();
            onlyItsRowAdded_ = false;
            switch (c->action) {
            case Kind::ADDED:
            case Kind::MODIFIED:
                // Looked at again when the coach changed its path here while it was decided (see decideAgain).
                do {
                    if (fs_.isMoved(c->filePath, c->folder)) {
                        held.reset();
                        fs_._moves.moveMissing();
                        fs_.endSession(false);
                        return false;
                    }
                    changedMeanwhile_ = false;
                    if (!addedOrModified(*c, changes)) return false;
                } while (changedMeanwhile_);
                break;
            case Kind::DELETED: deleted(*c); break;
            default: trace(at(), "Skip unknown action"); break;
            }
            if (!onlyItsRowAdded_) held.reset();
            else if (!held) held.emplace(store_, db_);
            else if (++held->rows == kRowsHeld) held.reset();
        }
        return true;
    }

private:
    // An item new from the cloud, nothing at its path here, its folder known and no lost upload to look for: its
    // decision adds its row and queues its download, nothing else.
    bool onlyItsRow(const IncrementalCloudItem& c, const Changes& changes) {
        return (c.action == Kind::ADDED || c.action == Kind::MODIFIED) && !fs_._decided.lookingForUnanswered() &&
               !db_.getLastCloudActionByCloudId(c.folder, c.cloudId, true) &&
               !(c.folder ? store_.doesFolderExist(c.filePath) : store_.doesFileExist(c.filePath)) &&
               parentKnown(c, changes);
    }

    // A document the cloud moved, saved here (its time has a fraction) after the cloud last changed its text: a
    // rename or move changes no text, so its time alone must not make the cloud's older text replace the edit.
    // Changes that left the document where the one before had put it (the first: where the journal has it) may
    // have changed its text. A download waiting for it is weighed as before.
    bool editedSinceTheCloudText(const IncrementalCloudItem& c, const std::string& path) {
        const std::int64_t exact = fs_.quietNanos(path);
        if (exact == -1 || FileSystemNativeExtensions::isWholeSecond(exact)) return false;
        if (db_.getLastCloudActionAction2(path) == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED) return false;
        return cloudTextTime(c, path) <= fs_._fetch.toServerTime(FileSystemNativeExtensions::secondsOf(exact));
    }

    bool addedOrModified(const IncrementalCloudItem& c, const Changes& changes) {
        const auto known = db_.getLastCloudActionByCloudId(c.folder, c.cloudId);
        const bool here = standsHere(c, known);
        // Which situation the change is, in this order.
        // Only in the cloud: new there, or changed there and deleted here.
        if ((!known || *known == CLOUD_ACTION_LOCAL_DELETED) && !here)
            return known ? changedThereDeletedHere(c, changes) : newInTheCloud(c, changes);
        // Unknown here, at a path the journal links to another cloud item still there: the later of the two takes a
        // copy name, and the rest of the reply waits for a follow-up session (see partNamePair).
        if (!known && fs_.partNamePair(c, changes) != FileSystem::NamePair::NONE) return false;
        // A new document here on the path of one renamed here and deleted before the cloud saw either: that row is
        // the deleted one's, whose cloud id it must keep, and its removal goes up from where the cloud holds it.
        if (!known && !c.folder) sendADeletionAtItsPathBackToItsOrigin(c, &changes);
        // On both sides.
        if (c.folder) {
            folderOnBothSides(c, known, here);
            return true;
        }
        return fileOnBothSides(c, known, changes);
    }

    // Whether the item stands here. Deleted here, the item is where its row is. An item standing at the cloud's path
    // under another row is another one (renamed here onto that name before the deletion's removal went up): taken
    // for this item on both sides, the deletion would give way to a download, whatever its time.
    bool standsHere(const IncrementalCloudItem& c, const std::optional<FileSystemCloudAction>& known,
                    bool batch = false) {
        const auto exists = [&](const std::string& path) {
            return c.folder ? store_.doesFolderExist(path) : store_.doesFileExist(path);
        };
        if (!exists(c.filePath)) return false;
        if (known != CLOUD_ACTION_LOCAL_DELETED) return true;
        const auto path = db_.getFileByCloudId(c.folder, c.cloudId, batch);
        return !path || *path == c.filePath || exists(*path);
    }

    // A folder above `path`, renamed or moved here and then deleted before the cloud saw either: its deletion goes
    // back to the cloud's place, the one its move marks name, where the item stands again.
    void keepFolderDeletionAtItsOrigin(const std::string& path) {
        StoreBatch batch(store_);
        for (auto folder = parentOf(path); !folder.empty(); folder = parentOf(folder)) {
            if (db_.hasFile(folder, true, true) || store_.doesFolderExist(folder)) return;
            const auto row = folderKeptFor(folder);
            if (!row || row->action != CLOUD_ACTION_LOCAL_DELETED) continue;
            const bool kept = db_.moveCloudFolderSubItemsAction2(row->filePath, folder, true) &&
                              db_.removeCloudAction2(row->filePath, true, true) &&
                              db_.addCloudAction2(folder, true, CLOUD_ACTION_LOCAL_DELETED, std::nullopt,
                                                  row->timestamp.value_or(-1), row->cloudId, true);
            FileSystem::_log("CV2: DETERMINE ACTIONS: FOLDER DELETED HERE AFTER A MOVE: the deletion goes to", folder,
                             kept, ", from " + row->filePath);
            return;
        }
    }

    bool parentKnown(const IncrementalCloudItem& c, const Changes& changes) {
        const std::string parent = parentOf(c.filePath);
        return parent.empty() || store_.doesFolderExist(parent) || db_.hasFile(parent, true) ||
               std::any_of(changes.begin(), changes.end(), [&](const auto& f) {
                   return f->folder && f->action != Kind::DELETED && f->filePath == parent;
               });
    }

    // Its folder stands here only as one this device made, without a cloud id, and the reply lists no folder there.
    bool parentOnlyHere(const IncrementalCloudItem& c, const Changes& changes) {
        const std::string parent = parentOf(c.filePath);
        if (parent.empty() || !store_.doesFolderExist(parent)) return false;
        if (std::any_of(changes.begin(), changes.end(), [&](const auto& f) {
                return f->folder && f->action != Kind::DELETED && f->filePath == parent;
            }))
            return false;
        const auto rows = db_.getCloudActions2(parent);
        return rows.empty() || (rows.back().folder && rows.back().cloudId == -1);
    }

    // A new cloud document may be this device's own upload whose answer was lost, renamed or moved here before the
    // next session. A document here still waiting for its first upload with the very same text is that one: it
    // takes the cloud id and the cloud's copy is moved to its place, instead of coming down as a second document.
    // Edited too since: the cloud's copy holds, to the byte, what the lost upload sent from that very place, and the
    // one document here still waiting is where the coach took it; its text goes up after the move.
    // FAILED when its text could not be fetched: the session ends, before the document here goes up as a new one.
    enum class Own { LINKED, NOT_OURS, FAILED };
    Own ownUnansweredUpload(const IncrementalCloudItem& c) {
        const auto extension = [](const std::string& path) { return path.substr(path.rfind('.') + 1); };
        std::vector<std::string> waiting;
        for (const auto& row : db_.getFiles()) {
            if (!row.folder && row.cloudId == -1 && row.action == CLOUD_ACTION_LOCAL_UPDATED &&
                row.filePath != c.filePath && extension(row.filePath) == extension(c.filePath))
                waiting.push_back(row.filePath);
        }
        if (waiting.empty()) return Own::NOT_OURS;
        std::optional<std::string> text = cloudText(c);
        if (!text) return Own::FAILED;
        const auto link = [&](const std::string& path) {
            StoreBatch batch(store_);
            const auto rows = db_.getCloudActions2(path, true);
            if (rows.empty() || rows.back().cloudId != -1 || rows.back().action != CLOUD_ACTION_LOCAL_UPDATED ||
                db_.getFileByCloudId(false, c.cloudId, true))
                return false;
            db_.setFileCloudId(path, false, c.cloudId, true);
            db_.setCloudActionMovedFromOrigin2(path, c.filePath, c.filePath, true);
            batch.release();
            FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: OWN UPLOAD, MOVED HERE: " + path + " <- ", c.filePath,
                                     true, &c);
            return true;
        };
        for (const auto& path : waiting) {
            if (fs_.sameContent(path, *text) && link(path)) return Own::LINKED;
        }
        // A session renamed here meanwhile holds its new name in its text: the one document that differs only there.
        std::vector<std::string> renamed;
        const std::string digest = FileSystem::textDigest(*text);
        for (const auto& path : waiting) {
            if (const auto held = fs_.readText(path); held && FileSystem::textDigest(*held) == digest)
                renamed.push_back(path);
        }
        if (renamed.size() == 1 && link(renamed.front())) return Own::LINKED;
        if (waiting.size() == 1 && fs_._decided.sentUnanswered(c.filePath, digest) && link(waiting.front()))
            return Own::LINKED;
        return Own::NOT_OURS;
    }

    // What a rule says of a change: not its case (the next rule is asked), or the change is decided: true, or false
    // when the rest of the reply waits for a follow-up session.
    using Ruling = std::optional<bool>;
    static constexpr Ruling kNextRule = std::nullopt;
    static constexpr Ruling kDecided = true;
    static constexpr Ruling kWait = false;

    // ---- A change only in the cloud: an item new there (no row of its cloud id, nothing at its path here). The
    // rules in their order; the first that rules decides. False when the rest of the reply waits for a follow-up.
    bool newInTheCloud(const IncrementalCloudItem& c, const Changes& changes) {
        standAFolderDeletedAfterAMoveAtTheCloudsPlaceWhenTheParentIsUnknown(c, changes);
        if (const Ruling r = waitWhenTheParentIsKnownNowhere(c, changes)) return *r;
        if (const Ruling r = linkOurUploadWhoseAnswerWasLost(c)) return *r;
        // The rest looks under the store's lock, which the rule that rules gives up before its log line.
        StoreBatch batch(store_);
        if (const Ruling r = decideAgainWhenItsPathChangedMeanwhile(c, batch)) return *r;
        sendADeletionAtItsPathBackToItsOrigin(c, &changes);
        if (const Ruling r = waitForTheRemovalOfAnotherDocumentDeletedAtItsPath(c, changes, batch)) return *r;
        addItsRowAndDownloadIt(c, batch);
        logCloudOnly(c);
        return true;
    }

    // Its folder renamed or moved here, then deleted: that deletion's removal would be refused for good (the cloud
    // holds an item this device never saw) and the item wait for a folder that never comes. Rules nothing.
    void standAFolderDeletedAfterAMoveAtTheCloudsPlaceWhenTheParentIsUnknown(const IncrementalCloudItem& c,
                                                                              const Changes& changes) {
        if (!parentKnown(c, changes)) keepFolderDeletionAtItsOrigin(c.filePath);
    }

    // Its folder is here under a name it took since: brought down now, the item would make a second folder of the
    // old name. The reply waits for a follow-up, which asks for both folder lists again: with a list of its own it
    // waits no further.
    // A folder here of its folder's name that is not in the cloud yet is another folder: brought down into it, the
    // item would go with it to the copy name once the service holds both and parts them.
    Ruling waitWhenTheParentIsKnownNowhere(const IncrementalCloudItem& c, const Changes& changes) {
        if (!((fs_._fetch.foldersFromOtherRoot() || !fs_._fetch.followUpSession()) &&
              (!parentKnown(c, changes) || parentOnlyHere(c, changes))))
            return kNextRule;
        fs_._decided.folderListBehind();
        FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: FOLDER LIST BEHIND: ", c.filePath, true, &c);
        return kWait;
    }

    // This device's own upload, its answer lost and the document renamed or moved here since, must not come down as
    // a second document: the one waiting here takes the cloud id. Its text not fetched, the session ends first.
    Ruling linkOurUploadWhoseAnswerWasLost(const IncrementalCloudItem& c) {
        if (c.folder || !fs_._decided.lookingForUnanswered()) return kNextRule;
        const Own own = ownUnansweredUpload(c);
        if (own == Own::FAILED) {
            fs_.endSession(false);
            return kWait;
        }
        return own == Own::LINKED ? kDecided : kNextRule;
    }

    // An item renamed, moved or saved onto this path here since the first look holds the row this one would
    // replace; in a folder renamed or moved here since, its row would name a place no longer here: decided again.
    Ruling decideAgainWhenItsPathChangedMeanwhile(const IncrementalCloudItem& c, StoreBatch& batch) {
        if (!db_.getLastCloudActionByCloudId(c.folder, c.cloudId, true) &&
            !(c.folder ? store_.doesFolderExist(c.filePath) : store_.doesFileExist(c.filePath)) &&
            !fs_.isMoved(c.filePath, c.folder))
            return kNextRule;
        batch.release();
        decideAgain(c);
        return kDecided;
    }

    // An item of its kind renamed or moved here onto its path, then deleted, before the cloud saw either: the new
    // item's row would replace that deletion and the deleted one stay in the cloud for good, so the deletion (a
    // folder's with the rows below it) goes back to the origin its move marks name, from where its removal goes up.
    // A document edited here after its rename keeps no marks (the edit's upload would carry the name): the place
    // where this reply lists it is that origin. Rules nothing.
    void sendADeletionAtItsPathBackToItsOrigin(const IncrementalCloudItem& c, const Changes* changes = nullptr) {
        StoreBatch batch(store_);
        const auto rows = db_.getCloudActions2(c.filePath, true);
        if (rows.empty()) return;
        const CloudActionRecord& row = rows.back();
        std::optional<std::string> origin = row.filePathMovedFromOrigin;
        if (!origin && changes && !row.folder && row.action == CLOUD_ACTION_LOCAL_DELETED && row.cloudId != -1) {
            for (const auto& other : *changes)
                if (!other->folder && other->cloudId == row.cloudId && other->action != Kind::DELETED)
                    origin = other->filePath;
        }
        if (row.folder != c.folder || row.action != CLOUD_ACTION_LOCAL_DELETED || row.cloudId == -1 ||
            row.cloudId == c.cloudId || !origin || *origin == c.filePath || db_.hasFile(*origin, row.folder, true))
            return;
        const bool kept = (!row.folder || db_.moveCloudFolderSubItemsAction2(c.filePath, *origin, true)) &&
                          db_.addCloudAction2(*origin, row.folder, CLOUD_ACTION_LOCAL_DELETED, std::nullopt,
                                              row.timestamp.value_or(-1), row.cloudId, true) &&
                          db_.removeCloudAction2(c.filePath, row.folder, true);
        FileSystem::_log("CV2: DETERMINE ACTIONS: DELETED HERE AFTER A MOVE: the removal goes to", *origin, kept,
                         ", from " + c.filePath);
    }

    // Another document renamed here onto its path, the rename sent, then deleted: the cloud holds both there, and
    // the deleted one would stay in the cloud for good: its removal goes up first, the new one comes down in a
    // follow-up.
    Ruling waitForTheRemovalOfAnotherDocumentDeletedAtItsPath(const IncrementalCloudItem& c, const Changes& changes,
                                                               StoreBatch& batch) {
        if (c.folder || !deletionStillInTheCloud(c, changes)) return kNextRule;
        batch.release();
        fs_._decided.namePairLeft();
        FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: DELETED HERE, ITS REMOVAL FIRST: ", c.filePath, true, &c);
        return kWait;
    }

    void addItsRowAndDownloadIt(const IncrementalCloudItem& c, StoreBatch& batch) {
        db_.addCloudAction2(c.filePath, c.folder, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, std::nullopt,
                            c.cloudTimestamp, c.cloudId, true);
        batch.release();
        onlyItsRowAdded_ = true;
        fs_._queues.pushToDownloadQueue(transfer::makeEntry(c));
    }

    static void logCloudOnly(const IncrementalCloudItem& c) {
        FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: CLOUD ONLY: ", c.filePath, true, &c);
    }

    // ---- A change only in the cloud: an item changed there and deleted here. The later of the two stands; the
    // rules in their order, the first that rules decides. False when the rest of the reply waits for a follow-up.
    bool changedThereDeletedHere(const IncrementalCloudItem& c, const Changes& changes) {
        if (const Ruling r = keepTheDeletionOfThisDevicesOwnUnansweredUpload(c)) return *r;
        if (const Ruling r = waitWhenANewDocumentAtItsCloudPathCannotStepAside(c, changes)) return *r;
        // The rest looks under the store's lock.
        StoreBatch batch(store_);
        const auto path = itsRowStillDeletedHere(c);
        if (!path) return true;
        if (const Ruling r = keepTheDeletionWhenItIsTheLaterChange(c, *path, changes, batch)) return *r;
        if (const Ruling r = bringItBackIntoItsFolderKeptAside(c, *path, batch)) return *r;
        // Where the cloud held it when it was deleted here: its move marks name that place, else its row's path.
        const std::string origin = db_.getLastCloudActionMovedFromOrigin2(*path, true).value_or(*path);
        const bool away = origin != c.filePath || cameBackIntoAFolderDeletedHere(c, *path, origin);
        if (const Ruling r = decideAgainAsNewWhenItsCloudNameHoldsAnotherCloudDocument(c, *path, away, batch))
            return *r;
        if (!bringItBackWhereTheCloudHoldsIt(c, *path, origin, away)) return true;
        batch.release();
        logCloudOnly(c);
        return true;
    }

    // The cloud's text of a document it lists, fetched now; none when it cannot be.
    std::optional<std::string> cloudText(const IncrementalCloudItem& c) {
        std::optional<std::string> text;
        const auto take = [&text](const std::optional<std::string>& t) { text = t; };
        if (c.filePath.ends_with(".drl")) store_.getCloudDrillXMLBlocked2(c.filePath, c.cloudId, take);
        else store_.getCloudSessionXMLBlocked2(c.filePath, c.cloudId, take);
        return text;
    }

    // A new document whose upload got no answer, linked to the copy the cloud made of it, then deleted here: that
    // copy is listed later than the deletion's time (the row's, a file time here), yet holding to the byte what the
    // lost upload sent from its place it is no change made there. The deletion stands and the copy is removed;
    // brought back, it came down over what was deleted, edits made since included. Its text is fetched before the
    // lock; when it cannot be, the session ends.
    Ruling keepTheDeletionOfThisDevicesOwnUnansweredUpload(const IncrementalCloudItem& c) {
        if (c.folder || !fs_._decided.sentUnansweredFrom(c.filePath)) return kNextRule;
        std::optional<std::string> text = cloudText(c);
        if (!text) {
            FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: DELETED HERE, CLOUD TEXT NOT FETCHED: ", c.filePath,
                                     false, &c);
            fs_.endSession(false);
            return kWait;
        }
        if (!fs_._decided.sentUnanswered(c.filePath, FileSystem::textDigest(*text))) return kNextRule;
        FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: OWN UNANSWERED UPLOAD, DELETED HERE: ", c.filePath, true, &c);
        return kDecided;
    }

    // Coming back onto the path of a document here not in the cloud yet (an edit kept over the other device's
    // deletion), the row would find nothing at its old place and forget the cloud's document while the one here went
    // up beside it under the same name: that one steps aside to a copy name first; when it cannot, the reply waits.
    Ruling waitWhenANewDocumentAtItsCloudPathCannotStepAside(const IncrementalCloudItem& c, const Changes& changes) {
        return !c.folder && !makeRoomToComeBack(c, changes) ? kWait : kNextRule;
    }

    // Where its deletion's row is, read again under the lock: none when the row is no longer a deletion here (the
    // change was decided meanwhile).
    std::optional<std::string> itsRowStillDeletedHere(const IncrementalCloudItem& c) {
        if (db_.getLastCloudActionByCloudId(c.folder, c.cloudId, true) != CLOUD_ACTION_LOCAL_DELETED) return std::nullopt;
        return db_.getFileByCloudId(c.folder, c.cloudId, true);
    }

    // The deletion keeps the time of the last sync. A document listed at the time of a folder move this device
    // already knew is no change of its text; an edit before it in the reply is, however close to the move.
    Ruling keepTheDeletionWhenItIsTheLaterChange(const IncrementalCloudItem& c, const std::string& path,
                                                 const Changes& changes, StoreBatch& batch) {
        const std::int64_t d = db_.getLastCloudActionTimestamp2(path, true);
        const std::int64_t changed = c.folder ? c.cloudTimestamp : textTimeOverKnownMoves(c, changes);
        if (d != -1 && d < changed) return kNextRule;
        batch.release();
        logCloudOnly(c);
        return kDecided;
    }

    // Its folder deleted here while another folder here took that folder's name: the deletion, with what the folder
    // held, was kept where the other came from, naming the cloud's place. The item comes back in there, the deleted
    // folders around it standing again as the cloud's (their new name then goes up). Brought back under the cloud's
    // name, it came down into the other folder, and the cloud refused the deleted one's removal for ever.
    Ruling bringItBackIntoItsFolderKeptAside(const IncrementalCloudItem& c, const std::string& path, StoreBatch& batch) {
        const auto folders = deletedFoldersUpToOneKeptAside(c, path);
        if (folders.empty()) return kNextRule;
        const bool kept = db_.addCloudAction3(path, c.folder, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED,
                                              c.cloudTimestamp, c.cloudId, true);
        std::vector<transfer::Entry> downloads;
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            downloads.push_back(transfer::makeEntry(db_.getLastCloudActionTimestamp2(*it, true), -1, true, *it,
                                                    db_.getLastCloudActionCloudId2(*it, true)));
        }
        batch.release();
        if (!kept) return kDecided;
        for (const auto& entry : downloads) fs_._queues.pushToDownloadQueue(entry);
        fs_._queues.pushToDownloadQueue(transfer::makeEntry(c.cloudTimestamp, -1, c.folder, path, c.cloudId));
        FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: BACK INTO ITS FOLDER KEPT AT " + folders.back() + ": ", path,
                                 true, &c);
        return kDecided;
    }

    // The folders deleted here around a row without move marks of its own, nearest first, up to one whose deletion
    // was kept at another path, its marks naming the place of the cloud's folder, which another folder here took:
    // none when there is no such one, or the cloud holds the item elsewhere.
    std::vector<std::string> deletedFoldersUpToOneKeptAside(const IncrementalCloudItem& c, const std::string& path) {
        std::vector<std::string> folders;
        if (db_.getLastCloudActionMovedFromOrigin2(path, true)) return {};
        for (auto folder = parentOf(path); !folder.empty(); folder = parentOf(folder)) {
            const auto rows = db_.getCloudActions2(folder, true);
            if (rows.empty() || !rows.back().folder || rows.back().action != CLOUD_ACTION_LOCAL_DELETED ||
                rows.back().cloudId == -1 || store_.doesFolderExist(folder))
                return {};
            folders.push_back(folder);
            const auto& origin = rows.back().filePathMovedFromOrigin;
            if (!origin) continue;
            const bool taken = *origin != folder && store_.doesFolderExist(*origin) &&
                               db_.getLastCloudActionCloudId2(*origin, true) != rows.back().cloudId;
            return taken && c.filePath == *origin + path.substr(folder.size()) ? folders : std::vector<std::string>{};
        }
        return {};
    }

    // Moved here into a folder then deleted with it: it comes back where the cloud holds it, away from the folder
    // whose removal would take its row.
    bool cameBackIntoAFolderDeletedHere(const IncrementalCloudItem& c, const std::string& path,
                                        const std::string& origin) {
        return origin == c.filePath && path != c.filePath && inFolderDeletedHere(path);
    }

    // Its cloud name taken here by another document the cloud holds (renamed onto it here, sent before the
    // deletion's removal): the deletion is over and the item is decided again as one never had here, which parts
    // the two names.
    Ruling decideAgainAsNewWhenItsCloudNameHoldsAnotherCloudDocument(const IncrementalCloudItem& c,
                                                                     const std::string& path, bool away,
                                                                     StoreBatch& batch) {
        if (c.folder || !away || !otherCloudDocumentAt(c.filePath, c.cloudId)) return kNextRule;
        if (!db_.removeCloudAction2(path, false, true)) return kDecided;
        batch.release();
        decideAgain(c);
        return kDecided;
    }

    // The cloud's change is the later: its row, with what a folder held, goes to the cloud's place when the item
    // went away from its row's path there (at the old path the listing would find nothing and forget it), and the
    // download is decided. A row moved here and not yet in the cloud names the cloud's place as its origin: it
    // stays, with its move marks; a folder made here under the cloud's new name is that folder (the cloud's takes its
    // row). Renamed there onto the very path it was moved to here, the marks go (their origin no longer leads to
    // it). False when the row could not move.
    bool bringItBackWhereTheCloudHoldsIt(const IncrementalCloudItem& c, const std::string& path,
                                         const std::string& origin, bool away) {
        const bool moved = away && (!db_.hasFile(c.filePath, c.folder, true) ||
                                    (c.folder && newFolderHere(c.filePath)));
        if (moved && ((c.folder && !db_.moveCloudFolderSubItemsAction2(path, c.filePath, true)) ||
                      !db_.removeCloudAction2(path, c.folder, true)))
            return false;
        db_.addCloudAction3(moved ? c.filePath : path, c.folder, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED,
                            c.cloudTimestamp, c.cloudId, true);
        if (!moved && path == c.filePath && origin != c.filePath)
            db_.setCloudActionMovedFromOrigin2(path, std::nullopt, std::nullopt, true);
        return true;
    }

    // A document here at `path` that the cloud holds under another id than `cloudId`.
    bool otherCloudDocumentAt(const std::string& path, std::int64_t cloudId) {
        const auto rows = db_.getCloudActions2(path, true);
        if (rows.empty()) return false;
        const CloudActionRecord& row = rows.back();
        return !row.folder && row.cloudId != -1 && row.cloudId != cloudId &&
               row.action != CLOUD_ACTION_LOCAL_DELETED && row.action != CLOUD_ACTION_CLOUD_DELETED &&
               store_.doesFileExist(path);
    }

    // A folder standing here at `path` that was made here and never went up.
    bool newFolderHere(const std::string& path) {
        const auto rows = db_.getCloudActions2(path, true);
        return !rows.empty() && rows.back().folder && rows.back().cloudId == -1 &&
               rows.back().action == CLOUD_ACTION_LOCAL_UPDATED && store_.doesFolderExist(path);
    }

    // A folder around `path` deleted here, or deleted there too and waiting for its removal here: its rows, this
    // one's among them, go with it.
    bool inFolderDeletedHere(const std::string& path) {
        for (auto folder = parentOf(path); !folder.empty(); folder = parentOf(folder)) {
            const auto rows = db_.getCloudActions2(folder, true);
            if (!rows.empty() && rows.back().folder &&
                (rows.back().action == CLOUD_ACTION_LOCAL_DELETED || rows.back().action == CLOUD_ACTION_CLOUD_DELETED))
                return true;
        }
        return false;
    }

    // Deleted here, renamed or moved there later onto the path of a document here not in the cloud yet: that one
    // moves aside to a copy name. False when it could not.
    bool makeRoomToComeBack(const IncrementalCloudItem& c, const Changes& changes) {
        {
            StoreBatch batch(store_);
            if (db_.getLastCloudActionByCloudId(false, c.cloudId, true) != CLOUD_ACTION_LOCAL_DELETED) return true;
            const auto path = db_.getFileByCloudId(false, c.cloudId, true);
            if (!path || db_.getLastCloudActionMovedFromOrigin2(*path, true).value_or(*path) == c.filePath) return true;
            const std::int64_t d = db_.getLastCloudActionTimestamp2(*path, true);
            if (d == -1 || d >= textTimeOverKnownMoves(c, changes)) return true;
            const auto rows = db_.getCloudActions2(c.filePath, true);
            if (rows.empty() || rows.back().folder || rows.back().cloudId != -1 ||
                rows.back().action != CLOUD_ACTION_LOCAL_UPDATED || !store_.doesFileExist(c.filePath))
                return true;
        }
        return fs_.moveNewDocumentAside(c.filePath);
    }

    // The row at the new cloud document's path is the deletion of another cloud document, which the reply shows
    // neither deleted, moved nor changed since (such a change of its own decides, weighed against the deletion).
    bool deletionStillInTheCloud(const IncrementalCloudItem& c, const Changes& changes) {
        const auto rows = db_.getCloudActions2(c.filePath, true);
        if (rows.empty()) return false;
        const CloudActionRecord& row = rows.back();
        if (row.folder || row.action != CLOUD_ACTION_LOCAL_DELETED || row.cloudId == -1 || row.cloudId == c.cloudId)
            return false;
        const std::int64_t deletedAt = row.timestamp.value_or(-1);
        return std::none_of(changes.begin(), changes.end(), [&](const auto& other) {
            return !other->folder && other->cloudId == row.cloudId &&
                   (other->action == Kind::DELETED || other->filePath != c.filePath ||
                    (deletedAt != -1 && other->cloudTimestamp > deletedAt));
        });
    }

    // The coach changed the path of the change here since it was first looked at: it is decided again.
    void decideAgain(const IncrementalCloudItem& c) {
        changedMeanwhile_ = true;
        FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: CHANGED HERE MEANWHILE: ", c.filePath, true, &c);
    }

    // `known` and `here`: what the decision found before the store's lock. The coach may have deleted or made the
    // folder since: marked in step, its row would name nothing here or cover the deletion, which never went up.
    void folderOnBothSides(const IncrementalCloudItem& c, const std::optional<FileSystemCloudAction>& known,
                           bool here) {
        {
            StoreBatch batch(store_);
            const auto knownNow = db_.getLastCloudActionByCloudId(true, c.cloudId, true);
            if (knownNow != known || standsHere(c, knownNow, true) != here) {
                batch.release();
                decideAgain(c);
                return;
            }
            const std::string path = db_.getFileByCloudId(true, c.cloudId, true).value_or(c.filePath);
            // Its row still waits for the download an earlier session decided and ended before (no folder here):
            // the folder comes down now. Marked in step, the row would name nothing here.
            if (path == c.filePath &&
                db_.getLastCloudActionAction2(path, true) == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED &&
                !store_.doesFolderExist(path)) {
                addItsRowAndDownloadIt(c, batch);
                logCloudOnly(c);
                return;
            }
            db_.addCloudAction3(path, true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, c.cloudTimestamp,
                                c.cloudId, true);
        }
        FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: LOCAL+CLOUD(1): (" +
                                     actionName(CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED) + ", " +
                                     std::to_string(c.cloudTimestamp) + "/" +
                                     std::to_string(db_.getLastCloudActionTimestamp2(c.filePath)) + ")",
                                 c.filePath, true, &c);
    }

    // What the decision of a document on both sides reads of it here, under the store's lock.
    struct Here {
        std::string path;                              // where its row is
        std::int64_t exact;                            // the file's time in nanoseconds (-1: none)
        std::int64_t seconds;                          // the same in whole seconds
        std::int64_t synced;                           // the row's time: of the last sync, or of a decision since
        std::optional<FileSystemCloudAction> action;   // the row's
        bool stamped;                                  // the file's time is this system's stamp, a server time
        bool linkedNow = false;   // its row had no cloud id and takes this one (see linkOrMakeTheRow)
        bool madeNow = false;     // the file here has no row; one is made as if brought down (the same)
    };

    // ---- A document changed in the cloud that is here too. Last writer wins: a file this system stamped (a whole
    // second: unchanged since it was brought in step) carries a server time; any other file time is a save's, the
    // local clock's, and is turned into server time first. A save within the very second of the journal's time is
    // still a change: its time has a fraction. The rules in their order; the first that rules decides.
    // False when the rest of the reply waits for a follow-up session.
    bool fileOnBothSides(const IncrementalCloudItem& c, const std::optional<FileSystemCloudAction>& known,
                         const Changes& changes) {
        StoreBatch batch(store_);
        if (decideAgainWhenADocumentWasMovedOntoItsPathMeanwhile(c, batch)) return true;
        if (decideAgainWhenDeletedHereMeanwhile(c, known, batch)) return true;
        fs_._fetch.weighed(c.cloudId);
        std::optional<FileSystemCloudAction> recorded;
        const Here here = lookHere(c, recorded);
        if (unchangedHereSinceTheSync(here)) {
            linkOrMakeTheRow(c, here, recorded);
            if (leaveItWhenTheCloudHoldsThatSync(c, here)) return true;
            if (takeTheCloudsTimeWhenOnlyAFolderMoveRelistedIt(c, here, changes)) {
                batch.release();
                FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: LOCAL+CLOUD(2): MOVED ONLY, IN STEP: ", c.filePath,
                                         true, &c);
                return true;
            }
            recorded = record(here.path, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, c.cloudTimestamp, c);
        } else {
            Weighing w = weigh(c, here, changes);
            bool cloudTextKept = false;
            if (const Ruling r = keepBothTextsWhenChangedOnBothSides(c, here, recorded.has_value() || here.madeNow, w,
                                                                     batch, cloudTextKept))
                return *r;
            linkOrMakeTheRow(c, here, recorded);
            if (const auto action = theLaterTextWins(c, here, w)) recorded = action;
            // The edit stays here and goes up (also when the two are as old), over the cloud's text kept beside it:
            // that change, listed again, is weighed no more.
            if (cloudTextKept) {
                if (!recorded || *recorded != CLOUD_ACTION_LOCAL_UPDATED)
                    recorded = record(here.path, CLOUD_ACTION_LOCAL_UPDATED, -1, c);
                fs_._decided.keepEditOver(c.cloudId, c.cloudTimestamp);
            }
        }
        batch.release();
        FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: LOCAL+CLOUD(2): (" + actionName(recorded ? recorded : known) +
                                     ", cloud: " + std::to_string(c.cloudTimestamp) +
                                     " / cloud db: " + std::to_string(db_.getLastCloudActionTimestamp2(here.path)) +
                                     " / file: " + std::to_string(here.seconds) + ")",
                                 c.filePath, true, &c);
        return true;
    }

    // Renamed or moved onto this path here since the first look: the row there is that document's, which must keep
    // its own cloud id.
    bool decideAgainWhenADocumentWasMovedOntoItsPathMeanwhile(const IncrementalCloudItem& c, StoreBatch& batch) {
        if (!fs_.isMoved(c.filePath, false)) return false;
        batch.release();
        decideAgain(c);
        return true;
    }

    // Deleted here since the first look, before the lock: the change is one changed there and deleted here, weighed
    // as such. Weighed here, the missing file would read as older than the cloud's text and bring the document back.
    bool decideAgainWhenDeletedHereMeanwhile(const IncrementalCloudItem& c,
                                             const std::optional<FileSystemCloudAction>& known, StoreBatch& batch) {
        if (known == CLOUD_ACTION_LOCAL_DELETED ||
            db_.getLastCloudActionByCloudId(false, c.cloudId, true) != CLOUD_ACTION_LOCAL_DELETED)
            return false;
        batch.release();
        decideAgain(c);
        return true;
    }

    // Its row: the one of its cloud id; else the row at its path (or the one moved here from it) takes the cloud id;
    // else a row is made at its path, as if brought down (`recorded`; once decided, see linkOrMakeTheRow, when a
    // file is there).
    Here lookHere(const IncrementalCloudItem& c, std::optional<FileSystemCloudAction>& recorded) {
        auto path = db_.getFileByCloudId(false, c.cloudId, true);
        bool linkedNow = false, madeNow = false;
        if (!path) {
            path = db_.getFileByMovedFrom(false, c.filePath, true).value_or(c.filePath);
            if (db_.hasFile(*path, false, true)) {
                linkedNow = db_.getLastCloudActionCloudId2(*path, true) == -1;
                if (!linkedNow) db_.setFileCloudId(*path, false, c.cloudId, true);
            } else if (fs_.quietNanos(*path) != -1) {
                madeNow = true;
            } else {
                recorded = record(*path, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, c.cloudTimestamp, c);
            }
        }
        Here here;
        here.path = *path;
        here.linkedNow = linkedNow;
        here.madeNow = madeNow;
        here.exact = fs_.quietNanos(*path);
        here.seconds = FileSystemNativeExtensions::secondsOf(here.exact);
        here.synced = madeNow ? c.cloudTimestamp : db_.getLastCloudActionTimestamp2(*path, true);
        here.action = madeNow ? std::optional(CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED)
                              : db_.getLastCloudActionAction2(*path, true);
        // A whole second is this system's stamp, unless a download waits and the bytes are no longer those its
        // decision saw: then it is a save's time that happens to have no fraction.
        here.stamped = (here.seconds == -1 || FileSystemNativeExtensions::isWholeSecond(here.exact)) &&
                       !(here.action == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED &&
                         fs_.savedSinceDownloadDecided(*path, c.cloudId, true));
        return here;
    }

    // A row without a cloud id takes this one, and a file without a row gets one, only once the decision stands
    // (both texts kept, where both changed): journaled before, a kill or a cut meanwhile has the next session take
    // the text here for an edit over the cloud's.
    void linkOrMakeTheRow(const IncrementalCloudItem& c, const Here& here,
                          std::optional<FileSystemCloudAction>& recorded) {
        if (here.linkedNow) db_.setFileCloudId(here.path, false, c.cloudId, true);
        if (here.madeNow)
            recorded = record(here.path, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, c.cloudTimestamp, c);
    }

    // The file carries the stamp of the sync the row holds, and no save since is waiting to go up.
    static bool unchangedHereSinceTheSync(const Here& here) {
        return here.stamped && here.seconds == here.synced && here.action != CLOUD_ACTION_LOCAL_UPDATED;
    }

    // In step: the cloud's latest change is that very sync, and this device's own (see sameSecondUnsettled). Decided
    // with nothing recorded and no log line; otherwise the cloud's text comes down.
    static bool leaveItWhenTheCloudHoldsThatSync(const IncrementalCloudItem& c, const Here& here) {
        return here.synced == c.cloudTimestamp && !sameSecondUnsettled(c, here.action);
    }

    // A folder above it moved there (on either device) and nothing else changed it since the sync this copy holds:
    // the cloud's later time stamps the move, and the text there is this one, so the row and the file take that
    // time as a download would, without the download. Only in the second of the move is every change of the
    // document listed (the reply asks from a whole second on), and a change of its own there, an edit, counts as
    // more than the move, as does any text the reply shows since the sync. A document renamed or moved on its own
    // is not one of these: a rename sends a text, and a move may follow an edit the reply cannot tell.
    bool takeTheCloudsTimeWhenOnlyAFolderMoveRelistedIt(const IncrementalCloudItem& c, const Here& here,
                                                        const Changes& changes) {
        if (c.folder || !c.relistedByMoves || c.changesInItsSecond != 1 || here.path != c.filePath ||
            here.synced == -1 || c.cloudTimestamp < here.synced || here.exact == -1)
            return false;
        const bool uploaded = here.action == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED;
        if (!uploaded && here.action != CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED) return false;
        // In step at the move's time already (taken so before, or brought down at it).
        if (c.cloudTimestamp == here.synced) return true;
        // The text the reply shows is older than the sync, or is this device's own upload, alone in its second.
        const std::int64_t text = textTime(c, changes);
        if (text > here.synced || (text == here.synced && !(uploaded && fs_._fetch.replyChangesAt(c.cloudId, text) == 1)))
            return false;
        // Stamped first, as a download writes its text first: a cut before the row leaves a file newer than its
        // row, which goes up again as the same text, never a text lost.
        if (!store_.stampAsCloudText(here.path, here.exact, c.cloudTimestamp)) return false;
        db_.addCloudAction3(here.path, false, *here.action, c.cloudTimestamp, c.cloudId, true);
        return true;
    }

    // How the text here and the cloud's are weighed against each other: the cloud's by when it last changed (a
    // rename or move changes none), the one here by its file's time in server time.
    struct Weighing {
        std::int64_t file;         // the text here
        std::int64_t text;         // the cloud's
        bool savedSinceThisSync;   // see savedSinceTheSyncTheCloudStillHolds
        bool editKept;             // the edit here stands whatever the times say
        bool saved;                // the row holds an edit here waiting to go up
        bool movedBack;            // see onlyMovedThereAndBackSinceTheSync
        // The text here is still the one last in step, the cloud's is not (see keepBothTextsWhenChangedOnBothSides).
        bool onlyTheCloudChangedIt = false;
        // The cloud's text time without that: the reply's first change, which may have changed the text before the
        // moves, is no move for certain.
        std::int64_t listed;
        // The cloud's text takes the document's place.
        bool cloudWins() const { return onlyTheCloudChangedIt || (file < text && !editKept); }
    };

    Weighing weigh(const IncrementalCloudItem& c, const Here& here, const Changes& changes) const {
        Weighing w{};
        w.file = here.stamped ? here.seconds : fs_._fetch.toServerTime(here.seconds);
        w.savedSinceThisSync = savedSinceTheSyncTheCloudStillHolds(c, here);
        w.editKept = w.savedSinceThisSync || keptBeforeOverThisVeryChange(c, here);
        w.saved = here.action == CLOUD_ACTION_LOCAL_UPDATED;
        w.movedBack = onlyMovedThereAndBackSinceTheSync(c, here);
        w.listed = textTime(c, changes);
        w.text = w.movedBack ? (w.saved ? -1 : here.synced) : w.listed;
        return w;
    }

    // ---- Changed here and in the cloud since the two were last in step: the later text stands at the document's
    // path as the rules above say, and the other is kept as a new document beside it, which goes up like any new one
    // (see keepTextBeside). The cloud's text is fetched first, outside the store's lock, and the change looked at
    // again with it at hand; two texts alike need no copy. Rules nothing, unless the fetch or the copy failed: the
    // session then ends before anything replaces either text. `rowMadeNow`: the document had no row of its own.
    Ruling keepBothTextsWhenChangedOnBothSides(const IncrementalCloudItem& c, const Here& here, bool rowMadeNow,
                                               Weighing& w, StoreBatch& batch, bool& cloudTextKept) {
        if (!changedOnBothSides(c, here, rowMadeNow, w)) return kNextRule;
        // Saved over the text kept for the download still to come (an editor's save journals its edit over the
        // download's row): that copy goes before the cloud's text is kept beside the save.
        if ((here.action == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED &&
             fs_.savedSinceDownloadDecided(here.path, c.cloudId, true)) ||
            here.action == CLOUD_ACTION_LOCAL_UPDATED)
            fs_.dropCopiesKeptForTheDownload(c.cloudId);
        const auto fetched = cloudTexts_.find({c.cloudId, c.cloudTimestamp});
        if (fetched == cloudTexts_.end()) {
            batch.release();
            std::optional<std::string> text = cloudText(c);
            if (!text) {
                FileSystem::logCloudItem("CV2: DETERMINE ACTIONS: CHANGED ON BOTH SIDES, CLOUD TEXT NOT FETCHED: ",
                                         c.filePath, false, &c);
                fs_.endSession(false);
                return kWait;
            }
            if (neverInStep_.contains(c.cloudId)) VELLORA_CRASH_POINT("never-in-step-text-fetched");
            cloudTexts_[{c.cloudId, c.cloudTimestamp}] = std::move(*text);
            changedMeanwhile_ = true;   // looked at again under the lock
            return kDecided;
        }
        const auto held = fs_.readText(here.path);
        if (!held) return kNextRule;
        const std::string& cloud = fetched->second;
        // The text here is still the one last in step, whatever its row and file time say (a session renamed here
        // and back has its name written into it again, and its row marks an edit): nothing of this device's own is
        // in it, and the cloud's changed text takes its place, with no copy of the older text beside it.
        const auto synced = fs_._decided.syncedTextOf(c.cloudId);
        if (synced && FileSystem::textDigest(*held) == *synced && FileSystem::textDigest(cloud) != *synced)
            w.onlyTheCloudChangedIt = true;
        const bool cloudWins = w.cloudWins();
        const std::string& lost = cloudWins ? *held : cloud;
        // Nothing is lost when the text left out is this device's own upload whose answer was lost.
        if (!fs_.worthKeeping(c.cloudId, lost, cloudWins ? cloud : *held, !cloudWins) ||
            fs_._decided.sentUnanswered(c.filePath, FileSystem::textDigest(cloud)))
            return kNextRule;
        if (!fs_.keepTextBeside(here.path, lost)) {
            batch.release();
            fs_.endSession(false);
            return kWait;
        }
        if (cloudWins) fs_.keptForTheDownload(lost, c.cloudId);
        cloudTextKept = !cloudWins;
        return kNextRule;
    }

    // Both texts may have changed since the document was last in step here: the cloud's text is later than that
    // sync and the file holds a save made since, or the cloud's text would replace a save. The sync is the one the
    // row holds; once an edit here replaced that row, the one the journal kept of it, or the cloud's change an edit
    // was already weighed against (a file still stamped with it holds no save). A download waiting, the cloud changed
    // since: the question is whether the file was saved since that download was decided. A document without a row of
    // its own was never in step. Not known (an edit older than this run of the program), only a cloud's text that
    // would replace the edit counts.
    bool changedOnBothSides(const IncrementalCloudItem& c, const Here& here, bool rowMadeNow, const Weighing& w) {
        if (here.exact == -1) return false;
        // Remembered for the second look, after the other text is fetched.
        if (rowMadeNow || here.linkedNow) neverInStep_.insert(c.cloudId);
        if (neverInStep_.contains(c.cloudId)) return true;
        if (here.action == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED)
            return fs_.savedSinceDownloadDecided(here.path, c.cloudId, true);
        // In step only at this device's own move, which sent no text, and saved here before the move went up: the
        // cloud's text of the move's time may be another device's edit that the reply lists before it.
        if (here.action == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN && !here.stamped &&
            c.firstTimestamp < here.synced)
            return true;
        if (isSyncedAction(here.action)) return w.listed > here.synced || (w.cloudWins() && !here.stamped);
        // A removal the cloud asked for waits: a file still stamped holds the removed document's text as it was last
        // in step here, no save of this device's.
        if (here.action == CLOUD_ACTION_CLOUD_DELETED && here.stamped) return false;
        const auto inStep = fs_.lastInStep(c.cloudId, here.path, here.action, true);
        if (!inStep) return w.cloudWins();
        // Saved here after this device's own move, which sent no text and left the row in step at the move's time:
        // a change the reply lists from before that move may be another device's edit this copy never held.
        if (c.firstTimestamp < *inStep && db_.lastSyncTextUnknown(c.cloudId, true)) return true;
        return (w.listed > *inStep || w.cloudWins()) && !(here.stamped && here.seconds == *inStep);
    }

    // Changed here since the sync: the later text stands. The action recorded; none when the two texts are as old.
    std::optional<FileSystemCloudAction> theLaterTextWins(const IncrementalCloudItem& c, const Here& here,
                                                          const Weighing& w) {
        const std::int64_t cloud = c.cloudTimestamp;
        const std::int64_t file = w.file;
        const bool savedSinceThisSync = w.savedSinceThisSync;
        const bool editKept = w.editKept;
        const bool saved = w.saved;
        const bool movedBack = w.movedBack;
        const std::int64_t text = w.text;
        if (w.onlyTheCloudChangedIt) return record(here.path, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, cloud, c);
        if (text < file) {
            const auto recorded = record(here.path, CLOUD_ACTION_LOCAL_UPDATED, -1, c);
            // Weighed against the time of the sync the row held, which the edit's row no longer holds: when a
            // failed upload has the moves listed again, they still bring no newer text.
            if (movedBack && !saved) fs_._decided.keepEditOver(c.cloudId, cloud);
            return recorded;
        }
        if (file < text) {
            const auto recorded =
                record(here.path, editKept ? CLOUD_ACTION_LOCAL_UPDATED : CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED,
                       editKept ? -1 : cloud, c);
            if (savedSinceThisSync) fs_._decided.keepEditOver(c.cloudId, cloud);
            return recorded;
        }
        return std::nullopt;
    }

    // Saved here since the sync the journal holds, and the cloud's latest change is that sync: the edit is the
    // later text, whatever the clocks say.
    static bool savedSinceTheSyncTheCloudStillHolds(const IncrementalCloudItem& c, const Here& here) {
        return !here.stamped && here.synced == c.cloudTimestamp && isSyncedAction(here.action);
    }

    // So kept before, its row now holds the edit's own time, older than that sync: when a failed upload has the
    // change listed again, it is still no newer text.
    bool keptBeforeOverThisVeryChange(const IncrementalCloudItem& c, const Here& here) const {
        return !here.stamped && here.action == CLOUD_ACTION_LOCAL_UPDATED &&
               fs_._decided.editKeptOver(c.cloudId, c.cloudTimestamp);
    }

    // Every change the reply lists since the journal's time moved it, the last one back to where the journal has it
    // (renamed there and back): the cloud's text is the one that time stands for, or, saved here since (the row
    // holds the save's own time), older than the save.
    // A row marked to go up over a file still stamped with the row's time holds no save (renamed here and back),
    // and its path may already be the one the cloud's move gave it: a first change after that sync, listed
    // elsewhere, may have changed the text there before the move.
    static bool onlyMovedThereAndBackSinceTheSync(const IncrementalCloudItem& c, const Here& here) {
        const bool saved = here.action == CLOUD_ACTION_LOCAL_UPDATED;
        if (c.textTimestamp != -1 || c.firstPath.empty() || here.path != c.filePath) return false;
        if (saved && here.stamped && here.seconds == here.synced)
            return c.firstPath != here.path && c.firstTimestamp <= here.synced;
        return c.firstPath != here.path || (!saved && here.synced != -1 && c.firstTimestamp <= here.synced);
    }

    // A folder's move lists every document in it again at the move's time (this device's own move too). A
    // document's only change in that second, below a folder the reply moved then, is that and changed no text: the
    // text is as old as the reply's change before it, or older than the reply (weighed in an earlier session: -1).
    static std::int64_t textTime(const IncrementalCloudItem& c, const Changes& changes) {
        const std::int64_t t = c.cloudTimestamp;
        if ((c.changesInItsSecond != 1 && !c.relistedByMoves) || c.textTimestamp == t) return t;
        const bool folderMoved = std::any_of(changes.begin(), changes.end(), [&](const auto& f) {
            return f->folder && f->action == Kind::MODIFIED && f->cloudTimestamp == t &&
                   c.filePath.starts_with(f->filePath + "/");
        });
        if (!folderMoved) return t;
        if (c.firstTimestamp == t || c.firstRelistedByMoves) return c.textTimestamp;
        return std::max(c.firstTimestamp, c.textTimestamp);
    }

    // A document listed only because a folder above it moved, in a move the journal already held before this
    // fetch: its text is as old as its change before that in the reply, or older than the reply (-1).
    std::int64_t textTimeOverKnownMoves(const IncrementalCloudItem& c, const Changes& changes) const {
        const std::int64_t t = c.cloudTimestamp;
        if ((c.changesInItsSecond != 1 && !c.relistedByMoves) || c.textTimestamp == t) return t;
        const bool known = std::any_of(changes.begin(), changes.end(), [&](const auto& f) {
            return f->folder && f->action == Kind::MODIFIED && f->cloudTimestamp == t &&
                   c.filePath.starts_with(f->filePath + "/") && knownFolderMoves_.contains({f->cloudId, t});
        });
        if (!known) return t;
        if (c.firstTimestamp == t || c.firstRelistedByMoves) return c.textTimestamp;
        return std::max(c.firstTimestamp, c.textTimestamp);
    }

    // Cloud times have whole seconds: a change another device made within the second in which this device last
    // brought the document in step carries the very time the journal holds. A reply lists every change from a whole
    // second on, so an upload of this device that is the item's only change in its second is this device's own;
    // any other change in that second, or a time a download recorded (whose second is not known here), is fetched
    // once more and compared by content. A time recorded a second or more before the reply began is never listed.
    static bool sameSecondUnsettled(const IncrementalCloudItem& c, const std::optional<FileSystemCloudAction>& action) {
        return !(action == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED && c.changesInItsSecond == 1);
    }

    // ---- A deletion in the cloud. The rules in their order; the first that rules decides. Under the store's lock
    // throughout.
    void deleted(const IncrementalCloudItem& c) {
        StoreBatch batch(store_);
        const auto path = db_.getFileByCloudId(c.folder, c.cloudId, true);
        if (!path) return;   // known nowhere here: nothing to remove
        if (dropTheRowWhenDeletedHereToo(c, *path)) return;
        const std::int64_t exact = fs_.quietNanos(*path);
        const std::int64_t synced = db_.getLastCloudActionTimestamp2(*path, true);
        if (keepADocumentEditedHereToGoUpAsANewOne(c, *path, exact, synced)) return;
        removeItWhereTheJournalHasIt(c, *path, exact, synced);
    }

    // Gone on both sides, so the row goes. What stands at the path now is another item.
    bool dropTheRowWhenDeletedHereToo(const IncrementalCloudItem& c, const std::string& path) {
        if (c.folder || db_.getLastCloudActionAction2(path, true) != CLOUD_ACTION_LOCAL_DELETED) return false;
        db_.removeCloudAction2(path, false, true);
        return true;
    }

    // A document edited here is kept whatever the cloud did later. A whole second is this system's stamp of the last
    // sync; decided by an earlier session that did not carry it out, the row holds the time of that decision, and
    // only a save's time (one with a fraction) says the document changed here since.
    bool keepADocumentEditedHereToGoUpAsANewOne(const IncrementalCloudItem& c, const std::string& path,
                                                std::int64_t exact, std::int64_t synced) {
        const bool decidedBefore = db_.getLastCloudActionAction2(path, true) == CLOUD_ACTION_CLOUD_DELETED;
        const bool unchanged = FileSystemNativeExtensions::isWholeSecond(exact) &&
                               (decidedBefore || FileSystemNativeExtensions::secondsOf(exact) == synced);
        const bool editedHere =
            exact != -1 && (!unchanged || db_.getLastCloudActionAction2(path, true) == CLOUD_ACTION_LOCAL_UPDATED);
        if (c.folder || !editedHere) return false;
        db_.addCloudAction3(path, false, CLOUD_ACTION_LOCAL_UPDATED, -1, -1, true);
        return true;
    }

    // Removed where the journal has it, which is where the user sees it; a document only as it is now, not a save
    // made after this decision.
    void removeItWhereTheJournalHasIt(const IncrementalCloudItem& c, const std::string& path, std::int64_t exact,
                                      std::int64_t synced) {
        db_.addCloudAction3(path, c.folder, CLOUD_ACTION_CLOUD_DELETED, synced, c.cloudId, true);
        IncrementalCloudItem here = c;
        here.filePath = path;
        const auto entry = transfer::makeEntry(here);
        if (!c.folder) {
            entry->modifiedNanos = exact;
            fs_.keepDownloadDigest(path, c.cloudId, true);
        }
        fs_._queues.pushToRemoveLocalQueue(entry);
    }

    FileSystemCloudAction record(const std::string& path, FileSystemCloudAction action, std::int64_t timestamp,
                                 const IncrementalCloudItem& c) {
        db_.addCloudAction3(path, c.folder, action, timestamp, c.cloudId, true);
        // What the download may replace: the bytes here now, not a save made after this decision. Noted as decided
        // now, not once every change is: a save landing in between still has the next fetch list the change again.
        if (action == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED && !c.folder) {
            fs_.keepDownloadDigest(path, c.cloudId, true);
            fs_._fetch.downloadDecided(false, c.cloudId);
        }
        return action;
    }

    FileSystem& fs_;
    CloudDatabase& db_;
    FileSystemInterface& store_;
    std::set<std::pair<std::int64_t, std::int64_t>> knownFolderMoves_;   // by cloud id and time
    bool changedMeanwhile_ = false;   // the change met a path the coach changed since it was looked at
    // The cloud's texts of changes found changed on both sides (by cloud id and time), fetched for this reply.
    std::map<std::pair<std::int64_t, std::int64_t>, std::string> cloudTexts_;
    std::set<std::int64_t> neverInStep_;   // documents whose row this reply makes or links to the cloud's
    bool onlyItsRowAdded_ = false;   // the change only added its row (an item new from the cloud)
};

} // namespace decide

namespace {

bool startsWithFolder(const std::string& path, const std::optional<std::string>& folder) {
    return folder && path.size() > folder->size() && path.starts_with(*folder) && path[folder->size()] == '/';
}

// A folder path meets only folder entries; a file path meets a folder entry inside it, or a file entry by name.
bool matches(const FileSystem::MoveEntry& entry, const std::string& path, bool folder) {
    if (folder && !entry.folder) return false;
    for (const auto* p : {&entry.filePath, &entry.filePathMovedFrom, &entry.filePathMovedFromOrigin}) {
        if (!*p) continue;
        const bool same = **p == path;
        const bool inside = startsWithFolder(path, *p);
        if (folder ? same || inside : entry.folder ? inside : same) return true;
    }
    return false;
}

} // namespace

void FileSystem::getIncrementalCloudUpdates() {
    const std::string root = _fileSystem->get_cloudParentFolder();
    auto& fetchRecord = fetch::Bookkeeping::fetchRecord(root);
    if (_fetch.followUpSession() && editsOfCloudDocumentsToSend()) _fetch.askAgain();
    _fetch.startReply(*_database);
    // A failed session asks again at once; a follow-up never waits for the throttle.
    if (failedSessionsInARow() > 0) fetchRecord.reset();
    if (fetchRecord && !_fetch.followUpSession()) {
        const double age = SyncClock::get().now() * 1000 - fetchRecord->time;
        if (age >= 0 && age < timing().fetchThrottle * 1000) {
            if (!localChangesToSend()) {
                trace(at(), "getIncrementalCloudUpdates(): skip");
                _fetch.throttleSkipped();
                return;
            }
            trace(at(), "getIncrementalCloudUpdates(): changes here to send: fetching first");
        }
    }
    _fetch.compareFullyIfDue();
    const bool lookingForUnanswered = _decided.lookingForUnanswered();
    const double start = timerSeconds();
    Changes received;
    std::mutex sinkMutex;
    const ItemSink sink = [&](const IncrementalCloudItemPtr& change) {
        std::lock_guard lock(sinkMutex);
        received.push_back(change);
        _fileSystem->resetFolder(parentOf(change->filePath));
        // A move leaves the item's old folder cached with it under its old path.
        _fileSystem->resetFolderHolding(change->cloudId, change->folder);
    };
    // On every way out: the replay has ended, and what this fetch decided is known to the next session.
    struct Finish {
        FileSystem& fs;
        std::optional<Date>& record;
        ~Finish() {
            fs.waitForReplay();
            if (!fs._fetch.allChangesDecided()) record.reset();
            fs._fetch.ended();
        }
    } finish{*this, fetchRecord};
    const auto cancelled = [&] {
        if (!_loop.cancelled()) return false;
        trace(at(), "getIncrementalCloudUpdates(): cancel: ", timerSeconds() - start);
        return true;
    };

    if (cancelled()) return;
    updateServerTime();
    if (cancelled()) return;
    newIncrementalCloudUpdatesLock();
    getFoldersIncrementalCloudUpdates(sink);
    if (cancelled()) return;
    if (root == "Drills") {
        getDrillsIncrementalCloudUpdates(sink);
    } else if (root == "Sessions") {
        getSessionsIncrementalCloudUpdates(sink);
    } else {
        throw std::runtime_error("Unsupported folder");
    }
    fetchRecord = fetch::Bookkeeping::usedServerTimestampReceivedTime();
    if (cancelled()) return;
    waitIncrementalCloudUpdatesLock();
    if (cancelled()) return;
    waitIncrementalCloudUpdatesLock();
    waitForReplay();
    if (cancelled()) return;
    _fetch.noteReply(received);
    if (_fetch.checkRemovalsAnswered(received)) askForSession(root);
    decide::Decision decision(*this);
    const Changes changes =
        decision.foundAgain(latestInOrder(std::move(received), fetch::Bookkeeping::serverNowSeconds()));
    if (cancelled()) return;

    decision.noteKnownFolderMoves(changes);
    if (decision.findCloudMoves(changes)) {
        // Decided again in the follow-up session, against the names the cloud holds now.
        _moves.setMoveLocalItems({});
    } else if (!_moves.moveLocalItems().empty()) {
        // The cloud's moves wait behind this device's, which go first: one the cloud can never make, of an item it
        // deleted, would hold them back for good.
        decision.decideRemovedDestinations(changes, false);
        decision.prepareMissingFolders(changes);
        decision.restoreDeletedDestinations();
    } else if (hasMoveActions() || hasMovedFromCloudActions()) {
        // Local moves the cloud has not seen yet go first; the changes wait for the next fetch. When the removals
        // decided now leave no move waiting and nothing to remove here, the rest is decided at once.
        decision.decideRemovedDestinations(changes, true);
        if (_queues.localRemovals().empty() && !hasMoveActions() && !hasMovedFromCloudActions())
            _fetch.setAllChangesDecided(decision.decideAll(changes));
        else
            _fetch.setAllChangesDecided(changes.empty());
    } else {
        _fetch.setAllChangesDecided(decision.decideAll(changes));
    }
    stepReached("changesDecided");
    for (const auto& c : changes) {
        if (!c || c->action == Kind::DELETED) continue;
        if (const auto path = database()->getFileByCloudId(c->folder, c->cloudId);
            path && database()->getLastCloudActionAction2(*path) == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED)
            _fetch.downloadDecided(c->folder, c->cloudId);
    }
    if (_fetch.allChangesDecided() && lookingForUnanswered) _decided.unansweredLookedFor();
    trace(at(), "getIncrementalCloudUpdates(): done: ", timerSeconds() - start);
}

std::optional<std::int64_t> FileSystem::lastInStep(std::int64_t cloudId, const std::string& path,
                                                   const std::optional<FileSystemCloudAction>& action, bool batch) {
    if (isSyncedAction(action)) return _database->getLastCloudActionTimestamp2(path, batch);
    std::optional<std::int64_t> inStep = _database->lastSyncedTime(cloudId, batch);
    if (const std::int64_t kept = _decided.editKeptOverTime(cloudId); kept != -1)
        inStep = std::max(inStep.value_or(kept), kept);
    return inStep;
}

bool FileSystem::worthKeeping(std::int64_t cloudId, const std::string& lost, const std::string& kept,
                              bool fromCloud) const {
    const std::string digest = textDigest(lost);
    return digest != textDigest(kept) && digest != _decided.syncedTextOf(cloudId) &&
           !(fromCloud && _decided.sentFromHere(cloudId, digest));
}

bool FileSystem::keepTextBeside(const std::string& path, const std::string& text) {
    if (!readsAsDocument(path, text)) {
        _log("CV2: CHANGED ON BOTH SIDES, NOT A WHOLE DOCUMENT, KEPT NOWHERE YET: ", path, false, "");
        return false;
    }
    const std::string folder = getPathToItem(path);
    const std::string name = getItemName(path);
    const auto dot = name.rfind('.');
    std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    // Room for the longest suffix within a file name's 255 bytes, cut at a character's start.
    static constexpr std::size_t kLongestBase = 200;
    if (base.size() > kLongestBase) {
        std::size_t cut = kLongestBase;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
        base.resize(cut);
    }
    const std::string digest = textDigest(text);
    StoreBatch batch(*_fileSystem);
    if (keptElsewhere(base + " (conflicted copy)", extension, digest)) return true;
    for (int n = 0; n <= 1000; ++n) {
        const std::string copyName =
            base + " (conflicted copy)" + (n == 0 ? std::string() : " (" + std::to_string(n) + ")") + extension;
        const std::string copy = folder.empty() ? copyName : folder + "/" + copyName;
        if (_fileSystem->doesItemExist(copy)) {
            const auto held = readText(copy);
            if (held && textDigest(*held) == digest) return true;
            continue;
        }
        if (_database->getLastCloudActionAction2(copy, true)) continue;
        const bool kept = _fileSystem->saveXML(copy, text);
        if (kept) _decided.keptAs(digest, copy);
        if (kept) VELLORA_CRASH_POINT("conflict-copy-written");
        _log("CV2: CHANGED ON BOTH SIDES, KEPT BESIDE " + path + ": ", copy, kept, "");
        if (kept) _database->dispatchDownload(copy);
        return kept;
    }
    _log("CV2: CHANGED ON BOTH SIDES, no free name: ", path, false, "");
    return false;
}

void FileSystem::keptForTheDownload(const std::string& text, std::int64_t cloudId) {
    const std::string digest = textDigest(text);
    for (const auto& copy : _decided.copiesKeptOf(digest)) {
        if (_database->getLastCloudActionAction2(copy, true) == CLOUD_ACTION_LOCAL_UPDATED &&
            _database->getLastCloudActionCloudId2(copy, true) == -1)
            _decided.keptForDownload(copy, cloudId, digest);
    }
}

// Until the cloud's text is written in its place, the document holds the text of the copy: sent now, the copy
// would go up beside a text the coach may still edit over.
bool FileSystem::copyWaitsForItsDownload(const std::string& copy) {
    auto& kept = _decided.keptForDownloads();
    const auto it = kept.find(copy);
    if (it == kept.end()) return false;
    if (it->second.dropped) return true;
    const auto document = _database->getFileByCloudId(false, it->second.cloudId);
    const auto action = document && _fileSystem->doesFileExist(*document)
                            ? _database->getLastCloudActionAction2(*document)
                            : std::nullopt;
    if (action == CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED) {
        _fileSystem->set_needsSync(true);
        return true;
    }
    // Saved in the editor before the download came: the save journals its edit over the waiting download's row,
    // made over the very text of the copy.
    if (action == CLOUD_ACTION_LOCAL_UPDATED) {
        dropCopiesKeptForTheDownload(it->second.cloudId);
        if (it->second.dropped) return true;
    }
    kept.erase(it);
    return false;
}

// The save was made over the very text kept beside the document for the download that never came: the document
// holds what the coach made of it, and the copy would keep a text edited over. Only a copy nobody else has goes
// (it waited for that download, so it never went up), and only while it holds exactly that text.
void FileSystem::dropCopiesKeptForTheDownload(std::int64_t cloudId) {
    const auto decidedOver = _database->getTextDigest(cloudId, true);
    for (auto& [copy, kept] : _decided.keptForDownloads()) {
        if (kept.cloudId != cloudId || kept.dropped || kept.digest != decidedOver) continue;
        StoreBatch batch(*_fileSystem);
        if (_database->getLastCloudActionAction2(copy, true) != CLOUD_ACTION_LOCAL_UPDATED ||
            _database->getLastCloudActionCloudId2(copy, true) != -1)
            continue;
        const auto stillKept = [digest = kept.digest](const std::string& full) {
            const auto held = readFile(full);
            return held && textDigest(*held) == digest;
        };
        if (!_fileSystem->doesFileExist(copy) || !_fileSystem->removeCloudLocal(copy, stillKept)) continue;
        kept.dropped = true;
        _log("CV2: SAVED OVER THE TEXT KEPT FOR A DOWNLOAD NOT TAKEN, the copy went: ", copy, true, "");
        _database->dispatchRemove(copy);
    }
}

// A copy of that text kept before, in any folder: one written in this run that still holds it, or one the journal
// knows under the copy's name (a run before this one wrote it). The document moved away from its copy since (the
// coach moved it while its session decided, or the other device did): the text is in the library already.
bool FileSystem::keptElsewhere(const std::string& copyBase, const std::string& extension, const std::string& digest) {
    const auto holdsIt = [&](const std::string& copy) {
        if (!_fileSystem->doesFileExist(copy)) return false;
        const auto held = readText(copy);
        return held && textDigest(*held) == digest;
    };
    // A copy this run kept of the text still stands: edited since, the coach worked over that text, which needs no
    // second copy.
    for (const auto& copy : _decided.copiesKeptOf(digest)) {
        if (_fileSystem->doesFileExist(copy)) return true;
    }
    const auto isCopyName = [&](const std::string& name) {
        if (!name.ends_with(extension) || !name.starts_with(copyBase)) return false;
        const std::string rest = name.substr(copyBase.size(), name.size() - copyBase.size() - extension.size());
        return rest.empty() || (rest.starts_with(" (") && rest.ends_with(")"));
    };
    for (const auto& row : _database->getFiles(true)) {
        if (!row.folder && isCopyName(getItemName(row.filePath)) && holdsIt(row.filePath)) return true;
    }
    return false;
}

bool FileSystem::keepCloudTextBeside(const std::string& path, std::int64_t cloudId, std::int64_t cloudTime) {
    const auto inStep = lastInStep(cloudId, path, _database->getLastCloudActionAction2(path));
    if (!inStep || cloudTime <= *inStep) return true;
    std::optional<std::string> text;
    const auto take = [&text](const std::optional<std::string>& t) { text = t; };
    if (path.ends_with(".drl")) _fileSystem->getCloudDrillXMLBlocked2(path, cloudId, take);
    else _fileSystem->getCloudSessionXMLBlocked2(path, cloudId, take);
    if (!text) return false;
    const auto held = readText(path);
    // Moved or deleted here while the text came: it is kept beside nothing yet, and counted as kept it would be
    // weighed no more (a rename here since would send the edit over it); the next session weighs it where the copy
    // now stands.
    if (!held) return false;
    return !worthKeeping(cloudId, *text, *held, true) || keepTextBeside(path, *text);
}

bool FileSystem::keepTextNotTakenBeside(const std::string& path, std::int64_t cloudId) {
    std::optional<std::string> text;
    const auto take = [&text](const std::optional<std::string>& t) { text = t; };
    if (path.ends_with(".drl")) _fileSystem->getCloudDrillXMLBlocked2(path, cloudId, take);
    else _fileSystem->getCloudSessionXMLBlocked2(path, cloudId, take);
    if (!text) {
        _log("CV2: CHANGED ON BOTH SIDES, CLOUD TEXT NOT FETCHED: ", path, false, "");
        return false;
    }
    // The file held that very text when the download was decided (this device's own upload whose answer was lost,
    // come back later than the save): the save since was made over it, and nothing of the other side's is left out.
    if (_database->getTextDigest(cloudId, false) == textDigest(*text)) return true;
    const auto held = readText(path);
    return !held || !worthKeeping(cloudId, *text, *held, true) || keepTextBeside(path, *text);
}

bool FileSystem::editsOfCloudDocumentsToSend() {
    std::unordered_map<std::string, std::int64_t> synced;
    for (const auto& row : database()->getFiles()) {
        if (row.folder || row.cloudId == -1) continue;
        if (row.action == CLOUD_ACTION_LOCAL_UPDATED) return true;
        if (isSyncedAction(row.action)) synced.emplace(row.filePath, row.cloudTimestamp.value_or(-1));
    }
    for (const auto& [path, cloud] : synced) {
        if (changedSinceItsSync(path, cloud)) return true;
    }
    return false;
}

bool FileSystem::changedSinceItsSync(const std::string& path, std::int64_t cloudTimestamp) const {
    const std::int64_t exact = quietNanos(path);
    return exact != -1 && !(FileSystemNativeExtensions::isWholeSecond(exact) &&
                            FileSystemNativeExtensions::secondsOf(exact) == cloudTimestamp);
}

bool FileSystem::localChangesToSend() {
    std::unordered_map<std::string, CloudFileRecord> rows;
    for (auto& row : database()->getFiles()) {
        if (!isSyncedAction(row.action) || row.cloudId == -1 || row.filePathMovedFromOrigin) return true;
        const std::string path = row.filePath;
        rows.emplace(path, std::move(row));
    }
    if (hasMovedFromCloudActions()) return true;
    std::unordered_map<std::string, FileSystemItemDataPtr> items;
    if (_localRootFolderItemData) getItemDataMap(items);
    for (const auto& [path, item] : items) {
        if (!item || item->type == FileSystemItemDataType::ROOT || item->type.index() == FileSystemItemDataType::VIRTUAL_INDEX)
            continue;
        const auto row = rows.find(path);
        if (row == rows.end() || row->second.folder != item->folder) return true;
        if (item->folder) continue;
        if (changedSinceItsSync(path, row->second.cloudTimestamp.value_or(-1))) return true;
    }
    return false;
}

bool FileSystem::isMoved(const std::string& path, bool folder, std::int64_t downloading) {
    const auto examine = [&](const MoveEntry& entry) {
        _log("IS MOVED(from " + entry.filePathMovedFromOrigin.value_or("null") + "): ", path, true, "");
        return matches(entry, path, folder);
    };
    for (const auto& action : _moves.moveActions()) {
        if (action && examine({action->folder, action->filePath, action->filePathMovedFrom,
                               action->filePathMovedFromOrigin})) {
            return true;
        }
    }
    for (const auto& row : database()->getMovedFromCloudActions()) {
        if (row.cloudId == downloading && moveAwaitsDownload(row.folder, row.action, row.filePath)) continue;
        if (examine({row.folder, row.filePath, row.filePathMovedFrom, row.filePathMovedFromOrigin})) return true;
    }
    return false;
}

bool FileSystem::newFolderWhereAFolderMovedIntoItStood(const std::string& path) {
    const auto row = database()->getLastCloudAction(path);
    if (!row || !row->folder || row->cloudId != -1 || row->action != CLOUD_ACTION_LOCAL_UPDATED ||
        row->filePathMovedFrom || row->filePathMovedFromOrigin)
        return false;
    bool into = false;
    // False when a move holds the path other than by having left it for a place inside it.
    const auto holds = [&](const MoveEntry& entry) {
        if (!matches(entry, path, true)) return false;
        const bool movedIntoIt =
            entry.filePathMovedFromOrigin == path && entry.filePath && startsWithFolder(*entry.filePath, path);
        into = into || movedIntoIt;
        return !movedIntoIt;
    };
    for (const auto& action : _moves.moveActions()) {
        if (action && holds({action->folder, action->filePath, action->filePathMovedFrom, action->filePathMovedFromOrigin}))
            return false;
    }
    for (const auto& r : database()->getMovedFromCloudActions()) {
        if (holds({r.folder, r.filePath, r.filePathMovedFrom, r.filePathMovedFromOrigin})) return false;
    }
    return into;
}

} // namespace utils
