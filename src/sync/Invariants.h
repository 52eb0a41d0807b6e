#pragma once

#include "journal/CloudDatabase.h"

#include <set>
#include <string>
#include <vector>

namespace utils::invariants {

// What holds of a root's journal and of its folder here whenever the root's engine is idle, whatever the other
// device did meanwhile. Each check gives one line per breach, "<what broke>: <path>"; none when it holds. The engine
// asserts the first (with deletions beside) after every session in debug builds; the two-device harness checks them all after each settle.

// A cloud item has one place here: never two rows of one kind with one cloud id. Between two sessions a deletion made
// here (or a row below a folder deleted here) may wait beside the row of the copy a download brought back meanwhile
// (`deletionsBeside`): the next session weighs them; once idle, one row is left.
std::vector<std::string> oneRowPerCloudId(const std::vector<CloudFileRecord>& rows, bool deletionsBeside = false);

// Every row names an item here of its kind, unless it holds a deletion made here or a download still to come:
// anything else is a row the engine would take for a removal here.
std::vector<std::string> rowsNameItemsHere(const std::vector<CloudFileRecord>& rows, const std::string& folder);

// A document in step with the cloud still carries its row's time to the second, as its sync stamped it: a newer
// text under a synced row would never go up. Only once both sides agree (a failed upload leaves it for later).
std::vector<std::string> noSyncedRowOverANewerText(const std::vector<CloudFileRecord>& rows,
                                                   const std::string& folder);

// No document both only here and in the cloud: the one here would go up beside the cloud's, or over it.
std::vector<std::string> noDocumentHereOnlyAndInTheCloud(const std::vector<CloudFileRecord>& rows,
                                                         const std::set<std::string>& cloudDocuments);

// The checks that hold whenever the engine is idle (the first two).
std::vector<std::string> whenIdle(CloudDatabase& journal, const std::string& folder);

} // namespace utils::invariants
