/*
 * Runs the cloud file system against a fake service: finding the root folder, listing, uploading,
 * downloading, renaming, moving and removing. A test signs in, prepares the cloud through control
 * calls, runs a blocking method on a worker thread, then compares the callback's answer, the
 * requests sent, the journal rows and the files on disk. Faults put into the service replace
 * chosen replies, which is how refusals are told from failures. The root folder has to be found
 * before most operations, because its id is the parent that they work under.
 */
#include "api/API.h"
#include "store/Store.h"
#include "documents/FileSystemNativeExtensions.h"
#include "cloudclient/RemoteFileSystem.h"

#include "FakeJournal.h"
#include "support/ApiFixture.h"
#include "support/TempHome.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

using api::API;
using platform::Json;
using store_test::FakeJournal;
using utils::FileSystemItemData;
using utils::FileSystemItemDataType;
using utils::RemoteFileSystem;
using utils::StoreJournal;

namespace {

constexpr const char* kCoach = "coach@example.com";
constexpr const char* kPassword = "Corner-fl4g";

// Joins the fake service, a home folder of its own and one in-memory journal, and offers helpers
// to sign in, to act on the cloud directly and to read back what was sent.
class RemoteFileSystemThreads : public testsupport::ApiFixture {
protected:
    // Keeps the installed hooks alive until TearDown; one that went out of scope in SetUp would
    // not last for the test.
    std::vector<testsupport::ScopedHook> hooks;

    void SetUp() override {
        ApiFixture::SetUp();
        journal = std::make_shared<FakeJournal>(home.library() + "/Drills");
        // The provider ignores both of its arguments, so whatever asks for a journal gets this one
        // and the tests can read rows from it directly, for Sessions as well as Drills.
        hooks.push_back(testsupport::ScopedHook::viaSetter(&StoreJournal::setProvider,
                                                           [this](const std::string&, const std::string&) {
                                                               return journal;
                                                           }));
        // Ids left in the store by an earlier test would be taken over if the user id matched, and
        // the lookup request that tests expect would not be sent.
        for (const char* root : {"Drills", "Sessions"}) RemoteFileSystem::removeIdsCacheFromStore(root);
        base = home.library() + "/Drills";
        std::filesystem::create_directories(base);
    }
    void TearDown() override {
        // Whatever a test did, refused and failed requests included, the count of running requests
        // has to be back at zero.
        EXPECT_EQ(RemoteFileSystem::activeRequestsCount.load(), 0);
        // The provider captured this fixture, so it is removed while the fixture still exists and
        // before the base class tears down.
        hooks.clear();
        ApiFixture::TearDown();
    }

    // Runs f on a thread of its own and waits for it, so locals captured by reference outlive the
    // call and may be read right afterwards. An exception in f is thrown again here.
    template <typename F> auto onWorker(F f) { return std::async(std::launch::async, f).get(); }
    // The sign-in answers through the main loop, which has to be pumped until the callback ran. A
    // failed ASSERT in here leaves this helper, not the test that called it.
    void login(const std::string& user, const std::string& password) {
        bool done = false;
        API::login(user, password, [&](bool ok, const auto&) {
            EXPECT_TRUE(ok);
            done = true;
        });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        // As the sign-in dialog does: the account record gives the user id.
        settings->put("profile.cache.userAccount", onWorker([] { return API::account.userInfo.getBlocked(); })->result);
        ASSERT_NE(API::get_userId(), API::USERID_NOTLOGGEDIN);
        // Empties the request log, so that a test sees what it sent itself and not the sign-in.
        fake().control("DELETE", "/requests");
    }
    // All file systems of a test share the fixture's mutex, as two objects for the same root must
    // not work on it at once. Nothing is asked of the service yet.
    std::unique_ptr<RemoteFileSystem> make(const std::string& root = "Drills", const std::string& extension = ".drl") {
        return std::make_unique<RemoteFileSystem>(home.library() + "/" + root, root, extension, false, mutex);
    }
    // Signs in and finds the root folder.
    std::unique_ptr<RemoteFileSystem> ready(const std::string& root = "Drills", const std::string& extension = ".drl") {
        auto rfs = make(root, extension);
        EXPECT_TRUE(onWorker([&] { return rfs->initializeCloudBlocked([](bool ok) { EXPECT_TRUE(ok); }); }));
        fake().control("DELETE", "/requests");
        return rfs;
    }
    // Changes the cloud behind the client's back, like a second device of the same account:
    // neither the journal nor the listing cache learns of it. The spec is taken by value because
    // the user name is added to it.
    Json cloud(Json spec) {
        spec["userName"] = kCoach;
        return fake().control("POST", "/cloud", spec);
    }
    // Looks through all folders of the account and takes the first with that name, so names have
    // to be unique in a test that uses it. It gives -1 when there is none.
    std::int64_t folderId(const std::string& name) {
        for (const auto& f : cloud({{"op", "folders"}})) {
            if (f["FolderName"] == name) return f["Id"];
        }
        return -1;
    }
    // Keeps the method and target of each logged request: "GET /api/fs/5 HTTP/1.1" and what
    // follows becomes "GET /api/fs/5". Order is kept, which the removal tests rely on.
    std::vector<std::string> targets() {
        std::vector<std::string> out;
        for (const auto& r : fake().requests()) {
            const std::string raw = r["raw"];
            out.push_back(raw.substr(0, raw.find(" HTTP/1.1")));
        }
        return out;
    }
    // The id comes from the file system, so the root folder must have been found before; until
    // then it is -1.
    utils::FileSystemItemDataPtr rootRecord(const RemoteFileSystem& rfs) {
        auto root = FileSystemItemData::create(FileSystemItemDataType::ROOT, {}, {}, true);
        root->cloudId = rfs.get_cloudParentFolderId();
        return root;
    }
    // A failed listing arrives as a null list and is turned into "(failed)", so that it cannot
    // pass for an empty folder. The callback has run by the time onWorker returns, which makes the
    // paths complete.
    std::vector<std::string> list(RemoteFileSystem& rfs, const utils::FileSystemItemDataPtr& folder) {
        std::vector<std::string> paths;
        onWorker([&] {
            return rfs.listCloudFolderBlocked(folder, [&](const auto&, std::shared_ptr<utils::FileSystemItemList> items) {
                if (!items) return paths.push_back("(failed)");
                for (const auto& item : *items) paths.push_back(item->filePath);
            });
        });
        return paths;
    }

    testsupport::TempHome home;
    // The row of a path, if any.
    std::optional<StoreJournal::Row> row(const std::string& path) {
        const auto it = journal->rows.find(path);
        return it == journal->rows.end() ? std::nullopt : std::optional(it->second);
    }

    std::shared_ptr<FakeJournal> journal;
    std::string base;
    std::recursive_mutex mutex;
};

// The ids found for an account are stored with its user id as owner, and are used again only while
// that owner is signed in.
TEST_F(RemoteFileSystemThreads, TheRootFolderIsFoundOnceAndBelongsToItsAccount) {
    auto rfs = make();
    std::vector<bool> answers;
    const auto record = [&](bool ok) { answers.push_back(ok); };
    EXPECT_FALSE(onWorker([&] { return rfs->initializeCloudBlocked(record); }));  // signed out
    EXPECT_TRUE(targets().empty());

    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    EXPECT_TRUE(onWorker([&] { return rfs->initializeCloudBlocked(record); }));
    // One request is enough: the reply with all folders holds both the top folder and the one for
    // Drills.
    EXPECT_EQ(targets(), std::vector<std::string>{"GET /api/fs/GetAllFolders"});
    EXPECT_EQ(rfs->get_cloudParentFolderId(), folderId("Drills"));
    const auto store = store::Store::get_instance();
    EXPECT_EQ(store->getInt64("cloud.Drills.root", -1), folderId("Drills"));
    EXPECT_EQ(store->getInt64("cloud.Drills.owner", -1), API::get_userId());

    fake().control("DELETE", "/requests");
    // A new object has no ids in memory, so it can get them only from the store or the service.
    // The empty request log shows that it was the store.
    auto again = make();
    EXPECT_TRUE(onWorker([&] { return again->initializeCloudBlocked(record); }));
    EXPECT_TRUE(targets().empty());  // the stored ids of the same account

    // Another account never gets the first one's ids or listings.
    list(*again, rootRecord(*again));
    // Makes sure that the listing file exists before the accounts change; otherwise its absence
    // further down would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(home.library() + "/FileSystem-Drills-Remote.ser"));
    fake().addAccount("second@example.com", "Sec0nd-pass");
    login("second@example.com", "Sec0nd-pass");
    auto other = make();
    EXPECT_TRUE(onWorker([&] { return other->initializeCloudBlocked(record); }));
    EXPECT_EQ(targets(), std::vector<std::string>{"GET /api/fs/GetAllFolders"});
    EXPECT_NE(other->get_cloudParentFolderId(), again->get_cloudParentFolderId());
    EXPECT_FALSE(std::filesystem::exists(home.library() + "/FileSystem-Drills-Remote.ser"));
    // One answer for each call, in order: signed out, first account, stored ids, second account.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true, true}));
}

TEST_F(RemoteFileSystemThreads, ListingsPutReadyMadeFirstLeaveOutHostileNamesAndAreCached) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    const auto drills = folderId("Drills");
    const auto u12 = cloud({{"op", "createFolder"}, {"name", "U12"}, {"parentId", drills}}).get<std::int64_t>();
    cloud({{"op", "createDocument"}, {"folderId", drills}, {"name", "Rondo.DRL"}});
    cloud({{"op", "createDocument"}, {"kind", "session"}, {"folderId", drills}, {"name", "Week 1"}});
    // These names are put straight into the cloud. Used as a path they would climb out of the
    // folder, add a level or name nothing, so the listing has to drop them and still give the
    // rest.
    for (const char* hostile : {"..", "a/b", "c\\d", ""}) {
        cloud({{"op", "createFolder"}, {"name", hostile}, {"parentId", drills}});
    }
    cloud({{"op", "createDocument"}, {"folderId", u12}, {"name", "Deep.drl"}});
    auto rfs = ready();
    const auto root = rootRecord(*rfs);
    // Ready-made folders come first, then cloud folders, then documents. Rondo.DRL keeps the
    // extension it has, while the session's bare title gets ".ses".
    const std::vector<std::string> expected = {":Passing Pack", ":My Purchases", "U12", "Rondo.DRL", "Week 1.ses"};
    EXPECT_EQ(list(*rfs, root), expected);
    // The root of Drills takes two requests, one for its own content and one for the ready-made
    // folders.
    EXPECT_EQ(targets(), (std::vector<std::string>{"GET /api/fs/" + std::to_string(drills), "GET /api/fs/GetReadyMadeFolders"}));

    fake().control("DELETE", "/requests");
    EXPECT_EQ(list(*rfs, root), expected);  // both from the cache
    EXPECT_TRUE(targets().empty());

    // On the main thread the listing answers after a later frame.
    rfs->resetCache();
    // The cache was emptied just before, so this listing has to go to the service. The call
    // returns at once, and the list arrives while the loop is pumped.
    std::vector<std::string> later;
    bool answered = false;
    EXPECT_TRUE(rfs->listCloudFolder(root, [&](const auto&, std::shared_ptr<utils::FileSystemItemList> items) {
        for (const auto& item : *items) later.push_back(item->filePath);
        answered = true;
    }));
    EXPECT_FALSE(answered);
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    EXPECT_EQ(later, expected);

    // Records: names without the extension, paths under the listed folder, cloud times.
    std::shared_ptr<utils::FileSystemItemList> items;
    auto folder = FileSystemItemData::create(FileSystemItemDataType::CLOUD, "U12", "U12", true);
    // Content is asked for by cloud id, not by path; the path of this record is what the paths of
    // its items are built on.
    folder->cloudId = u12;
    onWorker([&] { return rfs->listCloudFolderBlocked(folder, [&](const auto&, auto list) { items = list; }); });
    ASSERT_TRUE(items && items->size() == 1u);
    EXPECT_EQ((*items)[0]->fileName, "Deep");
    EXPECT_EQ((*items)[0]->filePath, "U12/Deep.drl");
    EXPECT_GT((*items)[0]->cloudTimestamp, 0);
    EXPECT_TRUE((*items)[0]->date.has_value());

    // Sessions store: no ready-made folders; a local-only folder costs nothing.
    auto sessions = ready("Sessions", ".ses");
    EXPECT_EQ(list(*sessions, rootRecord(*sessions)), std::vector<std::string>{});
    // The record has no cloud id to ask with. Its listing is empty rather than failed.
    auto local = FileSystemItemData::create(FileSystemItemDataType::LOCAL, "L", "L", true);
    EXPECT_EQ(list(*sessions, local), std::vector<std::string>{});
}

// Follows one drill through upload and download: the request with its two parts, the journal row,
// the file's new time, and the same text coming back.
TEST_F(RemoteFileSystemThreads, ADrillGoesUpWithItsPictureAndComesBack) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    auto rfs = ready();
    std::filesystem::copy_file(VELLORA_FIXTURES_DIR "/drl/full-a.drl", base + "/Warm-up.drl");
    utils::FileSystemNativeExtensions::setTimestamp(base + "/Warm-up.drl", 1700000000);
    std::vector<std::pair<bool, std::int64_t>> done;
    const auto allow = [](const std::string&, bool) { return true; };
    EXPECT_TRUE(onWorker([&] {
        // The -1 in place of a cloud id asks for a new document, which goes out as a POST to the
        // parent folder. The callback then hands over the id that the service gave.
        return rfs->uploadToCloudBlocked("Warm-up.drl", false, rfs->get_cloudParentFolderId(), -1, allow,
                                         [&](bool ok, std::int64_t id) { done.emplace_back(ok, id); });
    }));
    ASSERT_EQ(done.size(), 1u);
    ASSERT_TRUE(done[0].first);
    const auto requests = fake().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(targets()[0], "POST /api/drills?folderId=" + std::to_string(rfs->get_cloudParentFolderId()));
    ASSERT_EQ(requests[0]["parts"].size(), 2u);
    EXPECT_EQ(requests[0]["parts"][0]["filename"], "Warm-up.drl");
    EXPECT_EQ(requests[0]["parts"][1]["filename"], "Warm-up.drl.png");
    const auto uploaded = row("Warm-up.drl");
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->action, RemoteFileSystem::UPLOADED);
    EXPECT_EQ(uploaded->cloudId, done[0].second);
    // File and row carry the same time after an upload. A later difference between the two is then
    // a sign that the file was saved again.
    EXPECT_EQ(utils::FileSystemNativeExtensions::getTimestamp(base + "/Warm-up.drl"), uploaded->timestamp);

    std::optional<std::string> text;
    EXPECT_TRUE(onWorker([&] { return rfs->getCloudDrillXMLBlocked2("Warm-up.drl", done[0].second, [&](auto t) { text = t; }); }));
    // Both sides are read through the client, so the download has to match what loading the local
    // file gives.
    EXPECT_EQ(text, rfs->loadXMLBlocked("Warm-up.drl", true));
}

// The service may answer with status 200 and still send no drill, so the body itself decides
// whether the text is handed over.
TEST_F(RemoteFileSystemThreads, OnlyADocumentIsHandedOverAsADownload) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    auto rfs = ready();
    const auto drills = folderId("Drills");
    struct Case {
        std::string name;
        std::string body;
        bool passes;
    };
    // The first entry passes because its root element is a drill's. Valid XML is not enough, as
    // the session shows.
    const Case cases[] = {
        {"a drill", "<?xml version=\"1.0\"?><dril version=\"4\"/>", true},
        {"empty", "", false},
        {"a JSON refusal with 200", R"({"Success":false})", false},
        {"an HTML page", "<html><body>Sign in</body></html>", false},
        {"a session where a drill belongs", "<session/>", false},
    };
    for (const auto& c : cases) {
        const auto id = cloud({{"op", "createDocument"}, {"folderId", drills}, {"name", "D.drl"}, {"xml", c.body}})
                            .get<std::int64_t>();
        // Collects the calls rather than the last value, so that a refused body is seen to answer
        // exactly once, with nothing in it.
        std::vector<std::optional<std::string>> got;
        onWorker([&] { return rfs->getCloudDrillXMLBlocked2("D.drl", id, [&](auto t) { got.push_back(t); }); });
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].has_value(), c.passes) << c.name;
    }
}

TEST_F(RemoteFileSystemThreads, ARefusedSessionIsRenamedOnlyWhenItsNameIsTaken) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    auto rfs = ready("Sessions", ".ses");
    const auto sessions = rfs->get_cloudParentFolderId();
    std::filesystem::create_directories(home.library() + "/Sessions");
    std::filesystem::copy_file(VELLORA_FIXTURES_DIR "/drl/monday.ses", home.library() + "/Sessions/Monday.ses");
    // The session in the cloud is called "monday", without an extension and in lower case, and
    // still takes the name of Monday.ses: the comparison goes by the bare name and ignores case.
    cloud({{"op", "createDocument"}, {"kind", "session"}, {"folderId", sessions}, {"name", "monday"}});
    std::vector<std::string> renames;
    // The upload chooses the new name and leaves the renaming on disk to this callback. It has to
    // be done before returning true, since the upload then reads the file under its new name.
    rfs->onRename = [&](const std::string& path, const std::string& name) {
        renames.push_back(path + " -> " + name);
        std::filesystem::rename(home.library() + "/Sessions/" + path, home.library() + "/Sessions/" + name);
        return true;
    };
    std::vector<bool> done;
    onWorker([&] {
        return rfs->uploadToCloudBlocked("Monday.ses", false, sessions, -1, [](auto&, bool) { return true; },
                                         [&](bool ok, std::int64_t) { done.push_back(ok); });
    });
    EXPECT_EQ(renames, std::vector<std::string>{"Monday.ses -> Monday-local.ses"});
    // The first refusal is not reported. The callback runs once, with the outcome of the second
    // try under the new name.
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_TRUE(row("Monday-local.ses"));

    // A refusal for another reason renames nothing.
    std::filesystem::copy_file(VELLORA_FIXTURES_DIR "/drl/monday.ses", home.library() + "/Sessions/Tuesday.ses");
    // The reply is a plain refusal, but no session called Tuesday is in the cloud, so another name
    // would not help.
    fake().addFault({{"action", "reply"}, {"status", 200}, {"body", R"({"Success":false})"}, {"path", "^/api/session"}});
    done.clear();
    renames.clear();
    onWorker([&] {
        return rfs->uploadToCloudBlocked("Tuesday.ses", false, sessions, -1, [](auto&, bool) { return true; },
                                         [&](bool ok, std::int64_t) { done.push_back(ok); });
    });
    EXPECT_TRUE(renames.empty());
    EXPECT_EQ(done, std::vector<bool>{false});
}

// A cloud folder may go only if the journal marks all that lies in it as deleted on this device.
// The tree is A with d1 and B, and B with the session s.
TEST_F(RemoteFileSystemThreads, AFolderIsRemovedDeepestFirstAndOnlyWhenDeletedHere) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    auto rfs = ready();
    const auto drills = folderId("Drills");
    const auto a = cloud({{"op", "createFolder"}, {"name", "A"}, {"parentId", drills}}).get<std::int64_t>();
    const auto b = cloud({{"op", "createFolder"}, {"name", "B"}, {"parentId", a}}).get<std::int64_t>();
    const auto d1 = cloud({{"op", "createDocument"}, {"folderId", a}, {"name", "d1.drl"}}).get<std::int64_t>();
    const auto s = cloud({{"op", "createDocument"}, {"kind", "session"}, {"folderId", b}, {"name", "s"}}).get<std::int64_t>();
    // Writes the row that a local deletion leaves behind. It is the removal's proof that the user
    // deleted this very item here.
    const auto deleted = [&](const std::string& path, bool folder, std::int64_t id) {
        journal->put(path, folder, id, 100, std::nullopt, StoreJournal::LOCAL_DELETED);
    };
    deleted("A", true, a);
    deleted("A/B", true, b);
    deleted("A/d1.drl", false, d1);

    // The second device added a session the journal does not know: nothing is deleted.
    std::vector<std::pair<std::optional<std::string>, bool>> calls;
    const auto record = [&](const std::optional<std::string>& path, bool ok) { calls.emplace_back(path, ok); };
    // The returned true does not mean that the folder is gone; the outcome is the flag passed to
    // the callback.
    EXPECT_TRUE(onWorker([&] { return rfs->removeFromCloudBlocked("A", true, a, record); }));
    // The whole tree is listed before the first DELETE, so d1 is still there although its own
    // deletion was known.
    EXPECT_EQ(targets(), (std::vector<std::string>{"GET /api/fs/" + std::to_string(a), "GET /api/fs/" + std::to_string(b)}));
    EXPECT_EQ(calls.back(), std::make_pair(std::optional<std::string>("A"), false));
    // A refusal, which names the folders down to the unknown session, for the engine to bring them back.
    ASSERT_TRUE(rfs->lastRemovalRefusal());
    EXPECT_EQ(rfs->lastRemovalRefusal()->unknownIn, (std::vector<std::int64_t>{a, b}));

    // With this row nothing in A is unknown any more. The cloud calls the session "s", and the
    // journal knows it by its path with the extension.
    deleted("A/B/s.ses", false, s);
    fake().control("DELETE", "/requests");
    EXPECT_TRUE(onWorker([&] { return rfs->removeFromCloudBlocked("A", true, a, record); }));
    const std::string sa = std::to_string(a), sb = std::to_string(b);
    // Listings go from the top down, deletions from the bottom up: the documents first, then B,
    // then A. A folder is thus empty when its own DELETE is sent.
    EXPECT_EQ(targets(), (std::vector<std::string>{"GET /api/fs/" + sa, "GET /api/fs/" + sb,
                                                   "DELETE /api/drills/" + std::to_string(d1),
                                                   "DELETE /api/session/" + std::to_string(s), "DELETE /api/fs/" + sb,
                                                   "DELETE /api/fs/" + sa}));
    EXPECT_EQ(calls.back(), std::make_pair(std::optional<std::string>("A"), true));
    // A refusal belongs to the last removal, so the one from the first try must not be left
    // standing.
    EXPECT_FALSE(rfs->lastRemovalRefusal());
    EXPECT_TRUE(journal->rows.empty());

    // The root folder itself is never removed.
    fake().control("DELETE", "/requests");
    // The empty path stands for the root. It is turned down before any listing, and the callback
    // still answers.
    EXPECT_TRUE(onWorker([&] { return rfs->removeFromCloudBlocked("", true, drills, record); }));
    EXPECT_TRUE(targets().empty());
    EXPECT_FALSE(calls.back().second);
}

// A MoveResult tells three outcomes apart: done, refused by the service, and failed without a
// decision. Calls that lack what the request needs are stopped before sending.
TEST_F(RemoteFileSystemThreads, RenamesAndMovesKeepTheJournalAndTellRefusalsFromFailures) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    auto rfs = ready();
    const auto drills = folderId("Drills");
    const auto f = cloud({{"op", "createFolder"}, {"name", "F"}, {"parentId", drills}}).get<std::int64_t>();
    const auto g = cloud({{"op", "createFolder"}, {"name", "G"}, {"parentId", drills}}).get<std::int64_t>();
    // The row already has the new name F2: the folder is renamed on this device first, and the
    // cloud follows.
    journal->put("F2", true, f, 100, std::nullopt, RemoteFileSystem::UPLOADED);

    struct Case {
        std::string name;
        nlohmann::json fault;  // null: none
        std::int64_t id;
        bool succeeded;
        bool refused;
    };
    // An unknown id and "Success": false are answers of the service and count as refused. A 503
    // decides nothing, and neither does a missing row, so both end as failed but not refused.
    const Case cases[] = {
        {"accepted", nullptr, f, true, false},
        {"unknown id", nullptr, 999999, false, true},
        {"Success false", {{"action", "reply"}, {"status", 200}, {"body", R"({"Success":false})"}}, f, false, true},
        {"service error", {{"action", "reply"}, {"status", 503}, {"body", "down"}}, f, false, false},
        {"no journal row", nullptr, g, false, false},
    };
    for (const auto& c : cases) {
        if (!c.fault.is_null()) fake().addFault(c.fault);
        std::vector<RemoteFileSystem::MoveResult> results;
        EXPECT_TRUE(onWorker([&] {
            return rfs->renameCloudFolderBlocked(c.id, "F2", true, [&](const auto& r) { results.push_back(r); });
        })) << c.name;
        ASSERT_EQ(results.size(), 1u) << c.name;
        EXPECT_EQ(results[0].succeeded, c.succeeded) << c.name;
        EXPECT_EQ(results[0].refused, c.refused) << c.name;
        // A fault left over would answer the next case's request as well.
        fake().control("DELETE", "/faults");
    }
    // The failed cases after the accepted one leave this row alone, so it still shows the first
    // case's result. Its new time replaced the 100 that it was stored with.
    const auto renamed = row("F2");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->filePathMovedFromOrigin, "F2");  // temporary
    EXPECT_GT(renamed->timestamp, 100);

    std::vector<RemoteFileSystem::MoveResult> results;
    EXPECT_TRUE(onWorker([&] { return rfs->moveCloudFolderBlocked(f, "G/F2", g, false, [&](const auto& r) { results.push_back(r); }); }));
    EXPECT_TRUE(results.at(0).succeeded);
    // A parent id of -1 means that the target folder is not known in the cloud, so there is
    // nothing to ask the service for.
    EXPECT_FALSE(onWorker([&] { return rfs->moveCloudFolderBlocked(f, "G/F2", -1, false, [&](const auto& r) { results.push_back(r); }); }));
    EXPECT_EQ(results.size(), 1u);  // refused before sending, no callback
    // The last request is still the one of the first move, which shows that the second sent
    // nothing.
    EXPECT_EQ(targets().back(), "POST /api/fs/Move");
}

TEST_F(RemoteFileSystemThreads, RootFolderRepliesTable) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    struct Case {
        std::string name;
        std::string folders;  // the "Data" of the folders reply
        std::int64_t root;
        std::int64_t parent;
    };
    // A top folder is one whose ParentFolderId is null or absent. In the second case both 1 and 2
    // qualify and 1 comes first, so its child 3 is taken although 4 stands earlier in the list.
    // Names have to match in case, and ids have to be numbers.
    const Case cases[] = {
        {"no top folder", R"([{"Id":5,"ParentFolderId":3,"FolderName":"Drills"}])", -1, -1},
        {"two top folders: the first", R"([{"Id":1,"ParentFolderId":null,"FolderName":""},{"Id":2,"FolderName":""},
            {"Id":4,"ParentFolderId":2,"FolderName":"Drills"},{"Id":3,"ParentFolderId":1,"FolderName":"Drills"}])", 1, 3},
        {"a folder named drills", R"([{"Id":1,"FolderName":""},{"Id":3,"ParentFolderId":1,"FolderName":"drills"}])", 1, -1},
        {"ids that are no numbers", R"([{"Id":"1","FolderName":""},{"Id":3,"ParentFolderId":1,"FolderName":"Drills"}])", -1, -1},
    };
    for (const auto& c : cases) {
        // With ids in the store the lookup would be answered from there, and the reply of this
        // case never asked for.
        RemoteFileSystem::removeIdsCacheFromStore("Drills");
        fake().addFault({{"action", "reply"}, {"status", 200}, {"path", "GetAllFolders"}, {"contentType", "application/json"},
                         {"body", R"({"Success":true,"Data":)" + c.folders + "}"}});
        auto rfs = make();
        std::vector<bool> answers;
        onWorker([&] { return rfs->initializeCloudBlocked([&](bool ok) { answers.push_back(ok); }); });
        EXPECT_EQ(answers, std::vector<bool>{c.parent != -1}) << c.name;
        EXPECT_EQ(rfs->get_cloudParentFolderId(), c.parent) << c.name;
        // The top folder is stored even when no Drills folder lies in it, as in the third case,
        // because making that folder needs its id.
        EXPECT_EQ(store::Store::get_instance()->getInt64("cloud.root", -1), c.root) << c.name;
    }

    // Without its folder the root's folder is made under the top folder.
    RemoteFileSystem::removeIdsCacheFromStore("Drills");
    cloud({{"op", "deleteFolder"}, {"id", folderId("Drills")}});
    auto rfs = make();
    // This lookup fails, but it is needed: it stores the id of the top folder, which the creation
    // below sends as parent.
    EXPECT_TRUE(onWorker([&] { return rfs->initializeCloudBlocked([](bool ok) { EXPECT_FALSE(ok); }); }));
    fake().control("DELETE", "/requests");
    EXPECT_TRUE(onWorker([&] { return rfs->createCloudParentFolderBlocked([](bool ok) { EXPECT_TRUE(ok); }); }));
    EXPECT_EQ(fake().requests()[0]["body"], R"({"Name":"Drills","ParentFolderId":)" +
                                                std::to_string(store::Store::get_instance()->getInt64("cloud.root", -1)) + "}");
    EXPECT_EQ(rfs->get_cloudParentFolderId(), folderId("Drills"));
    // The new id is kept in the store too, so that the next object finds the folder without
    // asking.
    EXPECT_EQ(store::Store::get_instance()->getInt64("cloud.Drills.root", -1), folderId("Drills"));
}

// Covers what can happen to the local file while its upload is under way, and how an update ends
// when the service refuses it or fails. A row and the cloud's time are due only if the file is
// still wanted and unchanged.
TEST_F(RemoteFileSystemThreads, UploadOutcomes) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    auto rfs = ready();
    const auto parent = rfs->get_cloudParentFolderId();
    const std::string file = base + "/Press.drl";
    std::filesystem::copy_file(VELLORA_FIXTURES_DIR "/drl/blank-a.drl", file);
    struct Case {
        std::string name;
        std::int64_t cloudId;
        nlohmann::json fault;
        bool stillWanted;      // what canUpload answers once the reply is in
        bool savedMeanwhile;   // the file changes while it is sent
        bool ok;
        bool expectRow;
        bool expectCloudTime;  // the file took the cloud's time
    };
    // A document for the update cases to replace. The other cases pass -1 and make a new one.
    const auto created = cloud({{"op", "createDocument"}, {"folderId", parent}, {"name", "Press.drl"}}).get<std::int64_t>();
    // "deleted locally meanwhile" still reports success, since the document did reach the cloud,
    // but it writes no row. "saved meanwhile" gets a row and keeps its own time, so that the newer
    // content can be seen to differ.
    const Case cases[] = {
        {"created", -1, nullptr, true, false, true, true, true},
        {"deleted locally meanwhile", -1, nullptr, false, false, true, false, false},
        {"saved meanwhile", -1, nullptr, true, true, true, true, false},
        {"updated", created, nullptr, true, false, true, true, true},
        {"update refused", created, {{"action", "reply"}, {"status", 200}, {"body", R"({"Success":false})"}}, true, false, false, false, false},
        {"update failed", created, {{"action", "reply"}, {"status", 503}, {"body", "down"}}, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        journal->rows.clear();
        // Every case starts from the same known time. What the file carries afterwards then shows
        // who set it last.
        utils::FileSystemNativeExtensions::setTimestamp(file, 1600000000);
        if (!c.fault.is_null()) fake().addFault(c.fault);
        int asked = 0;
        // The upload asks twice: before sending and again once the reply is in. The first answer
        // is always yes, so that each case gets as far as sending. The second is where the file
        // may change or turn out to be unwanted.
        const auto canUpload = [&](const std::string&, bool) {
            if (++asked == 2 && c.savedMeanwhile) utils::FileSystemNativeExtensions::setTimestamp(file, 1600000123);
            return asked == 1 || c.stillWanted;
        };
        std::vector<std::pair<bool, std::int64_t>> done;
        onWorker([&] {
            return rfs->uploadToCloudBlocked("Press.drl", false, parent, c.cloudId, canUpload,
                                             [&](bool ok, std::int64_t id) { done.emplace_back(ok, id); });
        });
        ASSERT_EQ(done.size(), 1u) << c.name;
        EXPECT_EQ(done[0].first, c.ok) << c.name;
        // A refused update keeps the item's id; every other failure gives -1.
        EXPECT_EQ(done[0].second, c.ok || c.name == "update refused" ? (c.cloudId == -1 ? done[0].second : c.cloudId) : -1) << c.name;
        EXPECT_EQ(row("Press.drl").has_value(), c.expectRow) << c.name;
        const auto time = utils::FileSystemNativeExtensions::getTimestamp(file);
        // 1600000000 is the time set above and 1600000123 that of the save in between. Any other
        // value must have come from the cloud.
        EXPECT_EQ(time != 1600000000 && time != 1600000123, c.expectCloudTime) << c.name;
        fake().control("DELETE", "/faults");
    }
    // The picture part goes with every drill, named after the file.
    const auto parts = fake().requests().back()["parts"];
    // The last request is from the case that failed with 503; it too went out with both parts.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1]["filename"], "Press.drl.png");
}

// An editor takes no lock: a save that lands between the upload's last check of the file and its stamp would get the
// cloud's time and never go up. It keeps its bytes and a time that is no stamp of that sync.
TEST_F(RemoteFileSystemThreads, ASaveLandingWhileTheUploadStampsTheFileKeepsATimeOfItsOwn) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    auto rfs = ready();
    const auto parent = rfs->get_cloudParentFolderId();
    const std::string file = base + "/Press.drl";
    std::filesystem::copy_file(VELLORA_FIXTURES_DIR "/drl/blank-a.drl", file);
    // Reads the file in binary mode, so that no line ending is changed before the comparison.
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string saved = bytes(VELLORA_FIXTURES_DIR "/drl/blank-b.drl");
    // The round without a save shows that the stamp is there when nothing comes in between.
    // Without it the other round would also pass if files were never stamped.
    for (const bool landing : {false, true}) {
        SCOPED_TRACE(landing ? "a save lands" : "no save");
        utils::FileSystemNativeExtensions::setTimestamp(file, 1600000000);
        // The hook is called with the file's path during stamping, after the last check. It lives
        // for one round, as it refers to the loop's landing flag.
        const auto hook = testsupport::ScopedHook::viaSetter(
            &utils::RemoteFileSystem::setStampHookForTests, [&](const std::string& path) {
                // The temporary stream is closed at the end of the statement, so the new bytes are
                // on disk before the upload goes on.
                if (landing) std::ofstream(path, std::ios::binary | std::ios::trunc) << saved;
            });
        std::vector<std::pair<bool, std::int64_t>> done;
        onWorker([&] {
            return rfs->uploadToCloudBlocked("Press.drl", false, parent, -1, [](const std::string&, bool) { return true; },
                                             [&](bool ok, std::int64_t id) { done.emplace_back(ok, id); });
        });
        ASSERT_EQ(done.size(), 1u);
        EXPECT_TRUE(done[0].first);
        const auto uploaded = row("Press.drl");
        ASSERT_TRUE(uploaded.has_value());
        const std::int64_t nanos = utils::FileSystemNativeExtensions::getModificationNanosQuiet(file);
        // A stamp is a time without a fraction of a second that equals the row's. Both are tested,
        // because a save in the same second differs from the stamp only by its fraction.
        const bool stamped = utils::FileSystemNativeExtensions::isWholeSecond(nanos) &&
                             utils::FileSystemNativeExtensions::secondsOf(nanos) == uploaded->timestamp;
        EXPECT_EQ(stamped, !landing);
        if (landing) EXPECT_EQ(bytes(file), saved);
        journal->rows.clear();
    }
}

// Splits removals that do not get through into a service failure partway and a plain no to the
// folder's own DELETE. In both, rows of what is still in the cloud stay, so that it can be tried
// again.
TEST_F(RemoteFileSystemThreads, RemovalFailuresKeepWhatIsLeft) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    auto rfs = ready();
    const auto drills = folderId("Drills");
    const auto deleted = [&](const std::string& path, bool folder, std::int64_t id) {
        journal->put(path, folder, id, 100, std::nullopt, StoreJournal::LOCAL_DELETED);
    };
    const auto a = cloud({{"op", "createFolder"}, {"name", "A"}, {"parentId", drills}}).get<std::int64_t>();
    const auto d1 = cloud({{"op", "createDocument"}, {"folderId", a}, {"name", "d1.drl"}}).get<std::int64_t>();
    const auto d2 = cloud({{"op", "createDocument"}, {"folderId", a}, {"name", "d2.drl"}}).get<std::int64_t>();
    deleted("A", true, a);
    deleted("A/d1.drl", false, d1);
    deleted("A/d2.drl", false, d2);
    // The fault hits the second drill alone, so the removal stops after one deletion has been
    // carried out.
    fake().addFault({{"action", "reply"}, {"status", 503}, {"body", "down"}, {"path", "/api/drills/" + std::to_string(d2)}});
    std::vector<std::pair<std::optional<std::string>, bool>> calls;
    const auto record = [&](const std::optional<std::string>& path, bool ok) { calls.emplace_back(path, ok); };
    onWorker([&] { return rfs->removeFromCloudBlocked("A", true, a, record); });
    EXPECT_EQ(calls.back(), std::make_pair(std::optional<std::string>("A"), false));
    EXPECT_FALSE(rfs->lastRemovalRefusal()) << "a failure, no refusal";
    EXPECT_FALSE(row("A/d1.drl"));  // deleted before the failure
    EXPECT_TRUE(row("A/d2.drl"));
    // The folder is not deleted while a drill is left in it, and its row stays with it.
    EXPECT_TRUE(row("A"));

    // The folder's own DELETE: a "Success" that is there must hold; an empty answer is done.
    struct Case {
        const char* reply;
        bool done;
    };
    for (const Case c : {Case{"false", false}, Case{"empty200", true}}) {
        const auto f = cloud({{"op", "createFolder"}, {"name", "F"}, {"parentId", drills}}).get<std::int64_t>();
        deleted("F", true, f);
        // Sets how the service answers the DELETE of a folder, separately from the faults, which
        // replace whole replies.
        fake().control("POST", "/cloud/options", {{"folderDeleteReply", c.reply}});
        onWorker([&] { return rfs->removeFromCloudBlocked("F", true, f, record); });
        EXPECT_EQ(calls.back().second, c.done) << c.reply;
        // Here the service did answer, so a "Success" of false counts as a refusal, unlike the 503
        // above.
        EXPECT_EQ(rfs->lastRemovalRefusal().has_value(), !c.done) << c.reply;
        EXPECT_EQ(row("F").has_value(), !c.done) << c.reply;
    }
}

// A listing answered without its lists would read as an empty folder, and the folder's DELETE take along what the
// other device put in it: the removal fails and sends nothing more.
TEST_F(RemoteFileSystemThreads, ARemovalWhoseListingHoldsNoListsRemovesNothing) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    auto rfs = ready();
    const auto drills = folderId("Drills");
    // The replies all say "Success": true. The first has values of the wrong type and no lists,
    // the second nothing at all, and the third a text where the list of drills belongs.
    const char* const bodies[] = {
        R"({"Success":true,"Data":{"Id":"seven","CurrentDateTimeUnix":"soon","LastModifiedDateUnix":"late"}})",
        R"({"Success":true,"Data":{}})",
        R"({"Success":true,"Data":{"Folders":[],"Drills":"none","Sessions":[]}})",
    };
    for (const char* body : bodies) {
        const auto a = cloud({{"op", "createFolder"}, {"name", "A"}, {"parentId", drills}}).get<std::int64_t>();
        // This drill is in the cloud but has no row, so a correct listing would stop the removal.
        // Read as an empty folder, A would be deleted with the drill in it.
        const auto unknown = cloud({{"op", "createDocument"}, {"folderId", a}, {"name", "new.drl"}}).get<std::int64_t>();
        journal->put("A", true, a, 100, std::nullopt, StoreJournal::LOCAL_DELETED);
        // The pattern ends right after the id and covers GET alone, so a DELETE sent by mistake
        // would reach the cloud and take the drill with it.
        fake().addFault({{"action", "reply"}, {"status", 200}, {"contentType", "application/json"}, {"body", body},
                         {"path", "^/api/fs/" + std::to_string(a) + "$"}, {"methods", {"GET"}}});
        fake().control("DELETE", "/requests");
        // Starts without a value, which tells a callback that never ran from one that answered
        // false.
        std::optional<bool> done;
        onWorker([&] {
            return rfs->removeFromCloudBlocked("A", true, a, [&](const auto&, bool ok) { done = ok; });
        });
        EXPECT_EQ(done, std::optional(false)) << body;
        EXPECT_EQ(targets(), std::vector<std::string>{"GET /api/fs/" + std::to_string(a)}) << body;
        EXPECT_TRUE(row("A")) << body;
        // Asks the cloud itself whether the drill is still there, beyond the requests that were
        // logged.
        bool held = false;
        for (const auto& item : cloud({{"op", "tree"}})) held = held || item["Id"] == unknown;
        EXPECT_TRUE(held) << body;
        // The next round makes a folder of the same name, so this one and its row are cleared
        // away.
        cloud({{"op", "deleteFolder"}, {"id", a}});
        journal->rows.clear();
        fake().control("DELETE", "/faults");
    }
}

TEST_F(RemoteFileSystemThreads, ListingFailuresEndWithNothing) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    auto rfs = ready("Sessions", ".ses");
    struct Case {
        std::string name;
        nlohmann::json fault;
    };
    // In most of these the status is 200 and the fault lies in the body. No case may come out as
    // an empty list, which would read as a folder without content.
    const Case cases[] = {
        {"Success false", {{"action", "reply"}, {"status", 200}, {"body", R"({"Success":false,"Notifications":[]})"}}},
        {"not JSON", {{"action", "reply"}, {"status", 200}, {"body", "<html>hello</html>"}}},
        {"no Data", {{"action", "reply"}, {"status", 200}, {"body", R"({"Success":true})"}}},
        {"Data of the wrong type", {{"action", "reply"}, {"status", 200}, {"body", R"({"Success":true,"Data":[1,2]})"}}},
        {"a service error", {{"action", "reply"}, {"status", 500}, {"body", "oops"}}},
        {"dropped", {{"action", "dropBeforeStatus"}}},
    };
    for (const auto& c : cases) {
        // A listing kept from before would answer in place of the service.
        rfs->resetCache();
        auto fault = c.fault;
        // The pattern is added to a copy of the case's fault, because all of them are aimed at
        // folder listings.
        fault["path"] = "^/api/fs/";
        fake().addFault(fault);
        EXPECT_EQ(list(*rfs, rootRecord(*rfs)), std::vector<std::string>{"(failed)"}) << c.name;
        fake().control("DELETE", "/faults");
    }
    // Records lacking parts are left out, the rest listed.
    fake().addFault({{"action", "reply"}, {"status", 200}, {"path", "^/api/fs/"}, {"contentType", "application/json"},
                     {"body", R"({"Success":1,"Data":{"Folders":[{"FolderName":"NoId"},{"Id":4,"FolderName":"Ok"}],
                                 "Sessions":[{"Id":5,"SessionName":null,"Title":"T"}]}})"}});
    // NoId is dropped for its missing id, and the session's null name falls back to its title.
    // This listing also shows that a "Success" of 1 is taken as true and that a missing Drills
    // list is no failure here.
    EXPECT_EQ(list(*rfs, rootRecord(*rfs)), (std::vector<std::string>{"Ok", "T.ses"}));

    // A failed ready-made fetch still completes the drills root's listing.
    auto drills = ready();
    fake().addFault({{"action", "reply"}, {"status", 500}, {"body", "oops"}, {"path", "GetReadyMadeFolders"}});
    // The result is empty and not "(failed)": the root's own content arrived, and the ready-made
    // folders are an addition that may be missing.
    EXPECT_EQ(list(*drills, rootRecord(*drills)), std::vector<std::string>{});
}

// A rename sends the drill again under its new name, while a move sends ids alone. Both need a
// journal row to work from.
TEST_F(RemoteFileSystemThreads, DocumentRenamesAndMovesSendTheirRequestsAndKeepFileTimes) {
    fake().addAccount(kCoach, kPassword);
    login(kCoach, kPassword);
    auto rfs = ready();
    const auto drills = folderId("Drills");
    const auto sub = cloud({{"op", "createFolder"}, {"name", "Sub"}, {"parentId", drills}}).get<std::int64_t>();
    const auto id = cloud({{"op", "createDocument"}, {"folderId", drills}, {"name", "Old.drl"}}).get<std::int64_t>();
    // The file already lies under its new name while the cloud still says Old.drl, which is the
    // state in which a rename is sent.
    std::filesystem::copy_file(VELLORA_FIXTURES_DIR "/drl/full-a.drl", base + "/New.drl");
    utils::FileSystemNativeExtensions::setTimestamp(base + "/New.drl", 1600000000);
    journal->put("New.drl", false, id, 100, std::nullopt, RemoteFileSystem::UPLOADED);

    std::vector<RemoteFileSystem::MoveResult> results;
    const auto record = [&](const RemoteFileSystem::MoveResult& r) { results.push_back(r); };
    EXPECT_TRUE(onWorker([&] { return rfs->renameCloudDrillBlocked(id, "New.drl", drills, false, std::nullopt, record); }));
    ASSERT_TRUE(results.at(0).succeeded);
    EXPECT_EQ(results[0].filePath, "New.drl");
    auto request = fake().requests().back();
    EXPECT_EQ(targets().back(), "PUT /api/drills/" + std::to_string(id) + "/" + std::to_string(drills));
    EXPECT_EQ(request["parts"][0]["filename"], "New.drl");
    EXPECT_EQ(request["parts"][1]["filename"], "New.drl.png");
    // The rename changes the document's time in the cloud, so the file and its row take the new
    // one. With the old time left the file would look changed.
    const auto renamedTime = utils::FileSystemNativeExtensions::getTimestamp(base + "/New.drl");
    EXPECT_NE(renamedTime, 1600000000);
    EXPECT_EQ(row("New.drl")->timestamp, renamedTime);

    EXPECT_TRUE(onWorker([&] { return rfs->moveCloudDrillBlocked(id, "Sub/New.drl", sub, true, record); }));
    ASSERT_TRUE(results.at(1).succeeded);
    EXPECT_EQ(targets().back(), "POST /api/drills/Move");
    EXPECT_EQ(fake().requests().back()["body"], R"({"NewParentId":)" + std::to_string(sub) + R"(,"DrillId":)" + std::to_string(id) + "}");
    // With the true flag the row stays under New.drl and merely notes the new path, so a lookup
    // under "Sub/New.drl" would not find it yet.
    EXPECT_EQ(row("New.drl")->filePathMovedFromOrigin, "Sub/New.drl");

    // Refused before sending: no id, no new parent, no journal row (the cache is reset; nothing goes out).
    fake().control("DELETE", "/requests");
    EXPECT_FALSE(onWorker([&] { return rfs->renameCloudDrillBlocked(-1, "X.drl", -1, false, std::nullopt, record); }));
    EXPECT_FALSE(onWorker([&] { return rfs->moveCloudDrillBlocked(id, "X.drl", -1, false, record); }));
    EXPECT_FALSE(onWorker([&] { return rfs->renameCloudSessionBlocked(424242, "X.ses", -1, false, std::nullopt, record); }));
    // Two results come from the rename and the move above. The calls with id -1 and with parent -1
    // add none, and the one without a row adds the third.
    EXPECT_EQ(results.size(), 3u);  // only the missing row called back
    // Moved on here since the rename was planned (its row is not where the engine expects it): not sent either, and
    // not refused, so that the next session plans it again.
    EXPECT_FALSE(onWorker([&] { return rfs->renameCloudDrillBlocked(id, "Old.drl", drills, false, "Other.drl", record); }));
    // The log was emptied before the four calls that must not send, so this covers them all.
    EXPECT_TRUE(targets().empty());
    ASSERT_EQ(results.size(), 4u);
    EXPECT_FALSE(results.back().succeeded);
    EXPECT_FALSE(results.back().refused);
}

} // namespace
