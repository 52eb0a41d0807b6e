#pragma once

#include "journal/FileSystemCloudAction.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace utils {

// One planned move in the cloud, repeating a local move or rename.
struct CloudMoveAction {
    std::optional<std::int64_t> timestamp;
    bool temporary = false;
    bool folder = false;
    FileSystemCloudAction action = FileSystemCloudAction::NONE;
    std::optional<std::string> filePathMovedFrom;
    std::string filePath;
    std::optional<std::string> filePathMovedFromOrigin;
    std::int64_t cloudId = -1;
};
using CloudMoveActionPtr = std::shared_ptr<CloudMoveAction>;

// One planned move on disk, repeating a move or rename made in the cloud.
struct LocalMoveCloudItem {
    std::int64_t cloudTimestamp = -1;
    std::int64_t timestamp = -1;
    std::string localFilePath;
    bool folder = false;
    std::string filePath;
    std::int64_t cloudId = -1;
    bool keepsLocalEdit = false;   // the cloud only moved the document since an edit here, which stands
};
using LocalMoveCloudItemPtr = std::shared_ptr<LocalMoveCloudItem>;

namespace moves {

using CloudMoves = std::vector<CloudMoveActionPtr>;
using LocalMoves = std::vector<LocalMoveCloudItemPtr>;

// What a root's sessions plan and leave of moves: the session's two plans (the cloud moves that repeat this device's
// moves, the local moves that repeat the cloud's), the moves it could not make, which a follow-up session takes, the
// moves made here that the cloud can never follow, and, across sessions, the folders this device moved and whether
// the last local move phase got anywhere. Worker thread.
class Moves {
public:
    // ---- a session
    // At its start: no move planned or counted, no cycle found, no local move phase. The folders this device moved
    // and whether the last local move phase got nowhere stay.
    void sessionReset();

    // ---- the plans
    // The cloud moves in their working order (FileSystem::getMovedFromCloudActions), once nothing is removed here.
    const CloudMoves& moveActions() const { return _moveActions; }
    void setMoveActions(CloudMoves actions) { _moveActions = std::move(actions); }
    // The local moves: added by the decision, put in their working order by FileSystem::finalizeMoveLocalQueue.
    const LocalMoves& moveLocalItems() const { return _moveLocalItems; }
    void addLocalMove(LocalMoveCloudItemPtr move) { _moveLocalItems.push_back(std::move(move)); }
    void setMoveLocalItems(LocalMoves items) { _moveLocalItems = std::move(items); }

    // ---- what the session leaves to a follow-up
    // A move that must wait: for its document's download, for a folder the cloud does not have yet, or never made
    // (an item of another kind).
    void moveMissing() { ++_movesMissing; }
    int movesMissing() const { return _movesMissing; }
    // A move made here undone, as the cloud could not follow it.
    void movedBack() { ++_movesBack; }
    int movesBack() const { return _movesBack; }
    // A download held back by a move not made yet.
    void downloadHeldBack() { ++_downloadLocalMoves; }
    int downloadLocalMoves() const { return _downloadLocalMoves; }
    // Moves planned, or moves and downloads left for later: the session leaves work.
    bool workLeft() const;

    // ---- the running cloud move
    // Its answer, before its completion runs: whether the service answered and said no (which alone undoes the move).
    void answered(bool refused) { _moveRefused = refused; }
    bool moveRefused() const { return _moveRefused; }

    // ---- folders this device moved or renamed in the cloud
    // The time the move got, which the cloud stamps on every document below. Kept past the session: one that fails
    // after the move leaves the edits below to the next.
    void ownFolderMoved(std::int64_t cloudId, std::int64_t time) { _ownFolderMoves[cloudId] = time; }
    // Whether `time` is the one this device's move of that folder got.
    bool isOwnFolderMove(std::int64_t cloudId, std::int64_t time) const;

    // ---- moves made here that the cloud can never make
    // A folder move made here that closes a cycle with the cloud's moves (FileSystem::findCyclicMoves).
    void clearCyclicMoves() { _cyclicMoves.clear(); }
    void closesACycle(std::int64_t cloudId) { _cyclicMoves.insert(cloudId); }
    // Whether a move made here puts a folder into one that the cloud has meanwhile moved into that folder itself:
    // neither side can follow the other, as each would nest a folder inside itself.
    bool crossesLocalMove(const CloudMoveAction& move) const;
    // So crossed, or closing a cycle: the move is undone here and the cloud's nesting followed.
    bool intoItselfInTheCloud(const CloudMoveAction& move) const;

    // ---- the phase a session runs
    // Where the cloud holds a folder known here by its local path: moved by the cloud (it or a folder above it), at
    // its new place; moved here, still at the move's origin; else at the local path.
    std::string cloudPathOfLocalFolder(const std::string& local) const;
    // The cloud moves go before the local moves: there are some and none lands in a folder the cloud moved or renamed
    // (the cloud knows that folder by another path until it is moved here too), or the last local move phase got
    // nowhere (a cycle closed by several moves made here leaves local moves that wait for the cloud's answer to one
    // of them).
    bool cloudMovesFirst() const;
    // This session runs the local move phase.
    void setLocalMovePhase(bool planned) { _localMovePhase = planned; }
    // At the session's end: a local move phase that got nowhere lets the cloud moves go first in the next session,
    // and a cloud move phase that got nowhere (a move waiting for a folder the cloud lost) lets the local moves go
    // first: the phase that stood still would otherwise run again and again, with the other one never reached.
    void sessionEnded(bool stuck) {
        _localMovesStalled = stuck && _localMovePhase;
        _cloudMovesStalled = stuck && _cloudMovePhase;
    }
    // This session runs the cloud move phase.
    void setCloudMovePhase(bool planned) { _cloudMovePhase = planned; }

private:
    LocalMoves _moveLocalItems;
    CloudMoves _moveActions;
    int _movesMissing = 0;
    int _movesBack = 0;
    int _downloadLocalMoves = 0;
    bool _moveRefused = false;
    std::map<std::int64_t, std::int64_t> _ownFolderMoves;   // by cloud id: the time the move got
    std::set<std::int64_t> _cyclicMoves;                    // cloud ids
    bool _localMovePhase = false;
    bool _localMovesStalled = false;
    bool _cloudMovePhase = false;
    bool _cloudMovesStalled = false;
};

} // namespace moves
} // namespace utils
