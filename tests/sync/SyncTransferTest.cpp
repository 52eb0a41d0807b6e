#include "SyncTransferFixture.h"
#include "support/FileSystemProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>

using utils::FileSystem;
using utils::FileSystemCloudAction;
using utils::transfer::makeEntry;

namespace sync_test {
namespace {

using Strings = std::vector<std::string>;

// A session's rename writes its new name into the document and changes nothing else: the digest a pending download
// compares does not see it. Any other byte, in a drill or in a session, is an edit.
TEST(SyncTextDigest, ASessionsNameIsNoPartOfItsTextAnyOtherByteIs) {
    const std::string session = R"(<session version="4" name="Monday" layout="0"><notes/></session>)";
    const std::pair<std::string, bool> cases[] = {
        {R"(<session version="4" name="Tuesday" layout="0"><notes/></session>)", true},
        {R"(<?xml version="1.0"?><session version="4" name="Friday" layout="0"><notes/></session>)", false},
        {R"(<session version="4" name="Monday" layout="1"><notes/></session>)", false},
        {R"(<session version="4" name="Monday" layout="0"><notes name="x"/></session>)", false},
    };
    for (const auto& [other, same] : cases)
        EXPECT_EQ(FileSystem::textDigest(other) == FileSystem::textDigest(session), same) << other;
    EXPECT_EQ(FileSystem::textDigest(R"(<?xml version="1.0"?><session name="A"/>)"),
              FileSystem::textDigest(R"(<?xml version="1.0"?><session name="B"/>)"));
    EXPECT_NE(FileSystem::textDigest(R"(<dril name="A"/>)"), FileSystem::textDigest(R"(<dril name="B"/>)"));
}

TEST_F(SyncTransfer, UploadsCreateNewItemsAndReplaceChangedOnes) {
    ASSERT_TRUE(store().createFolderItem("A"));
    for (const char* path : {"A/x.drl", "A/y.drl", "t1.drl", "t2.drl"}) ASSERT_TRUE(store().saveXML(path, drill(path)));
    probe(engine).queue(
        {.uploads = {entry("A", true), entry("A/x.drl"), entry("A/y.drl"), entry("t1.drl"), entry("t2.drl")}});
    onWorker([&] {
        for (int i = 0; i < 5; ++i) engine->uploadQueue(i);
        engine->uploadQueueEnd();
    });

    const auto A = cloudId("A", true), x = cloudId("A/x.drl"), y = cloudId("A/y.drl");
    const auto t1 = cloudId("t1.drl"), t2 = cloudId("t2.drl"), root = rootId();
    for (const auto id : {A, x, y, t1, t2}) EXPECT_NE(id, -1);
    EXPECT_EQ(writes(), (Strings{"POST /api/fs", "POST /api/drills?folderId=" + std::to_string(A),
                                 "POST /api/drills?folderId=" + std::to_string(A),
                                 "POST /api/drills?folderId=" + std::to_string(root),
                                 "POST /api/drills?folderId=" + std::to_string(root)}));
    for (const char* path : {"A/x.drl", "A/y.drl", "t1.drl", "t2.drl"}) {
        EXPECT_EQ(action(path), FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED) << path;
    }
    // A folder's chain is raised when the uploads leave it; every root-level item counts as a new parent.
    EXPECT_EQ(events(), (Strings{up("A", A), up("A/x.drl", x), up("", root), up("A/y.drl", y), up("t1.drl", t1),
                                 up("A", A), up("", root), up("t2.drl", t2), up("", root), up("", root)}));
    EXPECT_EQ(logged("UPLOAD"), (Strings{"UPLOAD A: SUCCESS", "UPLOAD A/x.drl: SUCCESS", "UPLOAD A/y.drl: SUCCESS",
                                         "UPLOAD t1.drl: SUCCESS", "UPLOAD t2.drl: SUCCESS"}));
    EXPECT_NE(fssp().find("UPLOAD A/x.drl: SUCCESS, cloud timestamp: -1, cloud id: " + std::to_string(x) + "\n"),
              std::string::npos);
    EXPECT_THAT(notices(), testing::Contains("Cloud: Finished uploading"));

    // A changed drill replaces its cloud copy under the same id.
    ASSERT_TRUE(store().saveXML("A/x.drl", drill("changed")));
    probe(engine).queue({.uploads = {entry("A/x.drl", false, x)}});
    onWorker([&] { engine->uploadQueue(0); });
    EXPECT_EQ(writes(), Strings{"PUT /api/drills/" + std::to_string(x)});
    EXPECT_EQ(cloudId("A/x.drl"), x);
    EXPECT_EQ(action("A/x.drl"), FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED);
    EXPECT_TRUE(sessionEndsWell());
}

// Uploads that did not happen: a store that refused and a missing cloud parent are failures; items that went away
// since the scan are skipped quietly.
TEST_F(SyncTransfer, UploadsThatDoNotHappen) {
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> setUp;
        bool failed;   // the session ends as a failure; a quiet skip does not
        Strings writes;
        Strings lines;
    };
    const Case cases[] = {
        {"refused by the service", "refused.drl",
         [&] {
             ASSERT_TRUE(store().saveXML("refused.drl", drill("r")));
             fake().addFault({{"action", "reply"}, {"path", "^/api/drills"}, {"status", 500}, {"body", "{}"}});
         },
         true, {"POST /api/drills?folderId=" + std::to_string(rootId())}, {"UPLOAD refused.drl: FAIL"}},
        {"no cloud parent", "Local/only.drl", [&] { ASSERT_TRUE(store().saveXML("Local/only.drl", drill("o"))); },
         true, {}, {}},
        {"vanished since the scan", "vanished.drl", [] {}, false, {}, {}},
        {"deleted in the journal", "deleted.drl",
         [&] {
             ASSERT_TRUE(store().saveXML("deleted.drl", drill("d")));
             journal().addCloudAction2("deleted.drl", false, FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED,
                                       std::nullopt);
         },
         false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        writes();
        const auto before = logged("UPLOAD").size();
        probe(engine).transfer.sessionReset();
        probe(engine).queue({.uploads = {entry(c.path)}});
        onWorker([&] { engine->uploadQueue(0); });
        EXPECT_EQ(writes(), c.writes);
        const auto lines = logged("UPLOAD");
        EXPECT_EQ(Strings(lines.begin() + std::ptrdiff_t(before), lines.end()), c.lines);
        EXPECT_EQ(events(), Strings{});
        EXPECT_NE(action(c.path), FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED);
        EXPECT_EQ(sessionEndsWell(), !c.failed);
    }
}

// A session whose upload the service refused ends as a failure; its retry uploads the drill.
TEST_F(SyncTransfer, RefusedUploadFailsTheSessionAndIsRetried) {
    ASSERT_TRUE(store().saveXML("retry.drl", drill("retry")));
    fake().addFault({{"action", "reply"}, {"path", "folderId="}, {"status", 500}, {"body", "{}"}});
    writes();
    engine->run();
    ASSERT_TRUE(waitIdle(engine));
    const auto post = "POST /api/drills?folderId=" + std::to_string(rootId());
    EXPECT_EQ(writes(), (Strings{post, post}));
    EXPECT_EQ(action("retry.drl"), FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED);
    const auto shown = notices();
    const auto failure = std::find(shown.begin(), shown.end(), "Cloud: Finished sync with failure");
    EXPECT_NE(std::find(failure, shown.end(), "Cloud: Finished sync with success"), shown.end());
}

TEST_F(SyncTransfer, DownloadsFoldersAndDocumentsWithTheCloudTimes) {
    const auto root = rootId();
    const auto C = deviceB({{"op", "createFolder"}, {"name", "C"}, {"parentId", root}}).get<std::int64_t>();
    const auto d = createDocument(C, "d.drl", drill("d"));
    const auto e = createDocument(root, "e.drl", drill("e"));
    probe(engine).queue({.downloads = {makeEntry(1700000000, -1, true, "C", C),
                                       makeEntry(1700000100, -1, false, "C/d.drl", d),
                                       makeEntry(1700000200, -1, false, "e.drl", e),
                                       makeEntry(1700000300, -1, false, "notes.txt", 7)}});
    onWorker([&] {
        for (int i = 0; i < 4; ++i) engine->downloadQueue(i);
        engine->downloadQueueEnd();
    });

    EXPECT_TRUE(std::filesystem::is_directory(library() + "/Drills/C"));
    EXPECT_EQ(read("Drills/C/d.drl"), drill("d"));
    EXPECT_EQ(read("Drills/e.drl"), drill("e"));
    EXPECT_EQ(store().getTimestamp("C/d.drl"), 1700000100);
    EXPECT_EQ(store().getTimestamp("e.drl"), 1700000200);
    EXPECT_FALSE(exists("Drills/notes.txt"));
    const auto downloaded = FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED;
    EXPECT_EQ(action("C"), downloaded);
    EXPECT_EQ(cloudId("C", true), C);
    EXPECT_EQ(action("C/d.drl"), downloaded);
    EXPECT_EQ(cloudId("C/d.drl"), d);
    EXPECT_EQ(cloudId("e.drl"), e);
    // Parent paths compare as texts: the root ("") differs from none, and C's chain is raised when e.drl leaves it.
    EXPECT_EQ(events(), (Strings{down("C"), down("C/d.drl"), down(""), down("e.drl"), down("C"), down(""), down("")}));
    EXPECT_EQ(logged("DOWNLOAD"), (Strings{"DOWNLOAD C: SUCCESS", "DOWNLOAD C/d.drl: SUCCESS", "DOWNLOAD e.drl: SUCCESS"}));
    EXPECT_THAT(notices(), testing::Contains("Cloud: Finished downloading"));
    EXPECT_TRUE(sessionEndsWell());
}

// Downloads that write nothing count as errors, so the session keeps its stored server time and decides them again.
TEST_F(SyncTransfer, DownloadsThatWriteNothingKeepTheLocalFile) {
    struct Case {
        const char* name;
        std::string path;
        bool localFile;
        bool expectTime;  // the entry expects the local file's time as the scan saw it
        bool inCloud;
    };
    const Case cases[] = {
        {"edited locally since the scan", "edited.drl", true, true, true},
        {"new from the cloud while a local file appeared", "appeared.drl", true, false, true},
        {"missing in the cloud", "missing.drl", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t expected = -1;
        if (c.localFile) {
            ASSERT_TRUE(store().saveXML(c.path, drill("mine"), -1, -1, 1600000000));
            if (c.expectTime) expected = 1500000000; // what the scan saw before the edit
        }
        const auto id = c.inCloud ? createDocument(rootId(), c.path, drill("theirs")) : 424242;
        probe(engine).transfer.sessionReset();
        probe(engine).queue({.downloads = {makeEntry(1700000000, expected, false, c.path, id)}});
        onWorker([&] { engine->downloadQueue(0); });
        EXPECT_EQ(read("Drills/" + c.path), c.localFile ? std::optional(drill("mine")) : std::nullopt);
        if (c.localFile) {
            EXPECT_EQ(store().getTimestamp(c.path), 1600000000);
        }
        const auto lines = logged("DOWNLOAD");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "DOWNLOAD " + c.path + ": FAIL");
        EXPECT_NE(action(c.path), FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED);
        EXPECT_EQ(events(), Strings{});
        EXPECT_FALSE(sessionEndsWell());
    }
}

// A phase's downloads fetch the next document while the one before is written; a turn that does not take its fetched
// text (here the item is in a move by then) drops it, and the downloads after it go on as before.
TEST_F(SyncTransfer, DownloadsOfAPhaseFetchTheNextDocumentWhileOneIsWritten) {
    const auto root = rootId();
    std::vector<std::int64_t> ids;
    for (const char* name : {"a.drl", "b.drl", "c.drl", "d.drl"}) ids.push_back(createDocument(root, name, drill(name)));
    FileSystem::EntryList downloads;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string name = std::string(1, char('a' + i)) + ".drl";
        downloads.push_back(makeEntry(1700000000 + std::int64_t(i), -1, false, name, ids[i]));
    }
    probe(engine).queue({.downloads = downloads});
    fake().control("DELETE", "/requests");
    onWorker([&] {
        engine->queuePhase();
        auto move = std::make_shared<utils::CloudMoveAction>();
        move->filePath = "b.drl";
        probe(engine).moves.setMoveActions({move});
        while (!engine->actionQueueRun()) {
        }
    });

    for (const char* name : {"a.drl", "c.drl", "d.drl"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read(std::string("Drills/") + name), drill(name));
        EXPECT_EQ(action(name), FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED);
    }
    EXPECT_FALSE(exists("Drills/b.drl"));
    // Each text fetched ahead went into its document through the temporary file made for it, or away with it.
    Strings names;
    for (const auto& e : std::filesystem::directory_iterator(library() + "/Drills")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"a.drl", "c.drl", "d.drl"}));
    EXPECT_EQ(action("b.drl"), std::nullopt);
    EXPECT_EQ(probe(engine).moves.downloadLocalMoves(), 1);
    EXPECT_EQ(engine->failedSessionsInARow(), 0); // the phase's own end: a session that ended well
    EXPECT_EQ(logged("DOWNLOAD"), (Strings{"DOWNLOAD a.drl: SUCCESS", "DOWNLOAD c.drl: SUCCESS", "DOWNLOAD d.drl: SUCCESS"}));
    // One request for each document, in queue order: the dropped text was fetched once and not again.
    Strings fetched;
    for (const auto& r : fake().requests()) {
        if (r["target"].get<std::string>().find("/getXml") != std::string::npos) fetched.push_back(r["target"]);
    }
    Strings expected;
    for (const auto id : ids) expected.push_back("/api/drills/" + std::to_string(id) + "/getXml");
    EXPECT_EQ(fetched, expected);
    EXPECT_EQ(writes(), Strings{});
}

TEST_F(SyncTransfer, DownloadOfAPendingMoveIsHeldBack) {
    const auto id = createDocument(rootId(), "old.drl", drill("old"));
    ASSERT_TRUE(store().saveXML("old.drl", drill("old"), id));
    journal().addCloudAction2("old.drl", false, FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
                              std::nullopt, 1, id);
    ASSERT_TRUE(store().renameItem("old.drl", "new.drl")); // a local rename the cloud has not seen yet
    probe(engine).queue({.downloads = {makeEntry(1700000000, -1, false, "old.drl", id)}});
    onWorker([&] { engine->downloadQueue(0); });
    EXPECT_EQ(probe(engine).moves.downloadLocalMoves(), 1);
    EXPECT_FALSE(exists("Drills/old.drl"));
    EXPECT_EQ(writes(), Strings{});
}

TEST_F(SyncTransfer, FolderThatCannotBeCreatedEndsTheSession) {
    put("Drills/Blocked", "a file where the folder should go");
    probe(engine).queue({.downloads = {makeEntry(1700000000, -1, true, "Blocked", 5)}});
    onWorker([&] { engine->downloadQueue(0); });
    EXPECT_EQ(logged("DOWNLOAD"), Strings{"DOWNLOAD Blocked: FAIL"});
    EXPECT_EQ(engine->failedSessionsInARow(), 1);
    EXPECT_EQ(events(), Strings{});
}

TEST_F(SyncTransfer, CloudRemovalsRaiseEachFolderOnce) {
    const auto root = rootId();
    const auto A = deviceB({{"op", "createFolder"}, {"name", "A"}, {"parentId", root}}).get<std::int64_t>();
    const auto p = createDocument(A, "p.drl", drill("p")), q = createDocument(A, "q.drl", drill("q"));
    const auto r = createDocument(root, "r.drl", drill("r"));
    const std::pair<const char*, std::int64_t> deleted[] = {{"A/p.drl", p}, {"A/q.drl", q}, {"r.drl", r}};
    for (const auto& [path, id] : deleted) {
        journal().addCloudAction2(path, false, FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED, std::nullopt, -1, id);
    }
    probe(engine).queue({.cloudRemovals = {entry("A/p.drl", false, p), entry("A/q.drl", false, q),
                                           entry("r.drl", false, r), entry("unknown.drl", false, 424242)}});
    events();
    onWorker([&] {
        for (int i = 0; i < 4; ++i) engine->removeCloudQueue(i);
        engine->removeCloudQueueEnd();
    });

    EXPECT_EQ(writes(), (Strings{"DELETE /api/drills/" + std::to_string(p), "DELETE /api/drills/" + std::to_string(q),
                                 "DELETE /api/drills/" + std::to_string(r)}));
    for (const auto& [path, id] : deleted) EXPECT_EQ(action(path), std::nullopt) << path;
    EXPECT_EQ(logged("REMOVE"), (Strings{"REMOVE A/p.drl: SUCCESS", "REMOVE A/q.drl: SUCCESS", "REMOVE r.drl: SUCCESS"}));
    EXPECT_EQ(events(), (Strings{up("A", A), up("", root), up("", root)}));
    EXPECT_EQ(engine->failedSessionsInARow(), 0);
    EXPECT_THAT(notices(), testing::Contains("Cloud: Finished removing"));
}

TEST_F(SyncTransfer, FailedCloudRemovalEndsTheSession) {
    const auto id = createDocument(rootId(), "kept.drl", drill("k"));
    journal().addCloudAction2("kept.drl", false, FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED, std::nullopt, -1, id);
    fake().addFault({{"action", "reply"}, {"path", "^/api/drills/"}, {"status", 404}, {"body", "{}"}});
    probe(engine).queue({.cloudRemovals = {entry("kept.drl", false, id)}});
    onWorker([&] { engine->removeCloudQueue(0); });
    EXPECT_EQ(logged("REMOVE"), Strings{"REMOVE kept.drl: FAIL"});
    EXPECT_EQ(engine->failedSessionsInARow(), 1);
    EXPECT_EQ(action("kept.drl"), FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED);
}

TEST_F(SyncTransfer, ParentWalksRaiseEveryFolderUpToTheRoot) {
    const auto root = rootId();
    onWorker([&] {
        engine->dispatchParentsUpdate("a/b/c.drl");
        engine->dispatchParentsUpdate("");
        engine->dispatchParentsUpdate(std::nullopt);
    });
    EXPECT_EQ(events(), (Strings{up("a/b/c.drl", -1), up("a/b", -1), up("a", -1), up("", -1), up("", -1)}));
    onWorker([&] {
        engine->dispatchParentsDownload("a/b");
        engine->dispatchParentsDownload(std::nullopt);
    });
    EXPECT_EQ(events(), (Strings{down("a/b"), down("a"), down("")}));

    auto folder = utils::FileSystemItemData::create(utils::FileSystemItemDataType::CLOUD, "a", "a", true);
    folder->cloudId = 5;
    engine->addCloudItem(folder);
    auto item = utils::FileSystemItemData::create(utils::FileSystemItemDataType::CLOUD, "b.drl", "a/b.drl");
    item->cloudId = 9;
    // A folder the cloud does not know ends the walk.
    auto stray = utils::FileSystemItemData::create(utils::FileSystemItemDataType::CLOUD, "q.drl", "zz/q.drl");
    stray->cloudId = 11;
    onWorker([&] {
        engine->dispatchParentsUpload(item);
        engine->dispatchParentsUpload(nullptr);
        engine->dispatchParentsUpload(stray);
    });
    EXPECT_EQ(events(), (Strings{up("a/b.drl", 9), up("a", 5), up("", root), up("zz/q.drl", 11)}));
}

// A drill the user saves while the download of a new cloud drill of that name is under way stays as saved.
TEST_F(SyncTransfer, LocalSaveDuringTheDownloadOfANewCloudDrillIsKept) {
    const auto id = createDocument(rootId(), "same.drl", drill("theirs"));
    probe(engine).queue({.downloads = {makeEntry(1700000000, -1, false, "same.drl", id)}});
    auto step = whileHeld("getXml", [&] { engine->downloadQueue(0); });
    ASSERT_TRUE(store().saveXML("same.drl", drill("mine")));
    release();
    step.get();
    EXPECT_EQ(read("Drills/same.drl"), drill("mine"));
    EXPECT_EQ(logged("DOWNLOAD"), Strings{"DOWNLOAD same.drl: FAIL"});
    EXPECT_EQ(action("same.drl"), FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED);
    EXPECT_FALSE(sessionEndsWell());
}

// The cloud copy made for a drill deleted while its upload's reply was on the way is removed by the next session.
TEST_F(SyncTransfer, DrillDeletedDuringItsUploadLeavesNoCloudCopy) {
    ASSERT_TRUE(store().saveXML("brief.drl", drill("brief")));
    probe(engine).queue({.uploads = {entry("brief.drl")}});
    auto step = whileHeld("folderId=", [&] { engine->uploadQueue(0); });
    ASSERT_TRUE(store().deleteItem("brief.drl"));
    release();
    step.get();
    const auto id = probe(engine).queues.uploads()[0]->cloudId;
    ASSERT_NE(id, -1);
    EXPECT_EQ(action("brief.drl"), FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED);
    EXPECT_EQ(cloudId("brief.drl"), id);
    EXPECT_EQ(events(), Strings{}); // the journal did not record the upload: no event
    EXPECT_TRUE(sessionEndsWell());

    writes();
    engine->run();
    store().set_needsSync(true);
    ASSERT_TRUE(waitIdle(engine));
    EXPECT_EQ(writes(), Strings{"DELETE /api/drills/" + std::to_string(id)});
    EXPECT_EQ(action("brief.drl"), std::nullopt);
    EXPECT_FALSE(exists("Drills/brief.drl"));
}

// A new drill moved here with its folder while its upload's reply was on the way, before the store could journal the
// upload: the cloud copy is the moved drill's, and the next session moves it with the folder instead of removing it
// and sending a second copy (which a refused folder move, undone here, once left beside the first). A drill moved on
// its own then is new at its new place: the copy made for the old one goes, one stays.
struct MoveDuringUpload {
    const char* name;
    bool (*move)(utils::StandardFileSystem&);
    const char* movedTo;
    bool keepsId;
};
const MoveDuringUpload kMovesDuringUpload[] = {
    {"ItsFolderMoved", [](utils::StandardFileSystem& s) { return s.moveItem("F1", "F3"); }, "F3/F1/c.drl", true},
    {"ItsFolderRenamed", [](utils::StandardFileSystem& s) { return s.renameItem("F1", "G1"); }, "G1/c.drl", true},
    {"ItselfMoved", [](utils::StandardFileSystem& s) { return s.moveItem("F1/c.drl", "F3"); }, "F3/c.drl", false},
};
class MovedDuringItsUpload : public SyncTransfer, public testing::WithParamInterface<MoveDuringUpload> {};

TEST_P(MovedDuringItsUpload, TheCloudCopyFollowsTheMove) {
    const auto& move = GetParam();
    ASSERT_TRUE(store().createFolderItem("F1"));
    ASSERT_TRUE(store().createFolderItem("F3"));
    probe(engine).queue({.uploads = {entry("F1", true), entry("F3", true)}});
    onWorker([&] {
        engine->uploadQueue(0);
        engine->uploadQueue(1);
    });
    ASSERT_NE(cloudId("F1", true), -1);

    ASSERT_TRUE(store().saveXML("F1/c.drl", drill("c")));
    probe(engine).queue({.uploads = {entry("F1/c.drl")}});
    auto step = whileHeld("folderId=", [&] { engine->uploadQueue(0); });
    ASSERT_TRUE(move.move(store()));
    release();
    step.get();
    const auto id = probe(engine).queues.uploads()[0]->cloudId;
    ASSERT_NE(id, -1);
    if (move.keepsId) EXPECT_EQ(action("F1/c.drl"), std::nullopt);

    engine->run();
    store().set_needsSync(true);
    ASSERT_TRUE(waitIdle(engine));
    Strings drills;
    for (const auto& item : deviceB({{"op", "tree"}}))
        if (item["Kind"] != "folder") drills.push_back(item["Path"].get<std::string>());
    EXPECT_EQ(drills, Strings{std::string("/Drills/") + move.movedTo});
    if (move.keepsId) EXPECT_EQ(cloudId(move.movedTo), id);
    EXPECT_EQ(engine->failedSessionsInARow(), 0);
}

INSTANTIATE_TEST_SUITE_P(SyncTransfer, MovedDuringItsUpload, testing::ValuesIn(kMovesDuringUpload),
                         [](const auto& info) { return std::string(info.param.name); });

// A drill renamed here after the store journalled its upload, before the engine's completion ran: the row took the
// cloud id along to the new name, so the cloud copy is that drill's and no removal of it is journalled; nor is the id
// given to a new drill saved at the old name meanwhile. The next sessions rename the cloud copy and settle.
class RenamedJustAfterItsUpload : public SyncTransfer, public testing::WithParamInterface<bool> {};

TEST_P(RenamedJustAfterItsUpload, TheCloudCopyGoesWithTheRename) {
    const bool savedAgain = GetParam();
    ASSERT_TRUE(store().saveXML("brief.drl", drill("first")));
    const auto upload = entry("brief.drl");
    onWorker([&] {
        store().uploadToCloudBlocked(
            "brief.drl", false, rootId(), -1,
            [&](const std::string& path, bool folder) { return engine->uploadCheck(upload, path, folder); },
            [&](bool success, std::int64_t id) {
                EXPECT_TRUE(store().renameItem("brief.drl", "short.drl"));
                if (savedAgain) EXPECT_TRUE(store().saveXML("brief.drl", drill("second")));
                engine->uploadDone(upload, success, id);
            });
    });
    const auto id = upload->cloudId;
    ASSERT_NE(id, -1);
    ASSERT_EQ(cloudId("short.drl"), id);
    ASSERT_EQ(cloudId("brief.drl"), -1);
    ASSERT_NE(action("brief.drl"), FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED);

    engine->run();
    store().set_needsSync(true);
    ASSERT_TRUE(waitIdle(engine));
    Strings cloud;
    for (const auto& item : deviceB({{"op", "tree"}})) {
        if (item["Kind"] != "folder") cloud.push_back(item["Path"].get<std::string>());
    }
    std::sort(cloud.begin(), cloud.end());
    EXPECT_EQ(cloud, savedAgain ? (Strings{"/Drills/brief.drl", "/Drills/short.drl"}) : Strings{"/Drills/short.drl"});
    EXPECT_EQ(cloudId("short.drl"), id);
    EXPECT_EQ(engine->failedSessionsInARow(), 0);
}

INSTANTIATE_TEST_SUITE_P(SyncTransfer, RenamedJustAfterItsUpload, testing::Bool(),
                         [](const auto& info) { return info.param ? "ThenSavedAgainAtTheOldName" : "Only"; });

} // namespace
} // namespace sync_test
