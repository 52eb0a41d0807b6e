#pragma once

#include "sync/FileSystem.h"

#include <memory>

namespace utils {

// What the engine's tests set up and read of its private state: the queues and lists a step is given, the counts
// and flags it leaves, the state the two roots share. The engine grants this to the test programs alone.
struct FileSystemProbe {
    explicit FileSystemProbe(FileSystem& e) : engine(e) {}

    FileSystem& engine;
    decltype(FileSystem::_cancelled)& _cancelled = engine._cancelled;
    decltype(FileSystem::_allChangesDecided)& _allChangesDecided = engine._allChangesDecided;
    decltype(FileSystem::_uploadItemDataQueue)& _uploadItemDataQueue = engine._uploadItemDataQueue;
    decltype(FileSystem::_moveLocalItems)& _moveLocalItems = engine._moveLocalItems;
    decltype(FileSystem::_downloadItemDataQueue)& _downloadItemDataQueue = engine._downloadItemDataQueue;
    decltype(FileSystem::_moveActions)& _moveActions = engine._moveActions;
    decltype(FileSystem::_movesMissing)& _movesMissing = engine._movesMissing;
    decltype(FileSystem::_removeLocalItemDataQueue)& _removeLocalItemDataQueue = engine._removeLocalItemDataQueue;
    decltype(FileSystem::_cloudItems)& _cloudItems = engine._cloudItems;
    decltype(FileSystem::_uploadItemDataMap)& _uploadItemDataMap = engine._uploadItemDataMap;
    decltype(FileSystem::_sessionServerTime)& _sessionServerTime = engine._sessionServerTime;
    decltype(FileSystem::_removeCloudItemDataQueue)& _removeCloudItemDataQueue = engine._removeCloudItemDataQueue;
    decltype(FileSystem::_uploadErrors)& _uploadErrors = engine._uploadErrors;
    decltype(FileSystem::_downloadErrors)& _downloadErrors = engine._downloadErrors;
    decltype(FileSystem::_movesBack)& _movesBack = engine._movesBack;
    decltype(FileSystem::_cloudEnabled)& _cloudEnabled = engine._cloudEnabled;
    decltype(FileSystem::_uploadModifiedDrillItemDataQueue)& _uploadModifiedDrillItemDataQueue = engine._uploadModifiedDrillItemDataQueue;
    decltype(FileSystem::_actions)& _actions = engine._actions;
    decltype(FileSystem::_uploadDrillItemDataQueue)& _uploadDrillItemDataQueue = engine._uploadDrillItemDataQueue;
    decltype(FileSystem::_localRootFolderItemData)& _localRootFolderItemData = engine._localRootFolderItemData;
    decltype(FileSystem::_downloadLocalMoves)& _downloadLocalMoves = engine._downloadLocalMoves;
    decltype(FileSystem::_uploadSessionItemDataQueue)& _uploadSessionItemDataQueue = engine._uploadSessionItemDataQueue;
    decltype(FileSystem::_stopped)& _stopped = engine._stopped;
    decltype(FileSystem::_uploadModifiedSessionItemDataQueue)& _uploadModifiedSessionItemDataQueue = engine._uploadModifiedSessionItemDataQueue;
    decltype(FileSystem::_removeLocalItemDataMap)& _removeLocalItemDataMap = engine._removeLocalItemDataMap;
    decltype(FileSystem::_fullComparisonDue)& _fullComparisonDue = engine._fullComparisonDue;
    decltype(FileSystem::_serverClockOffset)& _serverClockOffset = engine._serverClockOffset;

    static inline decltype(FileSystem::_usedServerTimestampReceivedTimeForDrills)& _usedServerTimestampReceivedTimeForDrills = FileSystem::_usedServerTimestampReceivedTimeForDrills;
    static inline decltype(FileSystem::_usedServerTimestamp)& _usedServerTimestamp = FileSystem::_usedServerTimestamp;
    static inline decltype(FileSystem::_usedServerTimestampReceivedTimeForSessions)& _usedServerTimestampReceivedTimeForSessions = FileSystem::_usedServerTimestampReceivedTimeForSessions;
    static inline decltype(FileSystem::_cacheMutex)& _cacheMutex = FileSystem::_cacheMutex;
    static inline decltype(FileSystem::_cacheForDrillsTimestamp)& _cacheForDrillsTimestamp = FileSystem::_cacheForDrillsTimestamp;
    static inline decltype(FileSystem::_cacheForDrills)& _cacheForDrills = FileSystem::_cacheForDrills;
    static inline decltype(FileSystem::_syncingMutex)& _syncingMutex = FileSystem::_syncingMutex;
    static inline decltype(FileSystem::_usedServerTimestampReceivedTime)& _usedServerTimestampReceivedTime = FileSystem::_usedServerTimestampReceivedTime;
    static inline decltype(FileSystem::_cacheForSessionsTimestamp)& _cacheForSessionsTimestamp = FileSystem::_cacheForSessionsTimestamp;
    static inline decltype(FileSystem::_cacheForSessions)& _cacheForSessions = FileSystem::_cacheForSessions;
    static inline decltype(FileSystem::syncing)& syncing = FileSystem::syncing;
};

inline FileSystemProbe probe(FileSystem& engine) { return FileSystemProbe(engine); }
inline FileSystemProbe probe(const std::shared_ptr<FileSystem>& engine) { return FileSystemProbe(*engine); }

} // namespace utils
