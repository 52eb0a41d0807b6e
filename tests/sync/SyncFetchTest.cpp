#include "SyncFetchFixture.h"
#include "support/FileSystemProbe.h"

#include "store/Store.h"
#include "utils/DateUtils.h"
#include "utils/SyncClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

using utils::FileSystem;
using enum utils::FileSystemCloudAction;
using Json = nlohmann::json;

namespace {

constexpr const char* kEpoch = "1970-01-01T00:00:00Z";

std::string decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

class SyncFetch : public sync_test::SyncFetchFixture {
protected:
    void SetUp() override {
        SyncFetchFixture::SetUp();
        drills = makeEngine("Drills");
        sessions = makeEngine("Sessions");
        for (const auto& folder : deviceB({{"op", "folders"}})) {
            if (folder["FolderName"] == "Drills") drillsRoot = folder["Id"];
            if (folder["FolderName"] == "Sessions") sessionsRoot = folder["Id"];
        }
        fake().control("DELETE", "/requests");
    }

    // The change and server-time requests sent since the last call, as "path?query" with the query decoded.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& r : fake().requests()) {
            const std::string target = r["target"];
            if (target.find("AfterTime") != std::string::npos || target.find("GetServerTime") != std::string::npos) {
                out.push_back(decoded(target.substr(std::string("/api/").size())));
            }
        }
        fake().control("DELETE", "/requests");
        return out;
    }

    static std::string afterTime(const std::string& endpoint, const std::string& stamp) {
        return endpoint + "/GetAllAfterTime?timestamp=" + stamp;
    }

    void setClock(double seconds) { fake().control("POST", "/clock", {{"now", seconds}}); }
    static std::string stamp(double seconds) {
        return utils::DateUtils::toRFC3339(utils::DateUtils::dateFromUnix(seconds));
    }
    static void storeTimestamp(const std::string& root, double seconds) {
        store::Store::get_instance()->put("cloud." + root + ".timestamp", stamp(seconds));
    }
    static bool knows(const std::shared_ptr<FileSystem>& engine, const std::string& path) {
        return !engine->database()->getCloudActions2(path).empty();
    }

    std::shared_ptr<FileSystem> drills, sessions;
    int drillsRoot = -1, sessionsRoot = -1;
};

// The first sessions of both roots: one folders request serves both; the second root replays what the first kept
// for it, and stores no later server time than the one that reply was complete up to.
TEST_F(SyncFetch, BothRootsShareOneFoldersRequest) {
    setClock(1'790'000'000);
    deviceB({{"op", "createFolder"}, {"name", "Warm-ups"}, {"parentId", drillsRoot}});
    deviceB({{"op", "createFolder"}, {"name", "Week 1"}, {"parentId", sessionsRoot}});
    deviceB({{"op", "createDocument"}, {"folderId", drillsRoot}, {"name", "Rondo.drl"}, {"xml", drill("Rondo")}});

    fetch(drills);
    fake().control("POST", "/clock", {{"advance", 100}});
    fetch(sessions);

    EXPECT_EQ(sent(), (std::vector<std::string>{"General/GetServerTime", afterTime("fs", kEpoch),
                                                afterTime("drills", kEpoch), "General/GetServerTime",
                                                afterTime("session", kEpoch)}));
    EXPECT_EQ(drills->database()->getLastCloudActionAction2("Warm-ups"), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED);
    EXPECT_EQ(drills->database()->getLastCloudActionAction2("Rondo.drl"), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED);
    EXPECT_FALSE(knows(drills, "Week 1"));
    EXPECT_EQ(sessions->database()->getLastCloudActionAction2("Week 1"), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED);
    EXPECT_FALSE(knows(sessions, "Warm-ups"));
    EXPECT_TRUE(drills->isInDownloadQueue("Warm-ups"));
    EXPECT_TRUE(drills->isInDownloadQueue("Rondo.drl"));
    EXPECT_TRUE(sessions->isInDownloadQueue("Week 1"));
    EXPECT_TRUE(probe(drills).fetch.allChangesDecided());
    EXPECT_TRUE(probe(sessions).fetch.allChangesDecided());
    EXPECT_EQ(probe(drills).fetch.sessionServerTime(), utils::DateUtils::dateFromUnix(1'790'000'000));
    EXPECT_EQ(probe(sessions).fetch.sessionServerTime(), probe(drills).fetch.sessionServerTime()) << "the replayed reply ends there";
}

// The folders request asks from the earlier of the two stored times; each root takes its own changes from its own
// stored time on, one dated exactly at it included.
TEST_F(SyncFetch, EarlierStoredTimeIsAskedAndChangesBeforeTheOwnOneDropped) {
    const double sessionsTime = 1'790'000'000, drillsTime = sessionsTime + 1000;
    setClock(sessionsTime + 5);
    deviceB({{"op", "createFolder"}, {"name", "Week 1"}, {"parentId", sessionsRoot}});
    setClock(drillsTime - 10);
    deviceB({{"op", "createFolder"}, {"name", "Before"}, {"parentId", drillsRoot}});
    setClock(drillsTime);
    deviceB({{"op", "createFolder"}, {"name", "At"}, {"parentId", drillsRoot}});
    storeTimestamp("Drills", drillsTime);
    storeTimestamp("Sessions", sessionsTime);

    fetch(drills);
    fetch(sessions);

    EXPECT_EQ(sent(), (std::vector<std::string>{"General/GetServerTime", afterTime("fs", stamp(sessionsTime)),
                                                afterTime("drills", stamp(drillsTime)), "General/GetServerTime",
                                                afterTime("session", stamp(sessionsTime))}));
    EXPECT_TRUE(knows(drills, "At"));
    EXPECT_FALSE(knows(drills, "Before"));
    EXPECT_TRUE(knows(sessions, "Week 1"));
}

// A fetch whose server time or change list is unusable fails: nothing decided, the session cancelled. The next
// session asks everything again, folders included, and decides every change.
TEST_F(SyncFetch, UnusableRepliesFailTheFetchAndTheNextSessionAsksAgain) {
    struct Case {
        const char* name;
        const char* path;
        Json body;
        int status;
    };
    const std::vector<Case> cases = {
        {"Data missing", "GetAllAfterTime", {{"Success", true}}, 200},
        {"Data not a list", "drills/GetAllAfterTime", {{"Success", true}, {"Data", Json::object()}}, 200},
        {"drills refused after folders", "drills/GetAllAfterTime", {{"Message", "down"}}, 500},
        {"Success false", "fs/GetAllAfterTime", {{"Success", false}, {"Data", Json::array()}}, 200},
        {"no server time", "GetServerTime", {{"Success", true}}, 200},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "Folder " + std::to_string(n++);
        deviceB({{"op", "createFolder"}, {"name", name}, {"parentId", drillsRoot}});
        replyOnce(c.path, c.body, c.status);
        const int failed = drills->failedSessionsInARow();
        fetch(drills);
        EXPECT_EQ(drills->failedSessionsInARow(), failed + 1); // the session ended as a failure
        EXPECT_FALSE(probe(drills).fetch.allChangesDecided());
        EXPECT_FALSE(knows(drills, name));
        sent();

        fetch(drills);
        EXPECT_EQ(drills->failedSessionsInARow(), failed + 1); // this one did not
        EXPECT_TRUE(probe(drills).fetch.allChangesDecided());
        EXPECT_TRUE(knows(drills, name));
        EXPECT_EQ(sent(), (std::vector<std::string>{"General/GetServerTime", afterTime("fs", kEpoch),
                                                    afterTime("drills", kEpoch)}));
    }
}

// The server time is asked at every fetch. A reply handled before is spared only in a follow-up session after a
// fetch that decided everything, and that session then stores no later server time than that reply's.
TEST_F(SyncFetch, RepliesAreSparedOnlyInAFollowUpOfAFullyDecidedFetch) {
    deviceB({{"op", "createDocument"}, {"folderId", drillsRoot}, {"name", "Rondo.drl"}, {"xml", drill("Rondo")}});
    setClock(1'790'000'000);
    fetch(drills);
    const auto first = probe(drills).fetch.sessionServerTime();
    fake().control("POST", "/clock", {{"advance", 60}});
    sent();

    fetch(drills, true);
    EXPECT_EQ(sent(), std::vector<std::string>{"General/GetServerTime"});
    EXPECT_EQ(probe(drills).fetch.sessionServerTime(), first);
    EXPECT_TRUE(probe(drills).fetch.allChangesDecided());

    fetch(drills); // a session of its own, as after a download error: asks again
    EXPECT_EQ(sent(), (std::vector<std::string>{"General/GetServerTime", afterTime("fs", kEpoch),
                                                afterTime("drills", kEpoch)}));
    EXPECT_EQ(probe(drills).fetch.sessionServerTime(), utils::DateUtils::dateFromUnix(1'790'000'060));
}

// Paths from the service that are not plain item paths inside the root are dropped with one log line each, from
// the change lists and from the folders kept for the other root; the rest is decided and nothing is held back.
TEST_F(SyncFetch, HostilePathsAreDropped) {
    const auto added = [](const std::string& path, int id) { return change(path, id, "Added", 1'790'000'000); };
    const std::vector<std::string> hostile = {"/Drills/../evil.drl", "/Drills//etc/x.drl", "/Drills/a\\b.drl",
                                              "/Drills/", "/Drills/sub/../../x.drl", std::string("/Drills/n\0.drl", 14),
                                              "/Drills/./x.drl", "/Drills/x.drl/"};
    Json data = Json::array({added("/Drills/ok.drl", 1)});
    for (std::size_t i = 0; i < hostile.size(); ++i) data.push_back(added(hostile[i], 100 + int(i)));
    data.push_back({{"Id", "7"}, {"ItemFullPath", "/Drills/id-text.drl"}, {"Action", "Added"}, {"ActionedOnUnix", 1}});
    replyOnce("drills/GetAllAfterTime", {{"Success", true}, {"Data", data}});
    replyOnce("fs/GetAllAfterTime",
              {{"Success", true},
               {"Data", Json::array({added("/Sessions/../../outside", 200), added("/Sessions/Week 1", 201)})}});

    fetch(drills);
    fetch(sessions);

    const auto rows = drills->database()->getFiles();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].filePath, "ok.drl");
    EXPECT_TRUE(probe(drills).fetch.allChangesDecided());
    const auto sessionRows = sessions->database()->getFiles();
    ASSERT_EQ(sessionRows.size(), 1u);
    EXPECT_EQ(sessionRows[0].filePath, "Week 1");
    const std::string log = fssp();
    std::size_t dropped = 0;
    for (std::size_t at = log.find("change dropped"); at != std::string::npos; at = log.find("change dropped", at + 1)) {
        ++dropped;
    }
    EXPECT_EQ(dropped, hostile.size() + 2);
    EXPECT_NE(log.find("/Drills/n\\x00.drl"), std::string::npos) << "a control character stays in its line";
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/Documents/outside"));
}

// A full comparison asks for every change since the start. Of the changes before the stored time only items the
// journal lost track of are decided again: no row for the id or the path, nothing on disk, their folder known.
TEST_F(SyncFetch, FullComparisonFindsOnlyWhatTheJournalLost) {
    const std::int64_t stored = 1'790'000'000;
    const auto at = [&](const std::string& path, int id, const char* action, std::int64_t age) {
        return change(path, id, action, stored - age);
    };
    replyOnce("fs/GetAllAfterTime",
              {{"Success", true},
               {"Data", Json::array({at("/Drills/Gone", 10, "Added", 300), at("/Drills/Gone", 10, "Deleted", 200),
                                     at("/Drills/Lost", 8, "Added", 300)})}});
    replyOnce("drills/GetAllAfterTime",
              {{"Success", true},
               {"Data", Json::array({at("/Drills/lost.drl", 1, "Added", 100), at("/Drills/known.drl", 2, "Added", 100),
                                     at("/Drills/deleted.drl", 3, "Added", 200),
                                     at("/Drills/deleted.drl", 3, "Deleted", 100),
                                     at("/Drills/here.drl", 4, "Added", 100), at("/Drills/pending.drl", 5, "Added", 100),
                                     at("/Drills/Gone/orphan.drl", 6, "Added", 250),
                                     at("/Drills/Lost/inner.drl", 7, "Added", 250),
                                     change("/Drills/new.drl", 9, "Added", stored + 5)})}});
    const auto db = drills->database();
    ASSERT_TRUE(db->addCloudAction2("known.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
                                    std::nullopt, stored - 100, 2));
    put("Drills/known.drl", drill("known"));
    put("Drills/here.drl", drill("here"));
    ASSERT_TRUE(db->addCloudAction2("pending.drl", false, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, -1, -1));
    storeTimestamp("Drills", double(stored));
    storeTimestamp("Sessions", double(stored));
    setClock(double(stored + 60));
    probe(drills).fetch.planFullComparison();

    fetch(drills);

    EXPECT_EQ(sent(), (std::vector<std::string>{"General/GetServerTime", afterTime("fs", kEpoch),
                                                afterTime("drills", kEpoch)}));
    EXPECT_TRUE(probe(drills).fetch.allChangesDecided());
    for (const char* path : {"lost.drl", "Lost", "Lost/inner.drl", "new.drl"})
        EXPECT_TRUE(drills->isInDownloadQueue(path)) << path;
    for (const char* path : {"known.drl", "deleted.drl", "here.drl", "pending.drl", "Gone", "Gone/orphan.drl"})
        EXPECT_FALSE(drills->isInDownloadQueue(path)) << path;
    for (const char* path : {"deleted.drl", "here.drl", "Gone", "Gone/orphan.drl"}) EXPECT_FALSE(knows(drills, path)) << path;
    EXPECT_EQ(db->getLastCloudActionAction2("known.drl"), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED);
    EXPECT_EQ(db->getCloudActions2("pending.drl").at(0).cloudId, -1);

    // Done once: the next fetch asks from the stored time.
    fetch(drills);
    EXPECT_EQ(sent(), (std::vector<std::string>{"General/GetServerTime", afterTime("fs", stamp(double(stored))),
                                                afterTime("drills", stamp(double(stored)))}));
}

// A fetch younger than the throttle is skipped, never in a follow-up session; a fetch that failed does not count.
TEST_F(SyncFetch, ThrottleSkipsOnlyRecentFetchesOutsideFollowUps) {
    FileSystem::timing().fetchThrottle = 600;
    const std::vector<std::string> all = {"General/GetServerTime", afterTime("fs", kEpoch), afterTime("drills", kEpoch)};
    fetch(drills);
    EXPECT_EQ(sent(), all);

    fetch(drills);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(probe(drills).fetch.allChangesDecided()) << "a skipped fetch lets the session store nothing";

    fetch(drills, true);
    EXPECT_EQ(sent(), all);

    replyOnce("GetServerTime", {{"Message", "down"}}, 500);
    fetch(drills, true);
    sent();
    fetch(drills);
    EXPECT_EQ(sent(), all);
}

// The service reads its clock between the request's start and the reply's arrival. A reply slow on its way back
// (0.8 s here, on a simulated clock) leaves a whole-second offset as it is: taken a second low, an edit saved here
// right after its own upload would look older than that upload, and the upload's older text would come back over it.
TEST_F(SyncFetch, AReplySlowOnItsWayBackLeavesTheClockOffsetAsItIs) {
    const auto clock = std::make_shared<utils::SimulatedSyncClock>();
    utils::SyncClock::install(clock);
    struct Restore {
        ~Restore() { utils::SyncClock::install(nullptr); }
    } restore;
    for (const std::int64_t skew : {0, 100, -100}) {
        SCOPED_TRACE(skew);
        fake().control("POST", "/clock", {{"offset", clock->offset() + double(skew)}});
        const std::string name = "time " + std::to_string(skew);
        fake().addFault({{"action", "hold"}, {"name", name}, {"path", "GetServerTime"}, {"after", true}});
        auto fetched = std::async(std::launch::async, [&] { fetch(drills); });
        ASSERT_TRUE(waitUntil([&] { return fake().control("GET", "/faults/held").contains(name); }));
        clock->advance(0.8);
        fake().control("POST", "/faults/release", {{"name", name}});
        fetched.get();
        EXPECT_EQ(drills->failedSessionsInARow(), 0);
        EXPECT_EQ(probe(drills).fetch.toServerTime(0), skew);
    }
}

} // namespace
