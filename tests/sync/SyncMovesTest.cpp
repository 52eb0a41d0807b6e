#include "SyncFixture.h"
#include "support/FileSystemProbe.h"

#include "journal/CloudDatabaseEvent.h"
#include "sync/Invariants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using utils::CloudMoveActionPtr;
using utils::FileSystem;
using enum utils::FileSystemCloudAction;

namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// ---- planning: an engine over the drills root, its journal, the timer at 12.5 s

class MovePlan : public sync_test::SyncFixture {
protected:
    struct Moved {
        std::string path;
        std::string origin;
        std::int64_t id;
        bool folder = false;
    };

    void SetUp() override {
        SyncFixture::SetUp();
        engine = makeEngine("Drills", false);
        moveTimer.push_back(testsupport::ScopedHook::viaSetter(&FileSystem::setMoveTimerForTests, 12.5));
    }
    void TearDown() override {
        moveTimer.clear();
        SyncFixture::TearDown();
    }
    std::vector<testsupport::ScopedHook> moveTimer;
    // Rows as the store leaves them after the user's moves: synced items marked as moved from where the cloud
    // holds them.
    void journal(const std::vector<Moved>& rows) {
        const auto db = engine->database();
        for (const auto& r : rows) {
            ASSERT_TRUE(db->addCloudAction2(r.path, r.folder, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
                                            std::nullopt, 5, r.id));
            ASSERT_TRUE(db->setCloudActionMovedFromOrigin2(r.path, r.origin, r.origin));
        }
    }
    void forget(const std::vector<Moved>& rows) {
        for (const auto& r : rows) engine->database()->removeCloudAction2(r.path, r.folder);
    }

    std::shared_ptr<FileSystem> engine;
};

// Temporary names: the last six digits of MD5(path "_" seconds) in the path's folder, seconds in shortest form.
TEST_F(MovePlan, TemporaryNamesComeFromThePathAndTheTimer) {
    struct Case {
        double seconds;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {12.5, "A.drl", "c34015"},
        {12.5, "Club/Warm up.drl", "Club/243b3a"},
        {12.5, "Old", "76ed19"},
        {12, "A.drl", "36c6d1"},
        {0, "a/b/c.drl", "a/b/36221d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FileSystem::setMoveTimerForTests(c.seconds);
        FileSystem::MoveHash hash;
        EXPECT_EQ(FileSystem::createMoveHash(hash, c.path), c.expected);
        EXPECT_EQ(FileSystem::getMoveHash(hash, c.path), c.expected) << "kept by a look";
        EXPECT_EQ(FileSystem::getAndClearMoveHash(hash, c.path), c.expected);
        EXPECT_EQ(FileSystem::getAndClearMoveHash(hash, c.path), c.path) << "cleared";
        EXPECT_EQ(FileSystem::getMoveHash(hash, "other.drl"), "other.drl");
    }
}

// The cloud plan from the journal's moved rows: an occupier that a later row moves away first goes to a temporary
// place, and the row that frees it starts from there.
TEST_F(MovePlan, CloudMovesAreOrderedAroundOccupiers) {
    struct Case {
        const char* name;
        std::vector<Moved> rows;
        std::vector<std::string> plan; // "T " for a temporary move, then origin -> destination #cloud id
    };
    const std::vector<Case> cases = {
        {"no moved rows", {}, {}},
        {"a rename", {{"Club/New.drl", "Club/Old.drl", 7}}, {"Club/Old.drl -> Club/New.drl #7"}},
        {"two drills swapped",
         {{"A.drl", "B.drl", 2}, {"B.drl", "A.drl", 1}},
         {"T A.drl -> c34015.drl #1", "B.drl -> A.drl #2", "c34015.drl -> B.drl #1"}},
        {"two folders swapped",
         {{"Old", "Young", 3, true}, {"Young", "Old", 4, true}},
         {"T Old -> 76ed19 #4", "Young -> Old #3", "76ed19 -> Young #4"}},
        {"a chain of three",
         {{"A.drl", "C.drl", 3}, {"B.drl", "A.drl", 1}, {"C.drl", "B.drl", 2}},
         {"T A.drl -> c34015.drl #1", "C.drl -> A.drl #3", "T B.drl -> caf149.drl #2", "c34015.drl -> B.drl #1",
          "caf149.drl -> C.drl #2"}},
        {"an occupier in a folder",
         {{"Club/Rondo.drl", "Club/Warm up.drl", 5}, {"Club/Warm up.drl", "Club/Rondo.drl", 6}},
         {"T Club/Rondo.drl -> Club/1ab38f.drl #6", "Club/Warm up.drl -> Club/Rondo.drl #5",
          "Club/1ab38f.drl -> Club/Warm up.drl #6"}},
        {"earlier rows are never searched",
         {{"A.drl", "B.drl", 1}, {"B.drl", "C.drl", 2}},
         {"B.drl -> A.drl #1", "C.drl -> B.drl #2"}},
        {"only the first occupier",
         {{"A.drl", "Z.drl", 1}, {"B.drl", "A.drl", 2}, {"C.drl", "A.drl", 3}},
         {"T A.drl -> c34015.drl #2", "Z.drl -> A.drl #1", "c34015.drl -> B.drl #2", "A.drl -> C.drl #3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal(c.rows);
        std::vector<std::string> plan;
        for (const auto& a : engine->getMovedFromCloudActions()) {
            EXPECT_EQ(a->filePathMovedFrom, a->filePathMovedFromOrigin);
            plan.push_back((a->temporary ? "T " : "") + a->filePathMovedFromOrigin.value_or("none") + " -> " +
                           a->filePath + " #" + std::to_string(a->cloudId));
        }
        EXPECT_EQ(plan, c.plan);
        forget(c.rows);
    }
}

// Rows that are no move: an item moved back to where the cloud holds it, and a deleted one.
TEST_F(MovePlan, RowsBackAtTheirOriginOrDeletedAreNoMoves) {
    journal({{"Back.drl", "Back.drl", 1}, {"Gone.drl", "Was.drl", 2}});
    ASSERT_TRUE(engine->database()->addCloudAction2("Gone.drl", false, CLOUD_ACTION_LOCAL_DELETED, std::nullopt, 5, 2));
    ASSERT_TRUE(engine->database()->setCloudActionMovedFromOrigin2("Gone.drl", "Was.drl", "Was.drl"));
    EXPECT_TRUE(engine->getMovedFromCloudActions().empty());
}

// The local plan: in order of destination (a folder before what it holds), with temporary places for occupiers,
// and one log line per planned move.
TEST_F(MovePlan, LocalMovesAreSortedAndPlannedAroundOccupiers) {
    struct Case {
        const char* name;
        std::vector<Moved> items; // destination, where it stands on disk, cloud id, folder
        std::vector<std::string> plan;
    };
    const std::vector<Case> cases = {
        {"two drills swapped",
         {{"B.drl", "A.drl", 1}, {"A.drl", "B.drl", 2}},
         {"A.drl -> c34015.drl #1", "B.drl -> A.drl #2", "c34015.drl -> B.drl #1"}},
        {"a folder before its content",
         {{"New/x.drl", "Club/x.drl", 5}, {"New", "Club", 4, true}},
         {"Club -> New #4", "Club/x.drl -> New/x.drl #5"}},
        {"two folders swapped",
         {{"Young", "Old", 4, true}, {"Old", "Young", 3, true}},
         {"Old -> 76ed19 #4", "Young -> Old #3", "76ed19 -> Young #4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t linesBefore = count(fssp(), "CV2: MOVE LOCAL QUEUE: ");
        utils::moves::LocalMoves items;
        for (const auto& m : c.items)
            items.push_back(std::make_shared<utils::LocalMoveCloudItem>(
                utils::LocalMoveCloudItem{9, 8, m.origin, m.folder, m.path, m.id}));
        probe(engine).moves.setMoveLocalItems(items);
        engine->finalizeMoveLocalQueue();
        std::vector<std::string> plan;
        for (const auto& m : probe(engine).moves.moveLocalItems()) {
            EXPECT_EQ(m->cloudTimestamp, 9);
            plan.push_back(m->localFilePath + " -> " + m->filePath + " #" + std::to_string(m->cloudId));
        }
        EXPECT_EQ(plan, c.plan);
        EXPECT_EQ(count(fssp(), "CV2: MOVE LOCAL QUEUE: "), linesBefore + c.plan.size());
    }
    EXPECT_NE(fssp().find("CV2: MOVE LOCAL QUEUE:  Young: SUCCESS, 76ed19 -> Young, cloud id: 4, cloud timestamp: 9"),
              std::string::npos);
}

// ---- the phases: the journal's events as the file lists get them

// The REMOVE, UPLOAD and DOWNLOAD events raised from its making on; a repeat of the event before is the same news
// (the journal raises REMOVE for a row it drops, and the step says it again).
class EventLog {
public:
    explicit EventLog(std::shared_ptr<utils::CloudDatabase> journal) : journal_(std::move(journal)) {
        journal_->enterFrameHandler();
        for (const char* type : {utils::CloudDatabaseEvent::REMOVE, utils::CloudDatabaseEvent::UPLOAD,
                                 utils::CloudDatabaseEvent::DOWNLOAD}) {
            ids_.emplace_back(type, journal_->addEventListener(type, [this](utils::CloudDatabaseEvent& e) {
                std::string line = e.type() + " " + e.filePath;
                if (e.type() == utils::CloudDatabaseEvent::UPLOAD) line += " #" + std::to_string(e.cloudId);
                if (lines_.empty() || lines_.back() != line) lines_.push_back(line);
            }));
        }
    }
    ~EventLog() {
        for (const auto& [type, id] : ids_) journal_->removeEventListener(type, id);
    }
    // Raises what is queued (main thread) and hands over the lines so far.
    std::vector<std::string> take() {
        journal_->enterFrameHandler();
        return std::exchange(lines_, {});
    }

private:
    std::shared_ptr<utils::CloudDatabase> journal_;
    std::vector<std::pair<std::string, platform::ListenerId>> ids_;
    std::vector<std::string> lines_;
};

std::string up(const std::string& path, std::int64_t id) { return "UPLOAD " + path + " #" + std::to_string(id); }
std::string removed(const std::string& path) { return "REMOVE " + path; }

// A signed-in account with both roots started, the timer at 12.5 s.
class SyncPhases : public sync_test::SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        moveTimer.push_back(testsupport::ScopedHook::viaSetter(&FileSystem::setMoveTimerForTests, 12.5));
        login();
        drills = makeEngine("Drills");
        sessions = makeEngine("Sessions");
    }
    void TearDown() override {
        moveTimer.clear();
        SyncFixture::TearDown();
    }
    std::vector<testsupport::ScopedHook> moveTimer;

    std::int64_t root(const std::shared_ptr<FileSystem>& engine) {
        return storeOf(engine).get_cloudParentFolderId();
    }
    // An item the second device makes in the cloud; its cloud id.
    std::int64_t cloudFolder(const std::string& name, std::int64_t parentId) {
        return deviceB({{"op", "createFolder"}, {"name", name}, {"parentId", parentId}}).get<std::int64_t>();
    }
    std::int64_t cloudDocument(const std::shared_ptr<FileSystem>& engine, const std::string& name,
                               std::int64_t folderId) {
        return deviceB({{"op", "createDocument"},
                        {"kind", engine == sessions ? "session" : "drill"},
                        {"folderId", folderId},
                        {"name", name},
                        {"xml", drill(name)}})
            .get<std::int64_t>();
    }
    // A synced copy here: the folder or document on disk and its journal row with the cloud id and the file's time.
    void synced(const std::shared_ptr<FileSystem>& engine, const std::string& path, bool folder, std::int64_t id,
                const std::string& content = "") {
        const std::string onDisk = engine->store()->get_cloudParentFolder() + "/" + path;
        if (folder) std::filesystem::create_directories(library() + "/" + onDisk);
        else put(onDisk, content.empty() ? drill(path) : content);
        ASSERT_TRUE(engine->database()->addCloudAction2(path, folder, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
                                                        std::nullopt, engine->quietTimestamp(path), id));
    }
    std::optional<utils::CloudActionRecord> row(const std::shared_ptr<FileSystem>& engine, const std::string& path) {
        return engine->database()->getLastCloudAction(path);
    }
    // The rename and move requests the fake received ("METHOD target"), listings and look-ups left out.
    std::vector<std::string> moveRequests() {
        static const std::regex moves(R"(^(PATCH /api/fs|POST /api/fs(/Move|//MoveAndRename)|)"
                                      R"(PUT /api/drills/\d+(/\d+)?|POST /api/drills/Move|)"
                                      R"(POST /api/session/(Move|\d+(/\d+)?))$)");
        std::vector<std::string> out;
        for (const auto& r : fake().requests()) {
            const std::string line = r["method"].get<std::string>() + " " + r["target"].get<std::string>();
            if (std::regex_match(line, moves)) out.push_back(line);
        }
        return out;
    }
    void runMove(const std::shared_ptr<FileSystem>& engine, int index = 0) {
        onWorker([&] { engine->moveQueue(index); });
    }

    std::shared_ptr<FileSystem> drills;
    std::shared_ptr<FileSystem> sessions;
};

std::string id(std::int64_t value) { return std::to_string(value); }

// Every kind of local move reaches the cloud as one request that keeps the cloud id; the completion logs its label
// and announces the old and the new place in its own order.
TEST_F(SyncPhases, EachKindOfMoveIsOneRequestAndAnnouncesTheNewPlace) {
    const auto d = root(drills), s = root(sessions);
    const auto shelf = cloudFolder("Shelf", d), week = cloudFolder("Week", s);
    const auto box = cloudFolder("Box", d), team = cloudFolder("Team", d), drawer = cloudFolder("Drawer", d);
    const auto rondo = cloudDocument(drills, "Rondo.drl", d), press = cloudDocument(drills, "Press.drl", d),
               sprint = cloudDocument(drills, "Sprint.drl", d);
    const auto mon = cloudDocument(sessions, "Mon.ses", s), wed = cloudDocument(sessions, "Wed.ses", s),
               fri = cloudDocument(sessions, "Fri.ses", s);
    synced(drills, "Shelf", true, shelf);
    synced(sessions, "Week", true, week);
    struct Case {
        std::shared_ptr<FileSystem> engine;
        std::int64_t cloudId;
        bool folder;
        std::string from, to, request, label;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {drills, box, true, "Box", "Shelf/Crate", "POST /api/fs//MoveAndRename", "MOVE+RENAME FOLDER",
         {removed("Box"), up("Shelf/Crate", box), up("Shelf", shelf), up("", d)}},
        {drills, team, true, "Team", "Squad", "PATCH /api/fs", "RENAME FOLDER",
         {up("Squad", team), up("", d), removed("Team")}},
        {drills, drawer, true, "Drawer", "Shelf/Drawer", "POST /api/fs/Move", "MOVE FOLDER",
         {removed("Drawer"), up("Shelf/Drawer", drawer), up("Shelf", shelf), up("", d)}},
        {drills, rondo, false, "Rondo.drl", "Rondo 2.drl", "PUT /api/drills/" + id(rondo), "RENAME DRILL",
         {removed("Rondo.drl"), up("Rondo 2.drl", rondo), up("", d)}},
        {drills, press, false, "Press.drl", "Shelf/High press.drl", "PUT /api/drills/" + id(press) + "/" + id(shelf),
         "MOVE AND RENAME DRILL",
         {removed("Press.drl"), up("Shelf/High press.drl", press), up("Shelf", shelf), up("", d)}},
        {drills, sprint, false, "Sprint.drl", "Shelf/Sprint.drl", "POST /api/drills/Move", "MOVE DRILL",
         {removed("Sprint.drl"), up("Shelf/Sprint.drl", sprint), up("Shelf", shelf), up("", d)}},
        {sessions, mon, false, "Mon.ses", "Tue.ses", "POST /api/session/" + id(mon), "RENAME SESSION",
         {removed("Mon.ses"), up("Tue.ses", mon), up("", s)}},
        {sessions, wed, false, "Wed.ses", "Week/Thu.ses", "POST /api/session/" + id(wed) + "/" + id(week),
         "MOVE AND RENAME SESSION", {removed("Wed.ses"), up("Week/Thu.ses", wed), up("Week", week), up("", s)}},
        {sessions, fri, false, "Fri.ses", "Week/Fri.ses", "POST /api/session/Move", "MOVE SESSION",
         {removed("Fri.ses"), up("Week/Fri.ses", fri), up("Week", week), up("", s)}},
    };
    for (const auto& c : cases) synced(c.engine, c.from, c.folder, c.cloudId);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(storeOf(c.engine).moveItemTo(c.from, c.to));
        probe(c.engine).moves.setMoveActions(c.engine->getMovedFromCloudActions());
        ASSERT_EQ(probe(c.engine).moves.moveActions().size(), 1u);
        fake().control("DELETE", "/requests");
        EventLog events(c.engine->database());
        runMove(c.engine);
        EXPECT_EQ(moveRequests(), std::vector<std::string>{c.request});
        EXPECT_NE(fssp().find(c.label + " " + c.from + ": SUCCESS"), std::string::npos);
        EXPECT_EQ(events.take(), c.events);
        const auto after = row(c.engine, c.to);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->cloudId, c.cloudId);
        EXPECT_EQ(after->filePathMovedFrom, std::nullopt) << "no longer pending";
        EXPECT_EQ(probe(c.engine).moves.movesMissing(), 0);
        EXPECT_EQ(c.engine->failedSessionsInARow(), 0);
    }
}

// Actions the phase cannot send: counted for a later session, or ending the session when the cloud side refuses to
// start; nothing is sent and nothing lands in the root.
TEST_F(SyncPhases, MovesThatCannotBeSentAreCountedOrEndTheSession) {
    synced(drills, "Local/Loose.drl", false, 991); // a folder the cloud does not have
    struct Case {
        const char* name;
        std::string from, to;
        std::int64_t cloudId;
        int missing;
        bool cancelled;
    };
    const Case cases[] = {
        {"a missing parent", "Loose.drl", "Local/Loose.drl", 991, 1, false},
        {"no journal path", "Ghost.drl", "Shelf/Ghost.drl", 992, 1, false},
        {"another extension", "x.txt", "Notes/x.txt", 993, 1, false},
        {"neither rename nor move", "Same.drl", "Same.drl", 994, 0, false},
        {"an operation that sends nothing", "Found.drl", "Lost.drl", -1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe(drills).loop.clearCancel();
        probe(drills).moves.setMoveActions({std::make_shared<utils::CloudMoveAction>(utils::CloudMoveAction{
            5, false, false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, c.from, c.to, c.from, c.cloudId})});
        fake().control("DELETE", "/requests");
        const int failed = drills->failedSessionsInARow();
        const int missing = probe(drills).moves.movesMissing();
        runMove(drills);
        EXPECT_EQ(moveRequests(), std::vector<std::string>{});
        EXPECT_EQ(probe(drills).moves.movesMissing(), missing + c.missing);
        EXPECT_EQ(drills->failedSessionsInARow(), failed + (c.cancelled ? 1 : 0)); // ended as a failure
        EXPECT_EQ(probe(drills).moves.movesBack(), 0);
    }
}

// A move the service refused is undone here; one that got no answer, or a server error, stays pending (the session
// ends and is retried) and reaches the cloud once the service answers.
TEST_F(SyncPhases, OnlyARefusalUndoesTheLocalMove) {
    const auto d = root(drills);
    struct Case {
        const char* name;
        nlohmann::json fault;
        bool undone;
    };
    const Case cases[] = {
        {"refused", {{"action", "reply"}, {"status", 400}, {"body", R"({"Message":"No"})"}}, true},
        {"answered without success", {{"action", "reply"}, {"status", 200}, {"body", R"({"Success":false})"}}, true},
        {"a server error", {{"action", "reply"}, {"status", 503}, {"body", "busy"}}, false},
        {"a dropped connection", {{"action", "dropBeforeStatus"}}, false},
    };
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < std::size(cases); ++i) ids.push_back(cloudDocument(drills, "Old" + id(i) + ".drl", d));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string from = "Old" + id(i) + ".drl", to = "New" + id(i) + ".drl";
        synced(drills, from, false, ids[i]);
        ASSERT_TRUE(storeOf(drills).moveItemTo(from, to));
        probe(drills).moves.setMoveActions(drills->getMovedFromCloudActions());
        probe(drills).loop.clearCancel();
        const int back = probe(drills).moves.movesBack();
        auto fault = c.fault;
        fault["path"] = "^/api/drills/[0-9]+$";
        fault["times"] = -1;
        fake().addFault(fault);
        EventLog events(drills->database());
        const int failed = drills->failedSessionsInARow();
        runMove(drills);
        fake().control("DELETE", "/faults");
        EXPECT_NE(fssp().find("RENAME DRILL " + from + ": FAIL"), std::string::npos);
        EXPECT_EQ(drills->failedSessionsInARow(), failed + 1); // the session ended as a failure
        EXPECT_EQ(probe(drills).moves.movesBack(), back + (c.undone ? 1 : 0));
        EXPECT_EQ(exists("Drills/" + from), c.undone);
        EXPECT_EQ(exists("Drills/" + to), !c.undone);
        if (c.undone) {
            EXPECT_EQ(events.take(), (std::vector<std::string>{removed(to), up(from, ids[i]), up("", d)}));
            EXPECT_TRUE(drills->getMovedFromCloudActions().empty()) << "back where the cloud holds it";
            continue;
        }
        EXPECT_EQ(events.take(), std::vector<std::string>{});
        // The service answers again: the next session sends the rename.
        probe(drills).moves.setMoveActions(drills->getMovedFromCloudActions());
        ASSERT_EQ(probe(drills).moves.moveActions().size(), 1u);
        probe(drills).loop.clearCancel();
        fake().control("DELETE", "/requests");
        runMove(drills);
        EXPECT_EQ(moveRequests(), std::vector<std::string>{"PUT /api/drills/" + id(ids[i])});
        EXPECT_TRUE(drills->getMovedFromCloudActions().empty());
    }
}

// moveBack: to the origin when it is free, else to a moved-away name beside the item; ten taken names leave it.
TEST_F(SyncPhases, MoveBackReturnsTheItemOrMovesItAway) {
    const auto d = root(drills);
    struct Case {
        const char* folder;
        int occupied; // 0: origin free; 1: origin taken; 11: origin and all ten moved-away names taken
        const char* endsAt;
    };
    const Case cases[] = {{"A", 0, "Old.drl"}, {"B", 1, "MOVED_12.5_0_New.drl"}, {"C", 11, "New.drl"}};
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> ids; // folder -> (folder id, document id)
    for (const auto& c : cases) {
        const auto folder = cloudFolder(c.folder, d);
        ids[c.folder] = {folder, cloudDocument(drills, "Old.drl", folder)};
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string f = c.folder;
        synced(drills, f, true, ids[f].first);
        synced(drills, f + "/Old.drl", false, ids[f].second, drill("mine"));
        ASSERT_TRUE(storeOf(drills).moveItemTo(f + "/Old.drl", f + "/New.drl"));
        if (c.occupied > 0) put("Drills/" + f + "/Old.drl", "occupier");
        for (int n = 0; n + 1 < c.occupied; ++n) put("Drills/" + f + "/MOVED_12.5_" + id(n) + "_New.drl", "taken");
        const int back = probe(drills).moves.movesBack();
        EventLog events(drills->database());
        CloudMoveActionPtr action;
        for (const auto& a : drills->getMovedFromCloudActions())
            if (a->filePath == f + "/New.drl") action = a;
        ASSERT_TRUE(action);
        onWorker([&] { drills->moveBack(action); });
        EXPECT_EQ(probe(drills).moves.movesBack(), back + 1);
        EXPECT_EQ(read("Drills/" + f + "/" + c.endsAt), drill("mine"));
        if (c.occupied > 0) {
            EXPECT_EQ(read("Drills/" + f + "/Old.drl"), "occupier") << "never replaced";
        }
        const std::vector<std::vector<std::string>> expected = {
            {removed(f + "/New.drl"), up(f + "/Old.drl", ids[f].second), up(f, ids[f].first), up("", d)},
            {removed(f + "/New.drl"), up(f + "/MOVED_12.5_0_New.drl", -1), up(f, -1), up("", -1)},
            {},
        };
        EXPECT_EQ(events.take(), expected[&c - cases]);
    }
}

// Local moves: into a free place, onto an unrelated occupier (moved away, never replaced), and an item the journal
// no longer knows (nothing happens). A moved document keeps the time it was synced at, not the cloud's time of the
// move: that time may also cover an edit made in the cloud before the move, which the next fetch then downloads.
TEST_F(SyncPhases, LocalMovesNeverReplaceWhatStandsThere) {
    const auto d = root(drills);
    const auto shelf = cloudFolder("Shelf", d);
    const auto cone = cloudDocument(drills, "Cone.drl", shelf), vest = cloudDocument(drills, "Vest.drl", shelf);
    synced(drills, "Shelf", true, shelf);
    synced(drills, "Cone.drl", false, cone, drill("cone"));
    const std::int64_t syncedTime = drills->quietTimestamp("Cone.drl");
    synced(drills, "Bib.drl", false, vest, drill("bib"));
    put("Drills/Shelf/Vest.drl", "unrelated");
    constexpr std::int64_t cloudTime = 1700000000;
    struct Case {
        const char* name;
        std::string to;
        std::int64_t cloudId;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"a free destination", "Shelf/Cone.drl", cone,
         {removed("Cone.drl"), up("Shelf/Cone.drl", cone), up("Shelf", shelf), up("", d)}},
        {"an unrelated occupier", "Shelf/Vest.drl", vest,
         {removed("Shelf/Vest.drl"), up("Shelf/MOVED_12.5_0_Vest.drl", -1), up("Shelf", -1), up("", -1),
          removed("Bib.drl"), up("Shelf/Vest.drl", vest), up("Shelf", shelf), up("", d)}},
        {"an item the journal does not know", "Shelf/Nothing.drl", 9999, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe(drills).moves.setMoveLocalItems({std::make_shared<utils::LocalMoveCloudItem>(
            utils::LocalMoveCloudItem{cloudTime, 5, "stale", false, c.to, c.cloudId})});
        EventLog events(drills->database());
        onWorker([&] { drills->moveLocalQueue(0); });
        EXPECT_EQ(events.take(), c.events);
    }
    EXPECT_EQ(read("Drills/Shelf/Cone.drl"), drill("cone"));
    EXPECT_EQ(drills->quietTimestamp("Shelf/Cone.drl"), syncedTime);
    EXPECT_EQ(drills->database()->getLastCloudActionTimestamp2("Shelf/Cone.drl"), syncedTime);
    EXPECT_EQ(read("Drills/Shelf/Vest.drl"), drill("bib"));
    EXPECT_EQ(read("Drills/Shelf/MOVED_12.5_0_Vest.drl"), "unrelated");
    EXPECT_EQ(drills->database()->getFileByCloudId(false, vest), "Shelf/Vest.drl");
    EXPECT_FALSE(exists("Drills/Shelf/Nothing.drl"));
}

// A folder of this device's own stands where the cloud's folder arrives, and a cloud folder came down into it: the
// rows of what it holds go aside with it, and none is left naming a folder that is no longer here.
TEST_F(SyncPhases, AFolderMovedAsideTakesTheRowsOfWhatCameDownIntoIt) {
    const auto d = root(drills);
    const auto mats = cloudFolder("Mats", d), cones = cloudFolder("Cones", d);
    synced(drills, "Mats", true, mats);
    std::filesystem::create_directories(library() + "/Drills/Shelf");
    synced(drills, "Shelf/Cones", true, cones);
    ASSERT_FALSE(row(drills, "Shelf"));
    probe(drills).moves.setMoveLocalItems({std::make_shared<utils::LocalMoveCloudItem>(
        utils::LocalMoveCloudItem{1700000000, 5, "stale", true, "Shelf", mats})});
    onWorker([&] { drills->moveLocalQueue(0); });
    EXPECT_EQ(drills->database()->getFileByCloudId(true, mats), "Shelf");
    EXPECT_TRUE(exists("Drills/MOVED_12.5_0_Shelf/Cones"));
    EXPECT_EQ(drills->database()->getFileByCloudId(true, cones), "MOVED_12.5_0_Shelf/Cones");
    EXPECT_EQ(utils::invariants::rowsNameItemsHere(drills->database()->getFiles(), library() + "/Drills"),
              std::vector<std::string>{});
}

// A folder the cloud does not hold at the place of the cloud's folder arriving there, into which a cloud folder
// below the arriving one came down first: what came down goes in with the arriving folder and nothing of the cloud's
// steps aside under a temporary name the cloud never held. A folder made only as that parent leaves the place free; a
// drill of this device's own in it, or the folder being the coach's own, keeps it, and it steps aside on its own.
TEST_F(SyncPhases, WhatCameDownForAnArrivingFolderArrivesWithIt) {
    const struct {
        const char* name;
        bool ownDrill, ownFolder;
    } cases[] = {{"holding only what came down", false, false},
                 {"with a drill of this device's own", true, false},
                 {"the coach's own folder, not up yet", false, true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = root(drills);
        const std::string mat = "Mats" + std::to_string(n), shelf = "Shelf" + std::to_string(n++);
        const bool stepsAside = c.ownDrill || c.ownFolder;
        const auto mats = cloudFolder(mat, d), cones = cloudFolder("Cones", mats);
        synced(drills, mat, true, mats);
        synced(drills, shelf + "/Cones", true, cones);
        ASSERT_TRUE(drills->database()->addCloudAction2(shelf + "/Cones", true,
                                                        CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
                                                        std::nullopt, 5, cones));
        if (c.ownDrill) put("Drills/" + shelf + "/Own.drl", drill("own"));
        if (c.ownFolder)
            ASSERT_TRUE(drills->database()->addCloudAction2(shelf, true, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, 5, -1));
        else
            ASSERT_FALSE(row(drills, shelf));
        probe(drills).moves.setMoveLocalItems({std::make_shared<utils::LocalMoveCloudItem>(
            utils::LocalMoveCloudItem{1700000000, 5, "stale", true, shelf, mats})});
        onWorker([&] { drills->moveLocalQueue(0); });
        EXPECT_EQ(drills->database()->getFileByCloudId(true, mats), shelf);
        EXPECT_EQ(drills->database()->getFileByCloudId(true, cones), shelf + "/Cones");
        EXPECT_TRUE(exists("Drills/" + shelf + "/Cones"));
        EXPECT_FALSE(exists("Drills/" + mat));
        EXPECT_EQ(exists("Drills/MOVED_12.5_0_" + shelf + "/Own.drl"), c.ownDrill);
        EXPECT_EQ(exists("Drills/MOVED_12.5_0_" + shelf), stepsAside);
        EXPECT_FALSE(exists("Drills/MOVED_12.5_0_" + shelf + "/Cones"));
        EXPECT_EQ(utils::invariants::rowsNameItemsHere(drills->database()->getFiles(), library() + "/Drills"),
                  std::vector<std::string>{});
    }
}

// Two drills whose names the cloud swapped: three renames through a temporary name, nothing moved away.
TEST_F(SyncPhases, APlannedSwapNeedsNoMovedAwayName) {
    synced(drills, "A.drl", false, 1, drill("first"));
    synced(drills, "B.drl", false, 2, drill("second"));
    probe(drills).moves.setMoveLocalItems({
        std::make_shared<utils::LocalMoveCloudItem>(utils::LocalMoveCloudItem{7, 5, "A.drl", false, "B.drl", 1}),
        std::make_shared<utils::LocalMoveCloudItem>(utils::LocalMoveCloudItem{7, 5, "B.drl", false, "A.drl", 2})});
    drills->finalizeMoveLocalQueue();
    ASSERT_EQ(probe(drills).moves.moveLocalItems().size(), 3u);
    for (int i = 0; i < 3; ++i) onWorker([&] { drills->moveLocalQueue(i); });
    EXPECT_EQ(read("Drills/A.drl"), drill("second"));
    EXPECT_EQ(read("Drills/B.drl"), drill("first"));
    EXPECT_EQ(drills->database()->getFileByCloudId(false, 1), "B.drl");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(library() + "/Drills"))
        if (e.path().extension() == ".drl") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.drl", "B.drl"}));
}

// ---- local removals: the journal and the disk of the drills root, no account needed

class LocalRemovals : public sync_test::SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        engine = makeEngine("Drills", false);
    }
    void journal(const std::string& path, bool folder, utils::FileSystemCloudAction action, std::int64_t id) {
        if (folder) std::filesystem::create_directories(library() + "/Drills/" + path);
        else put("Drills/" + path, drill(path));
        // A drill in step carries its sync's time to the second, as a download or an upload leaves it.
        if (!folder && utils::isSyncedAction(action))
            std::filesystem::last_write_time(library() + "/Drills/" + path,
                                             std::filesystem::file_time_type::clock::from_sys(
                                                 std::chrono::sys_seconds(std::chrono::seconds(5))));
        ASSERT_TRUE(engine->database()->addCloudAction2(path, folder, action, std::nullopt, 5, id));
    }
    void removeLocally(bool folder, std::int64_t cloudId) {
        probe(engine).queue({.localRemovals = {utils::transfer::makeEntry(-1, -1, folder, "stale", cloudId)}});
        onWorker([&] { engine->removeLocalQueue(0); });
    }

    std::shared_ptr<FileSystem> engine;
};

// A folder the cloud deleted goes with what was synced, deepest first; a locally changed drill and a file the journal
// does not know stay, so the folder stays too and is recorded to be uploaded anew.
TEST_F(LocalRemovals, LocallyChangedItemsAndTheirFolderStay) {
    journal("Club", true, CLOUD_ACTION_CLOUD_DELETED, 10);
    journal("Club/A.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, 11);
    journal("Club/B.drl", false, CLOUD_ACTION_LOCAL_UPDATED, 12);
    journal("Club/Deep", true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, 13);
    journal("Club/Deep/c.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, 14);
    put("Drills/Club/stray.drl", "not journalled");
    EventLog events(engine->database());
    removeLocally(true, 10);
    EXPECT_EQ(events.take(),
              (std::vector<std::string>{removed("Club/Deep/c.drl"), removed("Club/Deep"), removed("Club/A.drl")}));
    EXPECT_FALSE(exists("Drills/Club/A.drl"));
    EXPECT_FALSE(exists("Drills/Club/Deep"));
    EXPECT_EQ(read("Drills/Club/B.drl"), drill("Club/B.drl"));
    EXPECT_EQ(read("Drills/Club/stray.drl"), "not journalled");
    const auto club = engine->database()->getLastCloudAction("Club");
    ASSERT_TRUE(club);
    EXPECT_EQ(club->action, CLOUD_ACTION_LOCAL_UPDATED);
    EXPECT_EQ(club->cloudId, -1);
    EXPECT_TRUE(club->folder);
    EXPECT_EQ(engine->database()->getLastCloudActionCloudId2("Club/B.drl"), 12) << "untouched";
}

// Nothing goes when the row changed since the deletion was noticed, or the journal no longer knows the cloud id.
TEST_F(LocalRemovals, ARowChangedMeanwhileOrUnknownRemovesNothing) {
    journal("Kept", true, CLOUD_ACTION_LOCAL_UPDATED, 20);
    journal("Kept/x.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, 21);
    for (const std::int64_t cloudId : {20, 99}) {
        SCOPED_TRACE(cloudId);
        EventLog events(engine->database());
        removeLocally(true, cloudId);
        EXPECT_EQ(events.take(), std::vector<std::string>{});
        EXPECT_TRUE(exists("Drills/Kept/x.drl"));
    }
}

// A drill saved after the cloud's deletion was decided, before the store journalled the save, stays with the save,
// recorded to go up anew; one left as it was when the deletion was decided goes.
TEST_F(LocalRemovals, ADrillSavedSinceTheDecisionStays) {
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved);
        journal("Cone.drl", false, CLOUD_ACTION_CLOUD_DELETED, 30);
        auto entry = utils::transfer::makeEntry(-1, -1, false, "stale", 30);
        entry->modifiedNanos = engine->quietNanos("Cone.drl");
        if (saved) {
            put("Drills/Cone.drl", drill("saved since"));
            std::filesystem::last_write_time(library() + "/Drills/Cone.drl",
                                             std::filesystem::file_time_type::clock::now() + std::chrono::seconds(3));
        }
        probe(engine).queue({.localRemovals = {entry}});
        onWorker([&] { engine->removeLocalQueue(0); });
        EXPECT_EQ(exists("Drills/Cone.drl"), saved);
        if (saved) {
            EXPECT_EQ(read("Drills/Cone.drl"), drill("saved since"));
            const auto row = engine->database()->getLastCloudAction("Cone.drl");
            ASSERT_TRUE(row);
            EXPECT_EQ(row->action, CLOUD_ACTION_LOCAL_UPDATED);
            EXPECT_EQ(row->cloudId, -1);
        }
    }
}

TEST_F(LocalRemovals, PhaseEndsTellTheUser) {
    FileSystem::moveQueueEnd();
    FileSystem::moveLocalQueueEnd();
    engine->removeLocalQueueEnd();
    EXPECT_EQ(notices(), (std::vector<std::string>{"Cloud: Finished moving", "Cloud: Finished local moving",
                                                   "Cloud: Finished removing locally"}));
}

} // namespace
