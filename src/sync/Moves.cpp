#include "sync/Moves.h"

#include <algorithm>

namespace utils::moves {

void Moves::sessionReset() {
    _moveActions.clear();
    _moveLocalItems.clear();
    _movesMissing = _movesBack = _downloadLocalMoves = 0;
    _cyclicMoves.clear();
    _localMovePhase = false;
    _cloudMovePhase = false;
}

bool Moves::workLeft() const {
    return !_moveActions.empty() || !_moveLocalItems.empty() || _movesMissing > 0 || _movesBack > 0 ||
           _downloadLocalMoves > 0;
}

bool Moves::isOwnFolderMove(std::int64_t cloudId, std::int64_t time) const {
    const auto own = _ownFolderMoves.find(cloudId);
    return own != _ownFolderMoves.end() && own->second == time;
}

bool Moves::crossesLocalMove(const CloudMoveAction& move) const {
    if (!move.folder || !move.filePathMovedFromOrigin) return false;
    // Where the cloud holds the folder now: moved there as well, it is no longer at the move's origin.
    std::string there = *move.filePathMovedFromOrigin;
    for (const auto& local : _moveLocalItems) {
        if (local && local->folder && local->cloudId == move.cloudId) there = local->filePath;
    }
    return std::any_of(_moveLocalItems.begin(), _moveLocalItems.end(), [&](const auto& local) {
        return local && local->folder && local->cloudId != move.cloudId &&
               move.filePath.starts_with(local->localFilePath + "/") && local->filePath.starts_with(there + "/");
    });
}

bool Moves::intoItselfInTheCloud(const CloudMoveAction& move) const {
    return crossesLocalMove(move) || _cyclicMoves.contains(move.cloudId);
}

std::string Moves::cloudPathOfLocalFolder(const std::string& local) const {
    std::string mapped = local;
    std::size_t best = 0;
    const auto consider = [&](const std::string& from, const std::string& to) {
        if (from.empty() || from.size() < best || (local != from && !local.starts_with(from + "/"))) return;
        best = from.size();
        mapped = to + local.substr(from.size());
    };
    for (const auto& item : _moveLocalItems) {
        if (item && item->folder) consider(item->localFilePath, item->filePath);
    }
    for (const auto& action : _moveActions) {
        if (action && action->folder && action->filePathMovedFromOrigin)
            consider(action->filePath, *action->filePathMovedFromOrigin);
    }
    return mapped;
}

bool Moves::cloudMovesFirst() const {
    if (_moveActions.empty()) return false;
    if (_localMovesStalled) return true;
    if (_cloudMovesStalled && !_moveLocalItems.empty()) return false;
    // A move landing in a folder the cloud moved waits for that folder's local move, unless the cloud can never make
    // it: that local move can never be made either, and the cloud move phase undoes the move made here.
    const bool landsInFolderMovedThere = std::any_of(_moveActions.begin(), _moveActions.end(), [&](const auto& move) {
        return move && !intoItselfInTheCloud(*move) &&
               std::any_of(_moveLocalItems.begin(), _moveLocalItems.end(), [&](const auto& local) {
                   return local && local->folder && move->filePath.starts_with(local->localFilePath + "/");
               });
    });
    return !landsInFolderMovedThere;
}

} // namespace utils::moves
