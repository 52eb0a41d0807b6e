#include "sync/FileSystem.h"

#include "utils/Trace.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace utils {
namespace {

using Step = void (*)(FileSystem&, int index);

// The operations a phase may append, by the names planPhase gives them.
const std::unordered_map<std::string, Step>& steps() {
    static const std::unordered_map<std::string, Step> table{
        {"removeLocalQueue", [](FileSystem& e, int i) { e.removeLocalQueue(i); }},
        {"removeLocalQueueEnd", [](FileSystem& e, int) { e.removeLocalQueueEnd(); }},
        {"moveQueue", [](FileSystem& e, int i) { e.moveQueue(i); }},
        {"moveQueueEnd", [](FileSystem&, int) { FileSystem::moveQueueEnd(); }},
        {"moveLocalQueue", [](FileSystem& e, int i) { e.moveLocalQueue(i); }},
        {"moveLocalQueueEnd", [](FileSystem&, int) { FileSystem::moveLocalQueueEnd(); }},
        {"uploadQueue", [](FileSystem& e, int i) { e.uploadQueue(i); }},
        {"uploadQueueEnd", [](FileSystem& e, int) { e.uploadQueueEnd(); }},
        {"downloadQueue", [](FileSystem& e, int i) { e.downloadQueue(i); }},
        {"downloadQueueEnd", [](FileSystem& e, int) { e.downloadQueueEnd(); }},
        {"removeCloudQueue", [](FileSystem& e, int i) { e.removeCloudQueue(i); }},
        {"removeCloudQueueEnd", [](FileSystem& e, int) { e.removeCloudQueueEnd(); }},
        {"endSession(true)", [](FileSystem& e, int) { e.endSession(true); }},
    };
    return table;
}

// The folders of a queue (by position, first occurrence of a path) under which one of the moves lands.
template <class Moves>
std::vector<int> foldersReceivingMoves(const FileSystem::EntryList& queue, const Moves& moves) {
    std::vector<int> positions;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const auto& entry = queue[i];
        if (!entry || !entry->folder || seen.contains(entry->filePath)) continue;
        const std::string prefix = entry->filePath + "/";
        const bool lands = std::any_of(moves.begin(), moves.end(),
                                       [&](const auto& move) { return move && move->filePath.starts_with(prefix); });
        if (!lands) continue;
        seen.insert(entry->filePath);
        positions.push_back(int(i));
    }
    return positions;
}

void addSegment(std::string& text, std::size_t count, const char* segment) {
    if (count == 0) return;
    text += text.empty() ? "We have" : ",";
    text += " " + std::to_string(count) + " " + segment;
}

void traceStep(const char* text) { trace(here("FileSystem", "startActions"), text); }

} // namespace

void FileSystem::startActions() {
    traceStep("startActions(): init");
    _cloudItems.clear();
    const auto go = [this](const char* name, auto&& step) {
        if (_loop.cancelled()) return false;
        stepReached(name);
        step();
        return !_loop.cancelled();
    };
    const bool decided = go("listFileSystem", [this] { listFileSystem(); }) &&
                         go("getIncrementalCloudUpdates",
                            [this] {
                                getIncrementalCloudUpdates();
                                joinDocumentsWithoutRows();
                            }) &&
                         go("updateCloudActionsByDatabase", [this] { updateCloudActionsByDatabase(); }) &&
                         go("updateCloudActionsByFileSystem",
                            [this] { updateCloudActionsByFileSystem(_localRootFolderItemData); }) &&
                         go("determineUploadActions", [this] { determineUploadActions(); });
    if (decided) {
        _queues.orderForPhases();
        finalizeMoveLocalQueue();
        if (!_loop.cancelled()) {
            if (_queues.localRemovals().empty()) _moves.setMoveActions(getMovedFromCloudActions());
            findCyclicMoves();
            if (!_loop.cancelled()) queuePhase();
        }
    }
    traceStep("startActions(): done");
}

void FileSystem::queuePhase() {
    _log("CV2: DETERMINE ACTIONS: remove local items: " + std::to_string(_queues.localRemovals().size()) +
             ", cloud moves: " + std::to_string(_moves.moveActions().size()) +
             ", move local items: " + std::to_string(_moves.moveLocalItems().size()) +
             ", upload items: " + std::to_string(_queues.uploads().size()) +
             ", download items: " + std::to_string(_queues.downloads().size()) +
             ", remove cloud items: " + std::to_string(_queues.cloudRemovals().size()),
         std::nullopt, true, "");
    traceStep("startActions(): start");
    std::string text;
    if (!_queues.localRemovals().empty()) {
        addSegment(text, _queues.localRemovals().size(), "items to remove locally");
    } else if (!_moves.moveActions().empty()) {
        for (const auto& action : _moves.moveActions())
            if (action) logCloudMoveAction("CV2: MOVE CLOUD QUEUE: ", action->filePath, true, action.get());
        addSegment(text, _moves.moveActions().size(), "items to move");
    } else if (!_moves.moveLocalItems().empty()) {
        addSegment(text, _moves.moveLocalItems().size(), "items to move locally");
    } else {
        addSegment(text, _queues.uploads().size(), "items to upload");
        addSegment(text, _queues.downloads().size(), "items to download");
        addSegment(text, _queues.cloudRemovals().size(), "items to remove");
    }
    if (!text.empty()) notice(text);
    if (_loop.cancelled()) return;
    // Decisions made from journal reads that failed must not remove or move anything: no phase, a failed session.
    if (_loop.journalErrorsRose(_database->errorCount())) {
        _log("CV2: DETERMINE ACTIONS: journal errors, no phase", std::nullopt, false, "");
        _loop.enqueue([this] { endSession(false); });
        return;
    }
    // The throttle skipped the fetch, and the coach changed something since: sent now, a rename's text or a removal
    // would be weighed against cached listings that may miss the other device's latest edit. Nothing goes up; the
    // next session fetches first.
    if (_fetch.skippedByThrottle() &&
        (!_moves.moveActions().empty() || !_queues.uploads().empty() || !_queues.cloudRemovals().empty())) {
        _log("CV2: CHANGED HERE SINCE THE FETCH WAS SKIPPED: fetching first", std::nullopt, true, "");
        _fetch.askAgain();
        _loop.enqueue([this] {
            askForSession(_fileSystem->get_cloudParentFolder());
            endSession(true);
        });
        return;
    }
    const auto plan = planPhase();
    _moves.setLocalMovePhase(
        std::any_of(plan.begin(), plan.end(), [](const auto& a) { return a.operation == "moveLocalQueue"; }));
    _moves.setCloudMovePhase(
        std::any_of(plan.begin(), plan.end(), [](const auto& a) { return a.operation == "moveQueue"; }));
    enqueuePlan(plan);
}

std::vector<FileSystem::PlannedAction> FileSystem::planPhase() const {
    std::vector<PlannedAction> plan;
    const auto each = [&plan](const char* operation, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) plan.push_back({operation, int(i)});
    };
    const auto foldersFirst = [&plan](const char* operation, const char* end, const std::vector<int>& positions) {
        for (const int i : positions) plan.push_back({operation, i});
        if (!positions.empty()) plan.push_back({end});
    };
    if (!_queues.localRemovals().empty()) {
        each("removeLocalQueue", _queues.localRemovals().size());
        plan.push_back({"removeLocalQueueEnd"});
        plan.push_back({"endSession(false)"});
    } else if (_moves.cloudMovesFirst()) {
        foldersFirst("uploadQueue", "uploadQueueEnd", foldersReceivingMoves(_queues.uploads(), _moves.moveActions()));
        each("moveQueue", _moves.moveActions().size());
        plan.push_back({"moveQueueEnd"});
        plan.push_back({"endSession(false)"});
    } else if (!_moves.moveLocalItems().empty()) {
        foldersFirst("downloadQueue", "downloadQueueEnd",
                     foldersReceivingMoves(_queues.downloads(), _moves.moveLocalItems()));
        each("moveLocalQueue", _moves.moveLocalItems().size());
        plan.push_back({"moveLocalQueueEnd"});
        plan.push_back({"endSession(false)"});
    } else {
        const std::pair<const EntryList*, const char*> queues[] = {{&_queues.uploads(), "uploadQueue"},
                                                                   {&_queues.downloads(), "downloadQueue"},
                                                                   {&_queues.cloudRemovals(), "removeCloudQueue"}};
        for (const auto& [queue, operation] : queues) {
            each(operation, queue->size());
            if (!queue->empty()) plan.push_back({std::string(operation) + "End"});
        }
        plan.push_back({"endSession(true)"});
    }
    return plan;
}

void FileSystem::enqueuePlan(const std::vector<PlannedAction>& plan) {
    for (std::size_t i = 0; i + 1 < plan.size(); ++i) {
        if (plan[i].operation == "downloadQueue" && plan[i + 1].operation == "downloadQueue")
            _transfer.planDownloadAfter(plan[i].index, plan[i + 1].index);
    }
    for (const auto& action : plan) {
        if (action.operation == "endSession(false)") {
            // The phase ran as planned and another session takes the next one: no failure.
            _loop.enqueue([this] {
                stepReached("endSession(false)");
                _loop.endingAsPlanned();
                endSession(false);
            });
            continue;
        }
        const Step step = steps().at(action.operation);
        _loop.enqueue([this, step, operation = action.operation, index = action.index] {
            stepReached(operation);
            step(*this, index);
        });
    }
}

} // namespace utils
