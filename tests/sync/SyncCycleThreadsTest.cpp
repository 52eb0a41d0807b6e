/*
 * Runs the real engines against the fake service and checks how their worker threads start, take
 * turns, stop and recover. Tests go through the static hand-outs of FileSystem or build an engine
 * with makeEngine, ask for work with set_needsSync or a save, and wait with waitIdle or waitUntil
 * before they look. Results are read from the session log, the trace lines, the notices and the
 * fake's list of requests. A delay fault holds a reply so that a test can act while a worker is
 * inside that request; waiting for the request to be listed first is what makes this repeatable.
 */
#include "SyncFixture.h"
#include "support/FileSystemProbe.h"

#include "api/API.h"
#include "popups/help/LocalDataReset.h"
#include "store/Store.h"
#include "support/ScopedHook.h"
#include "journal/CloudDatabase.h"
#include "cloudclient/RemoteFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <regex>
#include <sstream>

namespace sync_test {
namespace {

using utils::FileSystem;

// Keeps the order of the text, so size() counts the log's entries of a kind and back() is the
// latest of them.
std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

class SyncCycle : public SyncFixture {
protected:
    // The space after the name ends the request's path, so a longer path that begins the same way
    // is not counted.
    std::size_t folderLookups() {
        std::size_t n = 0;
        for (const auto& r : fake().requests())
            if (std::string(r["raw"]).starts_with("GET /api/fs/GetAllFolders ")) ++n;
        return n;
    }
    // Position of the first trace line containing `part`; -1 when there is none.
    long traceAt(const std::string& part) {
        const auto lines = traces();
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
        // The -1 of a missing line is smaller than any real position. A test that expects one
        // event after another therefore has to make sure first that the earlier one was traced at
        // all.
        return it == lines.end() ? -1 : long(it - lines.begin());
    }
    // Looks anywhere in the raw request, so a path given without its end also counts the longer
    // paths that begin with it.
    std::size_t requestsTo(const std::string& part) {
        std::size_t n = 0;
        for (const auto& r : fake().requests())
            if (std::string(r["raw"]).find(part) != std::string::npos) ++n;
        return n;
    }
    // The id is -1 until the look-up of the root's cloud folder has been answered; sessions start
    // only after that.
    bool cloudKnown(const std::shared_ptr<utils::FileSystemInterface>& store) {
        return store->get_cloudParentFolderId() != -1;
    }
};

TEST_F(SyncCycle, SessionWithNothingToDoEndsThroughItsOneEndSession) {
    login();
    auto engine = makeEngine("Drills");
    engine->run();
    ASSERT_TRUE(waitIdle(engine));
    const std::string base = storeOf(engine).get_baseFolder();
    EXPECT_EQ(linesWith(fssp(), "SESSION START " + base + ": SUCCESS").size(), 1u) << fssp();
    EXPECT_EQ(linesWith(fssp(), "SESSION END " + base + ": SUCCESS").size(), 1u) << fssp();
    EXPECT_EQ(notices().back(), "Cloud: Finished sync with success");
}

TEST_F(SyncCycle, BothRootsAskingAtOnceRunOneSessionAtATime) {
    login();
    auto drills = makeEngine("Drills");
    auto sessions = makeEngine("Sessions");
    drills->run();
    sessions->run();
    // Each round waits until both are idle and then asks for both together, so that the two
    // workers compete for the one session allowed at a time.
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(waitIdle(drills) && waitIdle(sessions));
        storeOf(drills).set_needsSync(true);
        storeOf(sessions).set_needsSync(true);
    }
    ASSERT_TRUE(waitIdle(drills) && waitIdle(sessions));
    // Every start is followed by the end of the same root's session before anything else starts.
    const auto marks = linesWith(fssp(), "SESSION ");
    std::map<std::string, int> started;
    // The folder whose session is under way, empty between sessions. A start must find it empty
    // and an end must name the same folder: start drills, start sessions would fail at the second
    // line.
    std::string open;
    for (const auto& line : marks) {
        std::smatch m;
        // Any other line with this word, such as a skipped session or an error, does not match and
        // ends the test here.
        ASSERT_TRUE(std::regex_search(line, m, std::regex("SESSION (START|END) (\\S+):"))) << line;
        if (m[1] == "START") {
            EXPECT_EQ(open, "") << "a session started while another ran:\n" << fssp();
            open = m[2];
            ++started[open];
        } else {
            EXPECT_EQ(open, m[2].str()) << fssp();
            open.clear();
        }
    }
    // One session for each of the five rounds; the first run may add more, hence a lower bound.
    EXPECT_GE(started[storeOf(drills).get_baseFolder()], 5);
    EXPECT_GE(started[storeOf(sessions).get_baseFolder()], 5);
}

TEST_F(SyncCycle, TwoThreadsAskingForOneRootGetOneEngineAndOneCloudStart) {
    login();
    // The async policy forces two real threads; the default one might run both calls one after the
    // other on this thread.
    auto first = std::async(std::launch::async, [] { return FileSystem::getDrillsFileSystem(); });
    auto second = std::async(std::launch::async, [] { return FileSystem::getDrillsFileSystem(true); });
    const auto a = first.get();
    const auto b = second.get();
    EXPECT_EQ(a, b);
    EXPECT_EQ(FileSystem::engineOf("Drills")->store(), a);
    EXPECT_EQ(FileSystem::getDrillsFileSystem(), a); // a later call on the main thread: the same store
    ASSERT_TRUE(waitIdle(FileSystem::engineOf("Drills")));
    // A second engine would have asked for the folder as well. One look-up shows that only one was
    // started.
    EXPECT_EQ(folderLookups(), 1u);
    EXPECT_EQ(FileSystem::engineOf("Sessions"), nullptr);
}

TEST_F(SyncCycle, TheMainThreadsHandOutReturnsWhileTheFakeHoldsTheFolderLookUp) {
    login();
    // For 1.5 s the folder's id cannot be known. A hand-out that waited for the answer would
    // return with the id already set and fail the check that follows.
    fake().addFault({{"action", "delay"}, {"ms", 1500}, {"path", "GetAllFolders"}});
    const auto store = FileSystem::getDrillsFileSystem(true);
    // Returned without the look-up's answer: the worker asks, not the main thread.
    EXPECT_FALSE(cloudKnown(store));
    ASSERT_TRUE(waitUntil([&] { return cloudKnown(store); }));
    ASSERT_TRUE(waitIdle(FileSystem::engineOf("Drills")));
    EXPECT_EQ(linesWith(fssp(), "SESSION START " + store->get_baseFolder()).size(), 1u) << fssp();
}

TEST_F(SyncCycle, StopWhileWaitingClosesTheJournalsAfterTheWorkers) {
    login();
    const auto drills = FileSystem::getDrillsFileSystem();
    FileSystem::getSessionsFileSystem();
    ASSERT_TRUE(waitUntil([&] { return cloudKnown(drills); }));
    ASSERT_TRUE(waitIdle(FileSystem::engineOf("Drills")) && waitIdle(FileSystem::engineOf("Sessions")));
    // Fetched before the close, since afterwards there is no engine left to ask.
    const auto journal = FileSystem::engineOf("Drills")->database();
    // The same arguments as the sign-out's callback in the test of the local data reset; the
    // stored folder id checked further down has to go with it.
    FileSystem::closeFileSystems(false, true);
    EXPECT_EQ(FileSystem::engineOf("Drills"), nullptr);
    EXPECT_EQ(FileSystem::engineOf("Sessions"), nullptr);
    EXPECT_NE(utils::CloudDatabase::getInstance("Drills"), journal); // closed: the next one is opened afresh
    const long ended = traceAt("runCloud(): end");
    const long closed = traceAt("close(): cloud database connection closed");
    ASSERT_NE(ended, -1);
    EXPECT_GT(closed, ended);
    EXPECT_NE(traceAt("closeFileSystems(): drills and sessions: shut down done"), -1);
    const auto shown = notices();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Stopping file system actions"), shown.end());
    EXPECT_EQ(shown.back(), "Stopped file system actions");
    // Sign-out dropped the account's folder ids.
    EXPECT_FALSE(store::Store::get_instance()->getString("cloud.Drills.root").has_value());
    // A hand-out after the close makes a fresh engine.
    const auto again = FileSystem::getDrillsFileSystem();
    EXPECT_NE(again, drills);
}

TEST_F(SyncCycle, StopWhileTheFakeHoldsAReplyReturnsAfterTheReply) {
    login();
    fake().addFault({{"action", "delay"}, {"ms", 1000}, {"path", "GetAllFolders"}});
    const auto drills = FileSystem::getDrillsFileSystem();
    ASSERT_TRUE(waitUntil([&] { return folderLookups() == 1; })); // the worker is inside the held request
    // Returns only when the worker has left the held request, so the trace can be read at once
    // without another wait.
    FileSystem::closeFileSystems();
    EXPECT_EQ(FileSystem::engineOf("Drills"), nullptr);
    // With no folder id yet the worker is still in its local loop, so it is that loop's end which
    // is traced, not the cloud loop's.
    const long ended = traceAt("runLocal(): end");
    ASSERT_NE(ended, -1);
    EXPECT_GT(traceAt("close(): cloud database connection closed"), ended);
    EXPECT_EQ(traceAt("runCloud(): start"), -1); // stopped: it never went on to sessions
    EXPECT_EQ(fssp().find("SESSION START"), std::string::npos);
}

TEST_F(SyncCycle, AHandOutDuringACloseWaitsForItAndGetsAFreshStore) {
    login();
    fake().addFault({{"action", "delay"}, {"ms", 1000}, {"path", "GetAllFolders"}});
    const auto old = FileSystem::getDrillsFileSystem();
    ASSERT_TRUE(waitUntil([&] { return folderLookups() == 1; }));
    // The close blocks for as long as the reply is held, so it needs a thread of its own for the
    // hand-out to overlap with it.
    auto closing = std::async(std::launch::async, [] { FileSystem::closeFileSystems(); });
    // Without this wait the hand-out could come before the close has begun and rightly get the old
    // store.
    ASSERT_TRUE(waitUntil([&] { return traceAt("closeFileSystems(): drills: waiting until stopped") != -1; }));
    const auto fresh = FileSystem::getDrillsFileSystem(); // waits for the close
    closing.get();
    // `old` still holds its store, so the new one cannot have been given the same address; unequal
    // pointers really mean two stores.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(FileSystem::engineOf("Drills")->store(), fresh);
    ASSERT_TRUE(waitUntil([&] { return cloudKnown(fresh); }));
    ASSERT_TRUE(waitIdle(FileSystem::engineOf("Drills")));
}

TEST_F(SyncCycle, AnErrorThrownInAPassFreesTheSessionFlag) {
    // A root the local update cannot scan throws inside its pass; the other root's work still runs.
    auto broken = makeEngine("Other", false);
    auto drills = makeEngine("Drills", false);
    broken->run();
    drills->run();
    storeOf(broken).set_needsSync(true);
    ASSERT_TRUE(waitIdle(broken));
    // The flag is shared between the roots. Left set by the throw, it would keep the drills from
    // their pass and the next wait would run out.
    EXPECT_FALSE(utils::FileSystemProbe::syncing.load());
    storeOf(drills).set_needsSync(true);
    ASSERT_TRUE(waitIdle(drills));
    const std::string log = fssp();
    EXPECT_EQ(linesWith(log, "UPDATE LOCAL DATABASE ERROR: Unsupported cloud parent folder").size(), 1u) << log;
    EXPECT_EQ(linesWith(log, "UPDATE LOCAL DATABASE DONE " + storeOf(drills).get_baseFolder()).size(), 1u) << log;
    storeOf(broken).set_needsSync(true); // the broken root's worker went on too
    ASSERT_TRUE(waitIdle(broken));
    // One error from before and one from this pass: the worker caught the first and lived on to
    // meet the second.
    EXPECT_EQ(linesWith(fssp(), "UPDATE LOCAL DATABASE ERROR").size(), 2u);
}

TEST_F(SyncCycle, DeleteRemovesJournalsWithCompanionsAndLocalCachesSkippingMissingOnes) {
    const auto drills = FileSystem::getDrillsFileSystem(); // a guest: the local-only loop
    ASSERT_TRUE(drills->saveXML("Warm-ups/Rondo.drl", drill("Rondo")));
    ASSERT_TRUE(waitIdle(FileSystem::engineOf("Drills")));
    // The deletion is traced with this name, which lets the checks below tell a journal that was
    // removed from one that was skipped.
    const std::string db = utils::CloudDatabase::getDatabaseFileName("Drills");
    ASSERT_TRUE(exists("FileSystem-Drills.db"));
    ASSERT_TRUE(exists("FileSystem-Drills-Local.ser"));
    ASSERT_TRUE(exists("FileSystem-Drills.db-wal")); // the open journal's companions
    // The sessions were never opened in this test, so their files stand for the missing ones. They
    // must neither be traced as deleted nor be created by the call.
    ASSERT_FALSE(exists("FileSystem-Sessions.db"));
    const std::vector<std::string> listings{"FileSystem-Drills-Remote.ser", "FileSystem-Drills-ReadyMade.ser",
                                            "FileSystem-Sessions-Remote.ser"};
    for (const auto& name : listings) put(name, "a cloud listing");
    store::Store::get_instance()->put("cloud.Drills.timestamp", "2026-01-01T00:00:00Z");
    FileSystem::deleteFileSystems();
    for (const char* name : {"FileSystem-Drills.db", "FileSystem-Drills.db-wal", "FileSystem-Drills.db-shm",
                             "FileSystem-Drills-Local.ser", "FileSystem-Sessions.db", "FileSystem-Sessions-Local.ser"})
        EXPECT_FALSE(exists(name)) << name;
    for (const auto& name : listings) EXPECT_TRUE(exists(name)) << name << ": not this call's to delete";
    EXPECT_TRUE(store::Store::get_instance()->getString("cloud.Drills.timestamp").has_value());
    EXPECT_NE(traceAt("deleteFileSystems(): deleting " + db), -1);
    EXPECT_EQ(traceAt("deleteFileSystems(): deleting " + utils::CloudDatabase::getDatabaseFileName("Sessions")), -1);
    // Opens a new journal. Had the old one survived, the row of the drill saved above would still
    // be in it.
    EXPECT_TRUE(utils::CloudDatabase::getInstance("Drills")->getFiles().empty());
}

TEST_F(SyncCycle, AfterAUserSwitchNothingOfThePreviousAccountIsUsed) {
    login("first@example.com");
    const auto before = FileSystem::getDrillsFileSystem();
    ASSERT_TRUE(waitUntil([&] { return cloudKnown(before); }));
    ASSERT_TRUE(waitIdle(FileSystem::engineOf("Drills")));
    const auto firstFolder = before->get_cloudParentFolderId();
    // Planted, as is the listing after it, so that their absence later proves a deletion. Deleting
    // the file systems alone leaves both in place, as the test above shows; a change of account
    // must not.
    store::Store::get_instance()->put("cloud.Drills.timestamp", "2026-01-01T00:00:00Z");
    put("FileSystem-Drills-Remote.ser", "listing of the first account");

    FileSystem::deletePreviousAccount();
    const auto settings = store::Store::get_instance();
    for (const char* key : {"cloud.root", "cloud.Drills.root", "cloud.Drills.owner", "cloud.Drills.timestamp"})
        EXPECT_FALSE(settings->getString(key).has_value()) << key;
    EXPECT_FALSE(exists("FileSystem-Drills-Remote.ser"));
    for (const char* name : {"FileSystem-Drills.db", "FileSystem-Drills-Local.ser"}) EXPECT_FALSE(exists(name)) << name;

    api::API::logout();
    login("second@example.com");
    const auto after = FileSystem::getDrillsFileSystem();
    ASSERT_TRUE(waitUntil([&] { return cloudKnown(after); }));
    // Had any id of the first account been kept, the second would work in the first one's folder.
    EXPECT_NE(after->get_cloudParentFolderId(), firstFolder);
    EXPECT_EQ(folderLookups(), 1u);
}

// "Restart App" while signed in, with the stores running and a sign-out that drops the stores' caches when it
// closes them (as the program's does): the journals and local tree caches go, the cloud listing caches stay.
TEST_F(SyncCycle, TheResetOfLocalDataKeepsTheCloudListingCaches) {
    login();
    const auto drills = FileSystem::getDrillsFileSystem();
    ASSERT_TRUE(waitUntil([&] { return cloudKnown(drills); }));
    ASSERT_TRUE(waitIdle(FileSystem::engineOf("Drills")));
    const std::vector<std::string> listings{"FileSystem-Drills-Remote.ser", "FileSystem-Drills-ReadyMade.ser",
                                            "FileSystem-Sessions-Remote.ser", "FileSystem-Sessions-ReadyMade.ser"};
    for (const auto& name : listings) put(name, "a cloud listing");
    // Declared before the services are replaced, so it is undone after them: the original
    // callbacks come back first, then the settings store writes again. Both happen even if an
    // assertion leaves the test early.
    const auto resumeWriting =
        testsupport::ScopedHook::restoring([] { store::Store::get_instance()->resumeWritingForTests(); });
    auto services = api::API::services();
    // Only this callback is exchanged in the copy; the others stay as they were installed.
    services.closeFileSystems = [] { FileSystem::closeFileSystems(false, true); };
    const auto installed = testsupport::ScopedHook::viaAccessors(&api::API::services, &api::API::setServices, services);

    const auto outcome = popups::help::LocalDataReset::run();
    EXPECT_FALSE(outcome.notRun.has_value());
    EXPECT_TRUE(outcome.left.empty());
    for (const char* name : {"FileSystem-Drills.db", "FileSystem-Drills-Local.ser"}) EXPECT_FALSE(exists(name)) << name;
    for (const auto& name : listings) EXPECT_TRUE(exists(name)) << name;
}

TEST_F(SyncCycle, ARootWhoseJournalOpenedReadOnlyHasNoSessions) {
    // Has to be there before the engine is made, because the journal is opened with the engine.
    put("FileSystem-Drills.db", ""); // not of the current layout
    login();
    auto engine = makeEngine("Drills");
    ASSERT_TRUE(engine->database()->isReadOnly());
    engine->run();
    for (int i = 0; i < 2; ++i) {
        storeOf(engine).set_needsSync(true);
        ASSERT_TRUE(waitIdle(engine));
    }
    EXPECT_EQ(fssp().find("SESSION START"), std::string::npos);
    // The run and both requests together leave a single line: the reason is logged once, not at
    // every pass.
    EXPECT_EQ(linesWith(fssp(), "SESSION SKIPPED").size(), 1u) << fssp();
}

TEST_F(SyncCycle, ALocalChangeDuringASessionGetsAFollowUpWithoutTheSyncingNotice) {
    login();
    // No pause between fetches, so a session asked for right after another goes to the service
    // again.
    FileSystem::timing().fetchThrottle = 0;
    auto engine = makeEngine("Drills");
    engine->run();
    ASSERT_TRUE(waitIdle(engine));
    // Marks where the first session's notices end; only what is shown later is counted.
    const auto before = notices().size();
    // Empties the fake's list. Otherwise the first session's time request would satisfy the wait
    // below before the second session has sent its own.
    fake().control("DELETE", "/requests");
    fake().addFault({{"action", "delay"}, {"ms", 1000}, {"path", "GetServerTime"}});
    storeOf(engine).set_needsSync(true);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("GetServerTime") == 1; })); // the session waits for the reply
    ASSERT_TRUE(storeOf(engine).saveXML("Rondo.drl", drill("Rondo")));
    ASSERT_TRUE(waitIdle(engine));
    const auto shown = notices();
    const std::vector<std::string> after(shown.begin() + long(before), shown.end());
    EXPECT_EQ(std::count(after.begin(), after.end(), "Cloud: Syncing"), 1) << ::testing::PrintToString(after);
    EXPECT_EQ(std::count(after.begin(), after.end(), "Cloud: Finished sync with success"), 1);
    EXPECT_EQ(after.back(), "Cloud: Finished sync with success");
    // The first run, the held session and the follow-up for the save. Two of them come after the
    // mark, yet the notice of syncing may appear only once.
    EXPECT_EQ(linesWith(fssp(), "SESSION START").size(), 3u) << fssp();
    EXPECT_EQ(requestsTo("POST /api/drills"), 1u); // the follow-up sent the change
}

TEST_F(SyncCycle, StopInsideASessionWhileTheFakeHoldsAReply) {
    login();
    FileSystem::timing().fetchThrottle = 0;
    const auto drills = FileSystem::getDrillsFileSystem();
    ASSERT_TRUE(waitUntil([&] { return cloudKnown(drills); }));
    ASSERT_TRUE(waitIdle(FileSystem::engineOf("Drills")));
    fake().control("DELETE", "/requests");
    fake().addFault({{"action", "delay"}, {"ms", 1000}, {"path", "GetServerTime"}});
    drills->set_needsSync(true);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("GetServerTime") == 1; }));
    FileSystem::closeFileSystems();
    const long ended = traceAt("runCloud(): end");
    ASSERT_NE(ended, -1);
    EXPECT_GT(traceAt("close(): cloud database connection closed"), ended);
    // The session was dropped where it stood: nothing decided, nothing sent after the held reply.
    EXPECT_EQ(linesWith(fssp(), "CV2: DETERMINE ACTIONS").size(), 1u) << fssp();
    EXPECT_EQ(requestsTo("GetAllAfterTime"), 0u);
}

TEST_F(SyncCycle, AnErrorThrownInACloudSessionEndsItAsFailureAndTheWorkerGoesOn) {
    login();
    FileSystem::timing().fetchThrottle = 0;
    // No retry of its own while the settings file is blocked: the checks below see exactly one failed session.
    FileSystem::timing().retryFirst = 30;
    auto engine = makeEngine("Drills");
    engine->run();
    ASSERT_TRUE(waitIdle(engine));
    // The settings file cannot be written: storing the session's server time throws.
    const auto settings = store::Store::get_instance();
    std::filesystem::remove(library() + "/store.json");
    // A folder with something in it stands in the file's place, so the file can be neither opened
    // for writing nor replaced. The next check makes sure that storing really throws before the
    // engine is asked to do it.
    std::filesystem::create_directories(library() + "/store.json/blocked");
    EXPECT_ANY_THROW(settings->remove("cloud.Drills.timestamp"));
    storeOf(engine).set_needsSync(true);
    // The failure is counted a moment before the session's last line is written.
    ASSERT_TRUE(waitUntil([&] {
        // The first session has already written an end line, so back() has something to read;
        // until the failed session writes its own, that is the earlier success.
        const auto ends = linesWith(fssp(), "SESSION END");
        return engine->failedSessionsInARow() == 1 && ends.back().find(": FAIL") != std::string::npos;
    })) << fssp();
    EXPECT_EQ(linesWith(fssp(), "SESSION ERROR: ").size(), 1u) << fssp();
    std::filesystem::remove_all(library() + "/store.json");
    storeOf(engine).set_needsSync(true);
    // Would not come true while a retry is still armed, so it also shows that the failure has been
    // cleared.
    ASSERT_TRUE(waitIdle(engine)); // a clean session clears the armed retry
    EXPECT_FALSE(utils::FileSystemProbe::syncing.load());
    EXPECT_NE(linesWith(fssp(), "SESSION END").back().find(": SUCCESS"), std::string::npos);
    EXPECT_TRUE(settings->getString("cloud.Drills.timestamp").has_value());
}

struct LateStart {
    const char* name;
    bool signedInFirst;
    // Null when the service is to answer normally; the loop adds a fault only for the other cases.
    nlohmann::json fault; // on the first folder look-up
};

TEST_F(SyncCycle, AGuestWhoSignsInAndAnOfflineFirstStartSynchroniseWithinTheRun) {
    const LateStart cases[] = {
        {"a guest who signs in later", false, nullptr},
        {"a first start while the service is unreachable", true,
         {{"action", "dropBeforeStatus"}, {"path", "GetAllFolders"}}},
        {"a first start the service refused", true,
         {{"action", "reply"}, {"status", 500}, {"body", "{}"}, {"path", "GetAllFolders"}}},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A name of its own for each case, so that no save meets a file left by the case before.
        const std::string name = "Rondo-" + std::to_string(++number) + ".drl";
        utils::RemoteFileSystem::removeIdsCacheFromStore("Drills"); // each case looks its folder up afresh
        if (c.signedInFirst) login();
        if (!c.fault.is_null()) fake().addFault(c.fault);
        auto engine = makeEngine("Drills", false);
        engine->run();
        // Saved while the cloud folder is still unknown, so the drill can only be recorded locally
        // and has to wait for the first session.
        ASSERT_TRUE(storeOf(engine).saveXML(name, drill(name)));
        ASSERT_TRUE(waitIdle(engine));
        if (!c.signedInFirst) {
            EXPECT_NE(fssp().find("UPDATE LOCAL DATABASE DONE"), std::string::npos);
            login();
        }
        ASSERT_TRUE(waitUntil([&] { return storeOf(engine).get_cloudParentFolderId() != -1; }));
        ASSERT_TRUE(waitIdle(engine));
        EXPECT_EQ(linesWith(fssp(), "SESSION START " + storeOf(engine).get_baseFolder()).size(), 1u) << fssp();
        EXPECT_EQ(requestsTo("POST /api/drills"), 1u) << fssp(); // what was saved meanwhile went up in that session
        // The worker must have left its loop before the account is signed out and the next case
        // starts; the flag only asks it to stop, hence the wait.
        engine->set_stopRequested(true);
        ASSERT_TRUE(waitUntil([&] { return probe(engine).loop.stopped(); }));
        api::API::logout();
        fake().control("DELETE", "/faults");
        // The next case again expects exactly one session start, so it needs an empty log.
        remove(FileSystem::LOG_NAME);
    }
}

} // namespace
} // namespace sync_test
