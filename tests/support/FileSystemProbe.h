#pragma once

#include "sync/FileSystem.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace utils {

// What the engine's tests set up and read of its private state: the queues and lists a step is given, the counts
// and flags it leaves, the state the two roots share. The engine grants this to the test programs alone.
struct FileSystemProbe {
    explicit FileSystemProbe(FileSystem& e) : engine(e) {}

    FileSystem& engine;
    // The session's queues, set up through their pushes and read through their lists.
    transfer::Queues& queues = engine._queues;
    // The session's cloud item tree, read and emptied through its own interface.
    tree::CloudItems& cloudItems = engine._cloudItems;
    // The fetch's times, replies handled and decisions, read and arranged through its interface.
    fetch::Bookkeeping& fetch = engine._fetch;
    // The session's cloud and local moves and what they leave, read and arranged through their interface.
    moves::Moves& moves = engine._moves;
    // The worker's and its session's loop state (cancel, steps queued, cloud, stopped), through its interface.
    session::Loop& loop = engine._loop;
    // The transfer phase's running state: its failures, download order and fetches ahead.
    transfer::Run& transfer = engine._transfer;
    // What the upload lists' completion reads of this engine's cloud item tree and disk.
    transfer::CloudParents cloudParents() { return engine.cloudParents(); }

    // The queues as the decision and the upload selection leave them for a phase: emptied, each entry pushed in its
    // order, the uploads completed as if the cloud held every parent (so sorted). An entry the pushes would not
    // queue (its path queued already, a file neither drill nor session) is a mistake of the test.
    struct Queued {
        FileSystem::EntryList uploads, downloads, cloudRemovals, localRemovals;
    };
    void queue(const Queued& queued) {
        queues.clear();
        for (const auto& entry : queued.uploads) queues.pushToUploadQueues(entry);
        queues.completeUploads({.known = [](const std::string&) { return true; },
                                .timestamp = [](const std::string&) { return std::int64_t(-1); },
                                .cancelled = [] { return false; }});
        for (const auto& entry : queued.downloads) queues.pushToDownloadQueue(entry);
        for (const auto& entry : queued.cloudRemovals) queues.pushToRemoveCloudQueue(entry);
        for (const auto& entry : queued.localRemovals) queues.pushToRemoveLocalQueue(entry);
        if (queues.uploads().size() != queued.uploads.size() || queues.downloads().size() != queued.downloads.size() ||
            queues.cloudRemovals().size() != queued.cloudRemovals.size() ||
            queues.localRemovals().size() != queued.localRemovals.size())
            throw std::invalid_argument("FileSystemProbe::queue: an entry the queues do not take");
    }
    // No path queued for upload, in any of the five upload lists.
    bool nothingToUpload() const {
        return queues.uploads().empty() && queues.newDrills().empty() && queues.editedDrills().empty() &&
               queues.newSessions().empty() && queues.editedSessions().empty();
    }
    decltype(FileSystem::_localRootFolderItemData)& _localRootFolderItemData = engine._localRootFolderItemData;

    static inline decltype(FileSystem::_syncingMutex)& _syncingMutex = FileSystem::_syncingMutex;
    static inline decltype(FileSystem::syncing)& syncing = FileSystem::syncing;
};

inline FileSystemProbe probe(FileSystem& engine) { return FileSystemProbe(engine); }
inline FileSystemProbe probe(const std::shared_ptr<FileSystem>& engine) { return FileSystemProbe(*engine); }

} // namespace utils
