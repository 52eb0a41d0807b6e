/*
 * Runs the file list's data source against a library on disk and a fake web service, and checks
 * how each cloud listing ends. The fixture signs in, creates folders in the fake cloud, and
 * records alerts and requests. One table then describes faults, offline and signed-out states and
 * changes made while a request is under way. Each case builds a fresh store and compares the
 * folder reached, the requests sent, the notice and the resulting root folder. Login, offline
 * state and store caches outlive a case, so the table's order and the resets between cases matter.
 */
#include "ForwardingStore.h"
#include "api/API.h"
#include "common/ui/components/fileList/FileListDataSource.h"
#include "drill/TestFiles.h"
#include "notifications/Notifications.h"
#include "support/ApiFixture.h"
#include "support/TempHome.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudStoreJournal.h"
#include "utils/Error.h"
#include "cloudclient/ReadyMadeFileSystem.h"
#include "cloudclient/RemoteFileSystem.h"
#include "documentstore/StandardFileSystem.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>

namespace {

namespace fl = common::ui::components::fileList;
using api::API;
using Item = utils::FileSystemItemDataPtr;

constexpr const char* kCoach = "coach@example.com";
constexpr const char* kPassword = "Corner-fl4g";
// Has the form addAlert builds, caption, colon and message, because count() compares whole
// strings.
constexpr const char* kNotice = "Information: Could not list cloud content.";

struct Alerts : notifications::NotificationSink, utils::ErrorToasts {
    void show(const std::string&, double, double, double) override {}
    void addAlert(const std::string& caption, const std::string& message) override {
        // The lock allows an alert to arrive on one thread while another counts. Both methods that
        // touch the list take it.
        std::lock_guard lock(mutex);
        alerts.push_back(caption + ": " + message);
    }
    std::size_t count(const std::string& text) {
        std::lock_guard lock(mutex);
        return std::size_t(std::count(alerts.begin(), alerts.end(), text));
    }
    std::mutex mutex;
    std::vector<std::string> alerts;
};

// The drills store whose cloud side can be switched off while a listing is on its way.
struct SwitchableStore : filelisttest::ForwardingStore {
    using ForwardingStore::ForwardingStore;
    // Turning cloud off hides the cloud from whoever asks this wrapper, while the store inside
    // keeps its own state and its running requests.
    bool get_cloudEnabled() const override { return cloud && inner->get_cloudEnabled(); }
    bool cloud = true;
};

// A library on disk, the real drills store and journal, and the real cloud side against the fake web service.
class FileListCloud : public testsupport::ApiFixture {
protected:
    std::vector<testsupport::ScopedHook> hooks;

    void SetUp() override {
        ApiFixture::SetUp();
        base = home.library() + "/Drills";
        std::filesystem::create_directories(base + "/Local");
        drill_test::writeText(base + "/Local/a.drl", drill_test::fixture("blank-a.drl"));
        utils::CloudStoreJournal::install();
        // Clears the journal provider again when the hooks go, so that the one installed above
        // does not reach later tests.
        hooks.push_back(testsupport::ScopedHook::restoring([] { utils::StoreJournal::setProvider({}); }));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&notifications::Notifications::setSink, alerts));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&utils::Error::setToasts, alerts));
        // These caches belong to the folder name and not to a store object, so an earlier test's
        // "Drills" entries would otherwise be found here.
        utils::StandardFileSystem::resetAllCacheForFolder("Drills");
        utils::ReadyMadeFileSystem::resetRegistries();
    }
    void TearDown() override {
        // Delivers what is still queued before the request counter is compared with 0. The
        // database is closed and the hooks are cleared only after that.
        pump();
        EXPECT_EQ(utils::RemoteFileSystem::activeRequestsCount.load(), 0);
        utils::CloudDatabase::getInstance("Drills")->close();
        hooks.clear();
        utils::ReadyMadeFileSystem::resetRegistries();
        ApiFixture::TearDown();
    }

    void login() {
        fake().addAccount(kCoach, kPassword);
        bool done = false;
        API::login(kCoach, kPassword, [&](bool ok, const auto&) {
            EXPECT_TRUE(ok);
            done = true;
        });
        // The callback writes to the local variable done, so the wait comes before the function
        // returns. A failed ASSERT leaves only login(), not the test that called it.
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        settings->put("profile.cache.userAccount",
                      std::async(std::launch::async, [] { return API::account.userInfo.getBlocked(); }).get()->result);
    }
    // A fresh store with nothing cached, its cloud started off the main thread as the program does.
    std::shared_ptr<utils::StandardFileSystem> freshStore() {
        utils::StandardFileSystem::resetAllCacheForFolder("Drills");
        utils::ReadyMadeFileSystem::resetRegistries();
        auto store = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl");
        // get() waits for the other thread, so the store is returned only after startCloud() has
        // finished, and an exception from it would surface here.
        std::async(std::launch::async, [&] { store->startCloud(); }).get();
        return store;
    }
    platform::Json cloud(platform::Json op) {
        // op is a copy, so adding the account name leaves the caller's object unchanged.
        op["userName"] = kCoach;
        return fake().control("POST", "/cloud", op);
    }
    // The requests since the last clearing, folder listings named by their folder ("list Remote").
    std::vector<std::string> asked() {
        std::vector<std::string> out;
        for (const auto& r : fake().requests()) {
            std::string target = r["raw"];
            // Keeps method and path only. "GET /api/fs/" followed by a known folder id becomes
            // "list Remote"; other requests, such as the one for ready-made folders, keep their
            // path.
            target = target.substr(0, target.find(" HTTP/1.1"));
            const std::string listing = "GET /api/fs/";
            if (target.starts_with(listing)) {
                const auto name = folderNames.find(target.substr(listing.size()));
                if (name != folderNames.end()) target = "list " + name->second;
            }
            out.push_back(target);
        }
        return out;
    }
    static std::vector<std::string> paths(const Item& folder) {
        std::vector<std::string> out;
        // A null folder and one without a child list both give an empty result, so callers can
        // compare without checking first.
        if (!folder) return out;
        if (const auto children = folder->get_children())
            for (const auto& c : *children) out.push_back(c->filePath);
        return out;
    }

    testsupport::TempHome home;
    std::string base;
    std::shared_ptr<Alerts> alerts = std::make_shared<Alerts>();
    std::map<std::string, std::string> folderNames;  // cloud id → name
};

// Every way a cloud listing ends, through the real cloud side: the request is completed, the init callback runs
// once, and the notice appears only for a failure while signed in and online.
TEST_F(FileListCloud, EveryListingEndsOnceWithTheNoticeOnlyWhenSignedInAndOnline) {
    login();
    std::int64_t remote = -1;
    {
        // This store serves to learn the id of the cloud's root folder and goes at the end of the
        // block. Each case then starts with a store that has listed nothing.
        const auto store = freshStore();
        const std::int64_t root = store->get_cloudParentFolderId();
        ASSERT_NE(root, -1);
        // Builds Remote/Inner/Deep.drl in the cloud only. None of it exists on disk, so a path
        // through it can be followed only by listing each folder.
        remote = cloud({{"op", "createFolder"}, {"name", "Remote"}, {"parentId", root}});
        const std::int64_t inner = cloud({{"op", "createFolder"}, {"name", "Inner"}, {"parentId", remote}});
        cloud({{"op", "createDocument"}, {"kind", "drill"}, {"folderId", inner}, {"name", "Deep.drl"},
               {"xml", "<dril version=\"4\"/>"}});
        folderNames = {{std::to_string(root), "root"}, {std::to_string(remote), "Remote"},
                       {std::to_string(inner), "Inner"}};
    }
    const std::string readyMade = "GET /api/fs/GetReadyMadeFolders";
    // The pattern accepts digits only, so the fault hits folder listings and leaves
    // GetReadyMadeFolders alone.
    const platform::Json failAll = {{"action", "reply"}, {"status", 500}, {"body", "{}"},
                                    {"path", "^/api/fs/\\d+$"}, {"times", -1}};
    // Limited to one folder id: the root listing succeeds and the chain breaks at its second step.
    const platform::Json failRemote = {{"action", "reply"}, {"status", 500}, {"body", "{}"},
                                       {"path", "^/api/fs/" + std::to_string(remote) + "$"}, {"times", -1}};
    // The connection ends without any HTTP status, which stands for an unreachable service. The
    // table expects no notice for it, unlike for status 500 during navigation.
    const platform::Json dropAll = {{"action", "dropBeforeStatus"}, {"path", "^/api/fs/\\d+$"}, {"times", -1}};
    enum class Midway { NOTHING, CLOUD_OFF, SIGN_OUT };
    using enum Midway;
    struct Case {
        const char* name;
        std::string navigateTo;
        platform::Json fault;  // null: none
        bool offline;
        bool signedOut;
        Midway midway;          // what changes once the root listing is asked for
        std::string open;       // a folder opened after start-up ("": none)
        const char* reached;    // the init callback's folder, "" for null
        std::vector<std::string> asked;
        bool notice;
        std::vector<std::string> rootChildren;  // checked when not empty
    };
    // The root folder once the cloud has answered: ready-made folders, marked by a leading colon,
    // then the local and the cloud folder.
    const std::vector<std::string> merged = {":My Purchases", ":Passing Pack", "Local", "Remote"};
    // The ready-made folders are asked for only after the root listing has succeeded, so cases
    // where the root fails list a single request. A failed root also ends navigation to "Local"
    // with null, although that folder is on disk. The case that signs out midway and the two that
    // start signed out come last, because nothing in the loop signs in again.
    const Case cases[] = {
        {"plain listing, then a cloud-only folder opened", "", nullptr, false, false, NOTHING, "Remote", "",
         {"list root", readyMade, "list Remote"}, false, merged},
        {"remembered path through cloud-only folders", "Remote/Inner", nullptr, false, false, NOTHING, "",
         "Remote/Inner", {"list root", readyMade, "list Remote", "list Inner"}, false, merged},
        {"remembered path through a ready-made folder", ":Passing Pack/Sub", nullptr, false, false, NOTHING, "",
         ":Passing Pack/Sub", {"list root", readyMade}, false, merged},
        {"remembered local folder", "Local", nullptr, false, false, NOTHING, "", "Local", {"list root", readyMade},
         false, merged},
        {"HTTP 500 on the plain listing", "", failAll, false, false, NOTHING, "Local", "", {"list root"}, false,
         {"Local"}},
        {"HTTP 500 on the root listing while navigating", "Remote/Inner", failAll, false, false, NOTHING, "", "",
         {"list root"}, true, {"Local"}},
        {"HTTP 500 on a step of the chain", "Remote/Inner", failRemote, false, false, NOTHING, "", "",
         {"list root", readyMade, "list Remote"}, true, merged},
        {"unreachable while navigating", "Local", dropAll, false, false, NOTHING, "", "", {"list root"}, false,
         {"Local"}},
        {"offline at start, the listing fails", "Remote", dropAll, true, false, NOTHING, "", "", {"list root"}, false,
         {"Local"}},
        {"cloud switched off while the root listing is on its way", "Local", nullptr, false, false, CLOUD_OFF, "",
         "Local", {"list root", readyMade}, false, merged},
        {"signed out while the root listing is on its way", "Remote/Inner", nullptr, false, false, SIGN_OUT, "", "",
         {"list root", readyMade}, false, {"Local", "Remote"}},
        {"signed out, plain listing", "", nullptr, false, true, NOTHING, "Local", "", {}, false, {"Local"}},
        {"signed out while navigating", "Local", nullptr, false, true, NOTHING, "", "", {}, false, {"Local"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.signedOut && API::get_loggedIn()) API::logout();
        auto store = std::make_shared<SwitchableStore>(freshStore());
        // Cleared after freshStore(), so that requests made while the cloud was starting do not
        // appear in asked(). The fault is also added only now, which keeps it away from the
        // start-up.
        fake().control("DELETE", "/requests");
        if (!c.fault.is_null()) fake().addFault(c.fault);
        API::set_offline(c.offline);
        // Alerts pile up over all cases, so only the difference from this count belongs to the
        // current one.
        const std::size_t noticesBefore = alerts->count(kNotice);

        auto source = fl::FileListDataSource::create(store, c.navigateTo);
        int calls = 0;
        Item reached;
        // The lambda refers to calls and reached, both local to this round, so the source is
        // disposed of before the round ends.
        source->init([&](const Item& item) {
            ++calls;
            reached = item;
        });
        // Changed right after init() and before any pumping, so the root listing has been asked
        // for but its answer has not been handled.
        if (c.midway == CLOUD_OFF) store->cloud = false;
        if (c.midway == SIGN_OUT) API::logout();
        // Not fatal: the checks below tell which end was missed, and the other cases still run.
        EXPECT_TRUE(pumpUntil([&] { return calls > 0 && !source->hasPendingCloudRequests(); }));
        // The else branch is taken both when the case opens nothing and when the folder was not
        // found; only the second fails there. Opening "Local" sends no request, as the asked lists
        // of those cases show.
        if (const auto folder = c.open.empty() ? nullptr : source->getItemDataByItemPath(c.open)) {
            source->listCloudFolder(folder);
            EXPECT_TRUE(pumpUntil([&] { return !source->hasPendingCloudRequests(); }));
        } else {
            EXPECT_TRUE(c.open.empty()) << c.open << " not found";
        }
        // One more round of pumping gives a second callback or a late request the chance to show
        // up in the checks below.
        pump();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(source->hasPendingCloudRequests());
        EXPECT_EQ(utils::RemoteFileSystem::activeRequestsCount.load(), 0);
        EXPECT_EQ(reached ? reached->filePath : std::string(), c.reached);
        EXPECT_EQ(asked(), c.asked);
        EXPECT_EQ(alerts->count(kNotice) - noticesBefore, c.notice ? 1u : 0u);
        if (!c.rootChildren.empty()) {
            EXPECT_EQ(paths(source->rootFolderItemData), c.rootChildren);
        }
        // Only a successful case that opened Remote can show its contents; the listing must have
        // added Inner to the folder item already in the tree.
        if (c.open == "Remote" && !c.signedOut && c.fault.is_null()) {
            EXPECT_EQ(paths(source->getItemDataByItemPath("Remote")), std::vector<std::string>{"Remote/Inner"});
        }
        source->dispose();
        // Faults stay in the fake service until deleted, so they would spill into the next case.
        // The source is disposed of first.
        fake().control("DELETE", "/faults");
    }
    // The offline flag is static, so it is put back for the tests that follow.
    API::set_offline(false);
}

} // namespace
