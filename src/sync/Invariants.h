#pragma once

#include "journal/CloudDatabase.h"

#include <set>
#include <string>
#include <vector>

namespace utils::invariants {

// What holds of a root's journal and of its folder here whenever the root's engine is idle, whatever the other
// device did meanwhile. Each check gives one line per breach, "<what broke>: <row>", the row named by its path, kind,
// cloud id and state; none when it holds. After every session the two-device harness checks them all
// (betweenSessions, through FileSystem::setSessionCheckForTests), and debug builds without it assert the first.

// A cloud item has one place here: never two rows of one kind with one cloud id. Between two sessions a deletion made
// here (or a row below a folder deleted here) may wait beside the row of the copy a download brought back meanwhile
// (`deletionsBeside`): the next session weighs them; once idle, one row is left.
std::vector<std::string> oneRowPerCloudId(const std::vector<CloudFileRecord>& rows, bool deletionsBeside = false);

// Every row names an item here of its kind, unless it holds a deletion made here or a download still to come:
// anything else is a row the engine would take for a removal here. Between two sessions (`removalsWaiting`) a row
// may also hold the cloud's deletion of an item gone here already, which the next session takes off.
std::vector<std::string> rowsNameItemsHere(const std::vector<CloudFileRecord>& rows, const std::string& folder,
                                           bool removalsWaiting = false);

// A document in step with the cloud still carries its row's time to the second, as its sync stamped it: a newer
// text under a synced row would never go up. Only once both sides agree (a failed upload leaves it for later).
std::vector<std::string> noSyncedRowOverANewerText(const std::vector<CloudFileRecord>& rows,
                                                   const std::string& folder);

// No document both only here and in the cloud: the one here would go up beside the cloud's, or over it.
std::vector<std::string> noDocumentHereOnlyAndInTheCloud(const std::vector<CloudFileRecord>& rows,
                                                         const std::set<std::string>& cloudDocuments);

// The checks that hold whenever the engine is idle (the first two).
std::vector<std::string> whenIdle(CloudDatabase& journal, const std::string& folder);

// What the one checking knows of the moment after a session beyond the journal and the folder.
struct AfterSession {
    // The documents of the cloud's root, when the root here and the cloud's agree item for item and no reply to this
    // device went astray (an upload the service made whose reply was lost is joined to its row only by a later
    // fetch): the last two checks need both sides to agree.
    const std::set<std::string>* cloudDocuments = nullptr;
    // Items were removed here behind the store's back that no session has weighed yet: their rows name nothing.
    bool removedBehind = false;
};

// The checks after a session (on its worker, the store's operations held off): the first, deletions beside; the
// second, removals waiting; the last two where both sides agree.
std::vector<std::string> betweenSessions(CloudDatabase& journal, const std::string& folder, const AfterSession& now);

} // namespace utils::invariants
