/*
 * Runs a store against a fake web service and counts the requests that arrive, to show when the
 * store asks the cloud and when it answers from what it has. The fixture gives the store a
 * temporary library and a fake journal; login signs in and then empties the request record, so
 * counts start at zero. Store calls that may wait for the service run on a worker thread through
 * std::async, and the test reads results after get returns. A store learns its cloud parent folder
 * in init, which comes before listings and lookups.
 */
#include "api/API.h"
#include "cloudclient/RemoteFileSystem.h"
#include "documentstore/StandardFileSystem.h"

#include "FakeJournal.h"
#include "support/ApiFixture.h"
#include "support/TempHome.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <regex>

using api::API;

namespace {

constexpr const char* kCoach = "coach@example.com";
constexpr const char* kPassword = "Corner-fl4g";

// A library store against the fake web service.
class StoreCloudStart : public testsupport::ApiFixture {
protected:
    std::vector<testsupport::ScopedHook> hooks;

    void SetUp() override {
        ApiFixture::SetUp();
        base = home.library() + "/Drills";
        std::filesystem::create_directories(base);
        journal = std::make_shared<store_test::FakeJournal>(base);
        // The provider ignores the root and hands out the one journal of the fixture. It captures
        // this, so TearDown takes it out again while the fixture still exists.
        hooks.push_back(testsupport::ScopedHook::viaSetter(&utils::StoreJournal::setProvider,
                                                           [this](const std::string&, const std::string&) {
                                                               return journal;
                                                           }));
        utils::RemoteFileSystem::removeIdsCacheFromStore("Drills");
    }
    void TearDown() override {
        // A test must end with its requests finished; one still running could reach into the next
        // test.
        EXPECT_EQ(utils::RemoteFileSystem::activeRequestsCount.load(), 0);
        hooks.clear();
        ApiFixture::TearDown();
    }
    void login() {
        fake().addAccount(kCoach, kPassword);
        bool done = false;
        API::login(kCoach, kPassword, [&](bool ok, const auto&) {
            EXPECT_TRUE(ok);
            done = true;
        });
        // The answer is delivered while the test pumps, so done turns true inside this wait.
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        settings->put("profile.cache.userAccount",
                      std::async(std::launch::async, [] { return API::account.userInfo.getBlocked(); }).get()->result);
        fake().control("DELETE", "/requests");
    }
    std::size_t folderLookups() {
        // The space at the end of the prefix below closes the path, so a request with a query or a
        // longer name is not counted.
        std::size_t n = 0;
        for (const auto& r : fake().requests())
            if (std::string(r["raw"]).starts_with("GET /api/fs/GetAllFolders ")) ++n;
        return n;
    }

    testsupport::TempHome home;
    std::string base;
    std::shared_ptr<store_test::FakeJournal> journal;
};

TEST_F(StoreCloudStart, StartsOnceAndOnlyWhenSignedIn) {
    utils::StandardFileSystem store(base, "Drills", ".drl");
    std::async(std::launch::async, [&] { store.init(); }).get(); // signed out: nothing sent, not started
    EXPECT_TRUE(fake().requests().empty());
    EXPECT_FALSE(store.get_needsSync());

    login();
    // Both futures are kept in variables: a temporary one from std::async waits in its destructor,
    // and the two starts would run one after the other.
    auto first = std::async(std::launch::async, [&] { store.init(); });
    auto second = std::async(std::launch::async, [&] { store.init(); });
    first.get();
    second.get();
    EXPECT_EQ(folderLookups(), 1u);
    EXPECT_TRUE(store.get_needsSync());
    EXPECT_NE(store.get_cloudParentFolderId(), -1);

    std::async(std::launch::async, [&] { store.init(); }).get(); // started: never again
    EXPECT_EQ(folderLookups(), 1u);

    // With the last two arguments true the store has no cloud part: init sends nothing.
    // set_needsSync(true) then answers false, while set_needsResync(true) still answers true.
    utils::StandardFileSystem moveTarget(base, "Drills", ".drl", true, true);
    std::async(std::launch::async, [&] { moveTarget.init(); }).get();
    EXPECT_EQ(folderLookups(), 1u);
    EXPECT_FALSE(moveTarget.set_needsSync(true));
    EXPECT_TRUE(moveTarget.set_needsResync(true));
    EXPECT_FALSE(moveTarget.get_cloudEnabled());
}

TEST_F(StoreCloudStart, ReadyMadeDocumentsComeFromTheService) {
    login();
    utils::StandardFileSystem store(base, "Drills", ".drl");
    // missing starts with a text, so nullopt at the end proves that the callback ran and delivered
    // nothing.
    std::optional<std::string> missing = "unset", found;
    std::shared_ptr<platform::BitmapData> picture;
    std::async(std::launch::async, [&] {
        store.init();
        auto root = utils::FileSystemItemData::create(utils::FileSystemItemDataType::ROOT, "", "", true);
        // The parent id is known after init, and the listing needs it; the loads then rely on the
        // folders which that listing brings.
        root->cloudId = store.get_cloudParentFolderId();
        store.listCloudFolderBlocked(root, [](const auto&, const auto&) {}); // registers the ready-made folders
        store.loadThumbnail(":Passing Pack/Rondo.drl", true, [&](auto bitmap) { picture = bitmap; });
        store.loadXML(":Passing Pack/None.drl", false, [&](const std::optional<std::string>& t) { missing = t; });
        store.loadXML(":Passing Pack/Rondo.drl", false, [&](const std::optional<std::string>& t) { found = t; });
    }).get();
    EXPECT_NE(picture, nullptr);
    ASSERT_TRUE(found.has_value());
    EXPECT_NE(found->find("<dril"), std::string::npos);
    EXPECT_EQ(missing, std::nullopt);
    // The file is asked for by its name alone, without the :Passing Pack folder.
    EXPECT_NE(apiLog().find("GetXmlByFileKey?fileKey=None.drl&productId=4201"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(base + "/:Passing Pack")); // never on disk
}

// A path whose folders are on disk only in part: each collapsed folder on the way without the next name is listed
// in the cloud, once; an expanded one and a failed listing answer "not there".
TEST_F(StoreCloudStart, LookupByPathListsCollapsedFoldersInTheCloud) {
    login();
    utils::StandardFileSystem store(base, "Drills", ".drl");
    std::async(std::launch::async, [&] { store.init(); }).get();
    // The operation comes by value, so the user name can be added to it here; for a creation the
    // reply is the new id.
    const auto cloud = [&](platform::Json op) {
        op["userName"] = kCoach;
        return fake().control("POST", "/cloud", op);
    };
    const std::int64_t cones = cloud({{"op", "createFolder"}, {"name", "Cones"}, {"parentId", store.get_cloudParentFolderId()}});
    const std::int64_t drill = cloud({{"op", "createDocument"}, {"kind", "drill"}, {"folderId", cones},
                                      {"name", "Cone.drl"}, {"xml", "<dril version=\"4\"/>"}});
    cloud({{"op", "createFolder"}, {"name", "Empty"}, {"parentId", store.get_cloudParentFolderId()}});
    fake().control("DELETE", "/requests");
    // A listing is a request with a number for the folder, so GetAllFolders does not match.
    const auto listings = [&] {
        std::size_t n = 0;
        for (const auto& r : fake().requests())
            if (std::regex_search(std::string(r["raw"]), std::regex("^GET /api/fs/\\d+ "))) ++n;
        return n;
    };
    const auto root = utils::FileSystemItemData::create(utils::FileSystemItemDataType::ROOT, "", "", true);
    root->cloudId = store.get_cloudParentFolderId();
    const auto lookUp = [&](const std::string& path) {
        return std::async(std::launch::async, [&] { return store.getItemDataByItemPath(root, path); }).get();
    };

    const auto found = lookUp("Cones/Cone.drl");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->filePath, "Cones/Cone.drl");
    EXPECT_EQ(found->cloudId, drill);
    EXPECT_EQ(listings(), 2u) << "the root, then Cones";
    EXPECT_TRUE(std::async(std::launch::async, [&] { return store.doesItemExistAnywhere(root, "Cones"); }).get())
        << "a name taken only in the cloud is taken";
    EXPECT_FALSE(std::filesystem::exists(base + "/Cones")) << "a lookup writes nothing to disk";

    // Listed once, a folder's cloud children come from the listing cache.
    const std::size_t before = listings();
    // The second path does not exist, and that answer too comes without a new request.
    EXPECT_NE(lookUp("Cones/Cone.drl"), nullptr);
    EXPECT_EQ(lookUp("Cones/None.drl"), nullptr);
    EXPECT_EQ(listings(), before);

    // Empty does exist in the cloud, so the nullptr comes from the mark on the root.
    root->expanded = true;
    EXPECT_EQ(lookUp("Empty"), nullptr) << "an expanded folder is taken as complete";
    root->expanded = false;
    fake().addFault({{"action", "reply"}, {"status", 500}, {"body", "{}"}, {"path", "^/api/fs/\\d+$"}, {"times", -1}});
    // Without this the cached listing of the root would answer and the fault would not be met.
    utils::StandardFileSystem::resetAllCacheForFolder("Drills");
    EXPECT_EQ(lookUp("Empty/Cone.drl"), nullptr) << "a failed listing counts as an empty folder";
    fake().control("DELETE", "/faults");
}

} // namespace
