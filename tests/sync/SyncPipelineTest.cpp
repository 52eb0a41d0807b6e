/*
 * Tests how a sync session is planned and how it ends, without running a whole session against the
 * cloud. Queues are filled by hand through a probe, queuePhase() turns them into a list of steps,
 * and the tests compare that list, the log and the notices with what each queue state should give.
 * The later tests end sessions with endSession(), directly or as the last planned step, and check
 * whether a follow-up, a back-off or a finish notice results. Log, notices, settings and the fetch
 * bookkeeping outlive a single case, so the loops compare with earlier counts, take the last
 * matching line or clear what was left.
 */
#include "SyncFixture.h"
#include "support/FileSystemProbe.h"

#include "store/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace sync_test {
namespace {

using utils::FileSystem;
using Plan = std::vector<FileSystem::PlannedAction>;

utils::FileSystemItemDataPtr entry(const std::string& path, bool folder = false) {
    return utils::FileSystemItemData::create(utils::FileSystemItemDataType::CLOUD, path, path, folder);
}

// The origin is the path with "old/" in front and the id is fixed at 7. The log test further down
// looks for exactly these values.
utils::CloudMoveActionPtr cloudMove(const std::string& path) {
    auto move = std::make_shared<utils::CloudMoveAction>();
    move->filePath = path;
    move->filePathMovedFromOrigin = "old/" + path;
    move->cloudId = 7;
    return move;
}

// A path ending in "/" is a folder.
utils::LocalMoveCloudItemPtr localMove(const std::string& path) {
    // For "F/" this gives a folder with filePath "F" and localFilePath "old/F". The case with a
    // cloud move to "old/F/m.drl" relies on it: that file lands in a folder which the local move
    // is about to rename.
    auto move = std::make_shared<utils::LocalMoveCloudItem>();
    move->folder = path.ends_with('/');
    move->filePath = move->folder ? path.substr(0, path.size() - 1) : path;
    move->localFilePath = "old/" + move->filePath;
    return move;
}

// The queues of one session, by their paths.
struct Queues {
    // Designated initialisers must follow this order of declaration, so a case that names uploads
    // and cloudMoves has to put uploads first. Queues left out stay empty.
    std::vector<std::string> removeLocal = {}, uploads = {}, downloads = {}, removeCloud = {}, cloudMoves = {},
                             localMoves = {};
};

// Loads an engine with the queues of a case without any fetch or comparison. The order within each
// list is kept, because the planned steps refer to items by their index.
void fill(FileSystem& engine, const Queues& q) {
    // A path ending in "/" is a folder (without the slash).
    const auto entries = [](const std::vector<std::string>& paths) {
        FileSystem::EntryList list;
        for (const auto& p : paths)
            list.push_back(p.ends_with("/") ? entry(p.substr(0, p.size() - 1), true) : entry(p));
        return list;
    };
    probe(engine).queue({.uploads = entries(q.uploads),
                         .downloads = entries(q.downloads),
                         .cloudRemovals = entries(q.removeCloud),
                         .localRemovals = entries(q.removeLocal)});
    utils::moves::CloudMoves cloudMoves;
    for (const auto& p : q.cloudMoves) cloudMoves.push_back(cloudMove(p));
    probe(engine).moves.setMoveActions(cloudMoves);
    for (const auto& p : q.localMoves) probe(engine).moves.addLocalMove(localMove(p));
}

// Takes the last match because the log may still hold lines of earlier cases. With no match the
// result is empty, so a search in it finds nothing and the caller's expectation fails.
std::string lastLine(const std::string& text, const std::string& containing) {
    std::istringstream in(text);
    std::string line, found;
    while (std::getline(in, line))
        if (line.find(containing) != std::string::npos) found = line;
    return found;
}

class SyncPipeline : public SyncFixture {};

// One queue state with everything planning should produce from it: log line, notice and steps.
struct PhaseCase {
    const char* name;
    Queues queues;
    std::string counts;                 // the counts line after "CV2: DETERMINE ACTIONS: "
    std::optional<std::string> notice;  // none: no notice
    // A step that works on one item carries its index in the queue, counted from 0. The closing
    // steps such as "uploadQueueEnd" have none.
    Plan plan;
};

// One session plans one phase and leaves the other queues for a later one. Local removals come
// before moves, and moves before plain transfers. In this table the removal and move phases close
// with endSession(false), while the transfer phase and the empty session close with
// endSession(true).
TEST_F(SyncPipeline, CountsLineNoticeAndOnePhaseForEachQueueState) {
    // In the case with uploads "A/", "x.drl", "B/", two moves land under A, yet index 0 is planned
    // once. B at index 2 is not uploaded, since the third move lands on that very path, and
    // "x.drl" at index 1 stays queued. The local moves work the same way with downloads: "F/" sits
    // at index 1, so only downloadQueue 1 comes before them.
    const PhaseCase cases[] = {
        {"nothing to do",
         {},
         "remove local items: 0, cloud moves: 0, move local items: 0, upload items: 0, download items: 0, remove "
         "cloud items: 0",
         std::nullopt,
         {{"endSession(true)"}}},
        {"local removals go before uploads",
         {.removeLocal = {"b.drl", "a.drl"}, .uploads = {"x.drl", "y.drl", "z.drl"}},
         "remove local items: 2, cloud moves: 0, move local items: 0, upload items: 3, download items: 0, remove "
         "cloud items: 0",
         "We have 2 items to remove locally",
         {{"removeLocalQueue", 0}, {"removeLocalQueue", 1}, {"removeLocalQueueEnd"}, {"endSession(false)"}}},
        {"cloud moves upload once each folder a move lands under, not one landing on its own path",
         {.uploads = {"A/", "x.drl", "B/"}, .cloudMoves = {"A/m1.drl", "A/Sub/m2.drl", "B"}},
         "remove local items: 0, cloud moves: 3, move local items: 0, upload items: 3, download items: 0, remove "
         "cloud items: 0",
         "We have 3 items to move",
         {{"uploadQueue", 0},
          {"uploadQueueEnd"},
          {"moveQueue", 0},
          {"moveQueue", 1},
          {"moveQueue", 2},
          {"moveQueueEnd"},
          {"endSession(false)"}}},
        {"cloud moves with no queued folder to land in",
         {.uploads = {"x.drl"}, .downloads = {"d.drl"}, .cloudMoves = {"Elsewhere/m.drl"}},
         "remove local items: 0, cloud moves: 1, move local items: 0, upload items: 1, download items: 1, remove "
         "cloud items: 0",
         "We have 1 items to move",
         {{"moveQueue", 0}, {"moveQueueEnd"}, {"endSession(false)"}}},
        {"local moves download the folder they land in first",
         {.downloads = {"f.drl", "F/"}, .localMoves = {"F/a.drl", "F/b.drl"}},
         "remove local items: 0, cloud moves: 0, move local items: 2, upload items: 0, download items: 2, remove "
         "cloud items: 0",
         "We have 2 items to move locally",
         {{"downloadQueue", 1},
          {"downloadQueueEnd"},
          {"moveLocalQueue", 0},
          {"moveLocalQueue", 1},
          {"moveLocalQueueEnd"},
          {"endSession(false)"}}},
        {"cloud moves into a folder the cloud moved wait for the local moves",
         {.cloudMoves = {"old/F/m.drl"}, .localMoves = {"F/"}},
         "remove local items: 0, cloud moves: 1, move local items: 1, upload items: 0, download items: 0, remove "
         "cloud items: 0",
         "We have 1 items to move",
         {{"moveLocalQueue", 0}, {"moveLocalQueueEnd"}, {"endSession(false)"}}},
        {"transfer of uploads and downloads",
         {.uploads = {"a.drl", "b.drl", "c.drl"}, .downloads = {"d.drl", "e.drl"}},
         "remove local items: 0, cloud moves: 0, move local items: 0, upload items: 3, download items: 2, remove "
         "cloud items: 0",
         "We have 3 items to upload, 2 items to download",
         {{"uploadQueue", 0},
          {"uploadQueue", 1},
          {"uploadQueue", 2},
          {"uploadQueueEnd"},
          {"downloadQueue", 0},
          {"downloadQueue", 1},
          {"downloadQueueEnd"},
          {"endSession(true)"}}},
        {"one download keeps the plural",
         {.downloads = {"d.drl"}},
         "remove local items: 0, cloud moves: 0, move local items: 0, upload items: 0, download items: 1, remove "
         "cloud items: 0",
         "We have 1 items to download",
         {{"downloadQueue", 0}, {"downloadQueueEnd"}, {"endSession(true)"}}},
        {"all three transfers",
         {.uploads = {"u.drl"}, .downloads = {"d.drl"}, .removeCloud = {"r/", "s.drl"}},
         "remove local items: 0, cloud moves: 0, move local items: 0, upload items: 1, download items: 1, remove "
         "cloud items: 2",
         "We have 1 items to upload, 1 items to download, 2 items to remove",
         {{"uploadQueue", 0},
          {"uploadQueueEnd"},
          {"downloadQueue", 0},
          {"downloadQueueEnd"},
          {"removeCloudQueue", 0},
          {"removeCloudQueue", 1},
          {"removeCloudQueueEnd"},
          {"endSession(true)"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = makeEngine("Drills", false);
        fill(*engine, c.queues);
        // Notices of earlier cases may still be in the list, so the check goes by how much it
        // grows.
        const auto before = notices().size();
        engine->queuePhase();
        EXPECT_EQ(engine->planPhase(), c.plan);
        // Planning only appends the steps. None of them has run yet, so the loop holds as many as
        // the plan has entries.
        EXPECT_EQ(probe(engine).loop.queuedSteps(), c.plan.size());
        EXPECT_NE(lastLine(fssp(), "CV2: DETERMINE ACTIONS: ").find("CV2: DETERMINE ACTIONS: " + c.counts + ": SUCCESS"),
                  std::string::npos)
            << fssp();
        const auto shown = notices();
        // Stops the test on a wrong count, so back() below is reached only when there is a notice
        // to read.
        ASSERT_EQ(shown.size(), before + (c.notice ? 1 : 0));
        if (c.notice) {
            EXPECT_EQ(shown.back(), *c.notice);
        }
    }
}

TEST_F(SyncPipeline, CloudMovesAreLoggedOneLineEachBeforeTheirNotice) {
    auto engine = makeEngine("Drills", false);
    // The helper's "old/" origin and id 7 produce the text searched for below, such as "old/m2.drl
    // -> m2.drl, cloud id: 7".
    fill(*engine, {.cloudMoves = {"A/m1.drl", "m2.drl"}});
    engine->queuePhase();
    const std::string log = fssp();
    const auto first = log.find("CV2: MOVE CLOUD QUEUE:  A/m1.drl: SUCCESS, old/A/m1.drl -> A/m1.drl, cloud id: 7");
    const auto second = log.find("CV2: MOVE CLOUD QUEUE:  m2.drl: SUCCESS, old/m2.drl -> m2.drl, cloud id: 7");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_LT(first, second);
}

// An engine that is stopping cancels its session.
TEST_F(SyncPipeline, ACancelledSessionWritesNoCountsNoticeOrAction) {
    auto engine = makeEngine("Drills", false);
    // The stop is set before startActions(), so the session ends before it counts anything.
    engine->set_stopRequested(true);
    onWorker([&] { engine->startActions(); });
    EXPECT_EQ(fssp().find("CV2: DETERMINE ACTIONS"), std::string::npos);
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(probe(engine).loop.queuedSteps(), 0u);

    // Cancelled once the queues are filled: counts and notice still come; the stop comes before any action is appended.
    auto later = makeEngine("Drills", false);
    fill(*later, {.downloads = {"d.drl"}});
    later->set_stopRequested(true);
    later->queuePhase();
    // Comparing the whole list also shows that the first engine added no notice of its own.
    EXPECT_EQ(notices(), std::vector<std::string>{"We have 1 items to download"});
    EXPECT_EQ(probe(later).loop.queuedSteps(), 0u);
}

// ---- the end of a session

struct EndCase {
    const char* name;
    std::function<void(FileSystem&)> arrange;
    bool success;     // the session's outcome in fssp.log
    // The first asks for another session, the second for a new look at everything. In the table
    // below both are set together, in the cases that call for a follow-up.
    bool needsSync, needsResync;
    std::optional<std::string> notice;
    int failures;     // failed sessions in a row: a retry is armed
};

// Transfers that fail as the phase runs them: the engine is not signed in and has no cloud folder.
void failAnUpload(FileSystem& engine) {
    // Runs the upload step directly, without planning a phase. The failure is remembered by the
    // engine, so a later endSession(true) still ends as a failure.
    probe(engine).queue({.uploads = {entry("u.drl")}});
    engine.uploadQueue(0);
}
void failADownload(FileSystem& engine) {
    probe(engine).queue({.downloads = {entry("d.drl")}});
    engine.downloadQueue(0);
}

// The session ends through the last action the pipeline appended, as the session cycle runs it.
void endThroughPlannedPhase(FileSystem& engine) {
    // Steps taken off the loop without being called are dropped, so the work stays in its queue.
    // With one local removal the plan has three steps: the removal and its closing step are
    // discarded, and endSession(false) runs with the removal still queued. At least one step must
    // have been planned.
    engine.queuePhase();
    auto& loop = probe(engine).loop;
    while (loop.queuedSteps() > 1) loop.nextStep();
    loop.nextStep()();
}

// Tells three endings apart. Work left by a planned phase, or something noted during the session,
// asks for a follow-up and shows no finish notice. A real failure shows the failure notice and
// counts towards the back-off. A clean end shows the success notice and leaves the count at 0.
TEST_F(SyncPipeline, EndOfSessionArmsAFollowUpARetryOrShowsTheFinishNotice) {
    const auto succeed = [](FileSystem& e) { e.endSession(true); };
    const auto fail = [](FileSystem& e) { e.endSession(false); };
    const EndCase cases[] = {
        {"nothing left", succeed, true, false, false, "Cloud: Finished sync with success", 0},
        {"a failure with nothing left", fail, false, false, false, "Cloud: Finished sync with failure", 1},
        {"a failure with moves left retries later, not at once",
         [&](FileSystem& e) {
             // The same queue as in "cloud moves left, as planned", but no phase was planned here.
             // The end therefore counts as a failure with a retry, not as a phase that leaves work
             // for the next session.
             probe(e).moves.setMoveActions({cloudMove("a.drl")});
             fail(e);
         },
         false, false, false, "Cloud: Finished sync with failure", 1},
        {"failed uploads make a failure",
         [&](FileSystem& e) {
             failAnUpload(e);
             succeed(e);
         },
         false, false, false, "Cloud: Finished sync with failure", 1},
        {"local removals left, as planned",
         [](FileSystem& e) {
             probe(e).queue({.localRemovals = {entry("a.drl")}});
             endThroughPlannedPhase(e);
         },
         false, true, true, std::nullopt, 0},
        {"cloud moves left, as planned",
         [](FileSystem& e) {
             probe(e).moves.setMoveActions({cloudMove("a.drl")});
             endThroughPlannedPhase(e);
         },
         false, true, true, std::nullopt, 0},
        {"local moves left, as planned",
         [](FileSystem& e) {
             probe(e).moves.setMoveLocalItems({localMove("a.drl")});
             endThroughPlannedPhase(e);
         },
         false, true, true, std::nullopt, 0},
        {"moves missing",
         [&](FileSystem& e) {
             // The outcome stays a success here, and yet a follow-up is asked for. The log's
             // result and the need for another session are separate things.
             probe(e).moves.moveMissing();
             succeed(e);
         },
         true, true, true, std::nullopt, 0},
        {"moves turned back",
         [&](FileSystem& e) {
             probe(e).moves.movedBack();
             probe(e).moves.movedBack();
             succeed(e);
         },
         true, true, true, std::nullopt, 0},
        {"downloads held back",
         [&](FileSystem& e) {
             probe(e).moves.downloadHeldBack();
             succeed(e);
         },
         true, true, true, std::nullopt, 0},
        {"a local change during the session",
         [&](FileSystem& e) {
             // A change made while the session runs sets this flag. The end of the session must
             // keep it, or the change would wait for some later trigger.
             e.store()->set_needsSync(true);
             succeed(e);
         },
         true, true, true, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = makeEngine("Drills", false);
        const auto before = notices().size();
        c.arrange(*engine);
        EXPECT_EQ(engine->store()->get_needsSync(), c.needsSync);
        EXPECT_EQ(engine->store()->get_needsResync(), c.needsResync);
        const auto shown = notices();
        // Guards the iterator arithmetic below: begin() plus before must not pass the end of the
        // list.
        ASSERT_GE(shown.size(), before);
        if (c.notice) {
            EXPECT_EQ(shown.back(), *c.notice);
            EXPECT_EQ(recorder->displayTimes().back(), 1.0);
        } else {
            // Cases that plan a phase still show its notice, such as "We have 1 items to remove
            // locally". Only finish notices are therefore ruled out, not notices as such.
            EXPECT_EQ(std::count_if(shown.begin() + long(before), shown.end(),
                                    [](const std::string& n) { return n.starts_with("Cloud: Finished sync"); }),
                      0);
        }
        // An end that is logged as a failure also cancels the loop, even when a follow-up is
        // wanted.
        EXPECT_EQ(probe(engine).loop.cancelled(), !c.success);
        EXPECT_EQ(engine->failedSessionsInARow(), c.failures);
        const std::string end = lastLine(fssp(), "SESSION END");
        EXPECT_NE(end.find(c.success ? ": SUCCESS" : ": FAIL"), std::string::npos) << end;
    }
}

// A phase that leaves work (a cloud move whose folder is not in the cloud yet) ends each session in turn. Whether the
// next follows at once or after the back-off goes by the journal: one that ends as a state seen before (since the
// last clean session) got nowhere. The first of them is no such session: its follow-up decides afresh.
TEST_F(SyncPipeline, APhaseThatChangesNothingWaitsOutTheBackOffAndOneThatChangesTheJournalGoesOnAtOnce) {
    // One engine serves all the steps, because the failure count and the journal states already
    // seen have to carry over from one to the next.
    auto engine = makeEngine("Drills", false);
    const auto journal = engine->database();
    struct Step {
        const char* name;
        std::function<void()> during;
        bool atOnce;    // the next session is asked for now
        int failures;   // sessions in a row without progress, the back-off's step
    };
    // The expected count runs 0, 1, 2, 0, 1. The new row gives a state not seen before and resets
    // it. Taking the row back restores the state of the first three steps, so the last one counts
    // as no progress although the journal did change during it.
    const Step steps[] = {
        {"the first: its follow-up decides afresh", [] {}, true, 0},
        {"the follow-up, the same again", [] {}, false, 1},
        {"once more: the back-off grows", [] {}, false, 2},
        {"a journal row changed",
         [&] { journal->addCloudAction2("a.drl", false, utils::FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED,
                                    std::nullopt);
         },
         true, 0},
        {"the row taken back: a state seen before", [&] { journal->removeCloudAction2("a.drl", false); }, false, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // The step before ended as a failure and left the loop cancelled, which would keep this
        // one from planning any action.
        probe(engine).loop.clearCancel();
        // Cleared so that the check below reads this session's decision and not the one before.
        engine->store()->set_needsSync(false);
        engine->watchProgress();
        probe(engine).moves.sessionReset();
        probe(engine).moves.moveMissing();
        // The journal changes after watchProgress() and before the session ends, so the change
        // belongs to this session.
        step.during();
        probe(engine).moves.setMoveActions({cloudMove("a.drl")});
        endThroughPlannedPhase(*engine);
        // The flags and the count are read only after this call, which completes the decision
        // between going on at once and waiting.
        engine->endQuietPass();
        EXPECT_EQ(engine->store()->get_needsSync(), step.atOnce);
        EXPECT_TRUE(engine->store()->get_needsResync());
        EXPECT_EQ(engine->failedSessionsInARow(), step.failures);
        // Compares two truth values: the line with this count must be there exactly when the count
        // is above 0. After the reset the last such line still says 2, so a search for "0 sessions
        // in a row" finds nothing, as expected.
        EXPECT_EQ(lastLine(fssp(), "NO PROGRESS").find(std::to_string(step.failures) + " sessions in a row") !=
                      std::string::npos,
                  step.failures > 0);
    }
}

// The stored time may move forward only when nothing before it can have been missed. A failed or
// held-back transfer, an undecided change or a time read by another root's fetch each leave the
// setting absent.
TEST_F(SyncPipeline, ServerTimeIsStoredOnlyAfterACleanSessionThatDecidedItsOwnFetch) {
    const utils::Date fetched = utils::DateUtils::parseRFC3339("2026-03-04T05:06:07Z");
    // A root's fetch reading the service's clock, as its server time request does; the reading is shared.
    const auto readServerTime = [](utils::fetch::Bookkeeping& fetch, const std::string& root, const utils::Date& at) {
        // The root's stored time is read first and the service's clock second, both on the same
        // bookkeeping object.
        fetch.readStoredTime(root);
        fetch.serverTimeRead(at.time / 1000, at.time, at.time);
    };
    struct Case {
        const char* name;
        std::function<void(FileSystem&)> arrange;
        bool success;
        bool ownFetch;   // this root's fetch read the server time
        bool stored;
    };
    const Case cases[] = {
        {"clean", [](FileSystem&) {}, true, true, true},
        {"ended as failure", [](FileSystem&) {}, false, true, false},
        {"a download failed", failADownload, true, true, false},
        {"a download held back", [](FileSystem& e) { probe(e).moves.downloadHeldBack(); }, true, true, false},
        {"an upload failed", failAnUpload, true, true, false},
        {"changes left undecided", [](FileSystem& e) { probe(e).fetch.setAllChangesDecided(false); }, true, true,
         false},
        {"no fetch of its own", [](FileSystem&) {}, true, false, false},
        {"the other root's fetch time is not this root's",
         [&](FileSystem&) {
             utils::fetch::Bookkeeping otherRoot;
             // This object belongs to the root "Sessions" and reads a time in 2027. The engine
             // under test is for "Drills" and made no fetch, so it must not store that time as its
             // own.
             readServerTime(otherRoot, "Sessions", utils::DateUtils::parseRFC3339("2027-01-01T00:00:00Z"));
         },
         true, false, false},
    };
    const auto settings = store::Store::get_instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clean case writes this setting. Without the removal its value would still be there
        // when a later case expects none.
        settings->remove("cloud.Drills.timestamp");
        auto engine = makeEngine("Drills", false);
        // Set before the case's own arrangement, because one case turns it off again.
        probe(engine).fetch.setAllChangesDecided(true);
        if (c.ownFetch) readServerTime(probe(engine).fetch, "Drills", fetched);
        c.arrange(*engine);
        engine->endSession(c.success);
        EXPECT_EQ(settings->getString("cloud.Drills.timestamp"),
                  c.stored ? std::optional<std::string>("2026-03-04T05:06:07Z") : std::nullopt);
        // Looks into the settings as JSON as well, so the value has to be present or absent there
        // too, not just in what getString() returns.
        EXPECT_EQ(settingsJson().find("\"cloud.Drills.timestamp\"") != std::string::npos, c.stored);
        // The clock reading is shared between bookkeeping objects, so it is cleared before the
        // next case starts.
        utils::fetch::Bookkeeping::clearShared();
    }
}

TEST_F(SyncPipeline, FailuresBackOffUntilACleanSessionAndClearTheFetchRecord) {
    auto engine = makeEngine("Sessions", false);
    for (int failures = 1; failures <= 4; ++failures) {
        // Both records are set anew in each round, since the failed end clears the one for
        // "Sessions". The one for "Drills" shows that the clearing is limited to the engine's own
        // root.
        utils::fetch::Bookkeeping::fetchRecord("Sessions") = utils::Date{1000};
        utils::fetch::Bookkeeping::fetchRecord("Drills") = utils::Date{1000};
        engine->endSession(false);
        EXPECT_EQ(engine->failedSessionsInARow(), failures);
        EXPECT_FALSE(utils::fetch::Bookkeeping::fetchRecord("Sessions").has_value());
        EXPECT_TRUE(utils::fetch::Bookkeeping::fetchRecord("Drills").has_value()); // the other root's stays
    }
    // A single clean end takes the count from 4 straight to 0; it does not step down one by one.
    engine->endSession(true);
    EXPECT_EQ(engine->failedSessionsInARow(), 0);
}

} // namespace
} // namespace sync_test
