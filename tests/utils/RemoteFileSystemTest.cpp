/*
 * Checks the parts of the cloud client that need no service: names for local copies, dates,
 * records made from JSON, ready-made trees and the listing cache. Replies are written as JSON text
 * in the tests and passed straight to the parsing methods. Trees are flattened to indented paths,
 * so that a whole tree can be compared at once. The ready-made registry and the cache's clock are
 * static, so a test that uses them has to set them itself.
 */
#include "cloudclient/ReadyMadeFileSystem.h"
#include "cloudclient/RemoteFileSystem.h"
#include "cloudclient/RemoteFileSystemCache.h"

#include "support/TempHome.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

using platform::Json;
using utils::FileSystemItemData;
using utils::FileSystemItemDataType;
using utils::ReadyMadeFileSystem;
using utils::RemoteFileSystem;
using utils::RemoteFileSystemCache;

namespace {

class RemoteFileSystemTest : public ::testing::Test {
protected:
    // The folder is Sessions whatever the extension. The mutex is the fixture's own, so file
    // systems made in one test share one lock.
    std::unique_ptr<RemoteFileSystem> make(const std::string& extension) {
        return std::make_unique<RemoteFileSystem>(home.library() + "/Sessions", "Sessions", extension, false, mutex);
    }
    // Walks the tree depth first and puts two spaces before each path per level: a child's lines
    // come back from the recursion already indented and get two more. A null list gives "(none)",
    // which tells it from an empty one.
    std::vector<std::string> paths(const std::shared_ptr<utils::FileSystemItemList>& list) {
        std::vector<std::string> out;
        if (!list) return {"(none)"};
        for (const auto& item : *list) {
            out.push_back(item->filePath);
            if (const auto children = item->get_children()) {
                for (const auto& p : paths(children)) out.push_back("  " + p);
            }
        }
        return out;
    }

    testsupport::TempHome home;
    std::recursive_mutex mutex;
};

TEST_F(RemoteFileSystemTest, LocalCopyNames) {
    const auto rfs = make(".ses");
    // A number after "-local-" is counted up, so 9 gives 10 and 007 gives 8. The numbered form
    // matches in any case and comes out in lower case, while a bare "-LOCAL" is no postfix and
    // gets one added. In "-local-1x" the tail is no number, so the whole name is kept and
    // extended.
    const std::pair<const char*, const char*> cases[] = {
        {"N.ses", "N-local.ses"},          {"N-local.ses", "N-local-1.ses"},      {"N-local-9.ses", "N-local-10.ses"},
        {"N-LOCAL.ses", "N-LOCAL-local.ses"}, {"N-LOCAL-2.ses", "N-local-3.ses"}, {"N-local-007.ses", "N-local-8.ses"},
        {"a-local-1x.ses", "a-local-1x-local.ses"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(rfs->addLocalPostfix(name), expected) << name;
}

TEST_F(RemoteFileSystemTest, ServiceDatesReadAsLocalTime) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 124 and 2 stand for March 2024. The -1
    // leaves it to mktime whether summer time applies.
    t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 14, t.tm_min = 7, t.tm_sec = 9, t.tm_isdst = -1;
    // mktime gives seconds and the parser milliseconds. The .123 of the first input is dropped, as
    // both inputs must give the same whole second.
    const double expected = double(std::mktime(&t)) * 1000;
    EXPECT_EQ(RemoteFileSystem::parseCloudTimestamp("2024-03-05T14:07:09.123"), expected);
    EXPECT_EQ(RemoteFileSystem::parseCloudTimestamp("2024-03-05 14:07:09"), expected);
    // A date without a time is refused, and so is a trailing Z: the text is read as local time and
    // may name no zone.
    for (const char* bad : {"", "yesterday", "2024-03-05", "2024-03-05T14:07:09Z"}) {
        EXPECT_FALSE(RemoteFileSystem::parseCloudTimestamp(bad)) << bad;
    }
}

TEST_F(RemoteFileSystemTest, CloudRecordsTakeFallbacksAndRefuseBadNames) {
    const auto rfs = make(".ses");
    auto folder = FileSystemItemData::create(FileSystemItemDataType::CLOUD, "U12", "U12", true);
    // The two dates differ on purpose: 1700000000 falls in November 2023, so the checks below show
    // that cloudTimestamp comes from the Unix field and the shown date from the text field.
    const auto session = rfs->createItemDataFromCloudSession(folder, Json::parse(
        R"({"Id":7,"Title":"Week 1.SES","CreationDateUnix":1700000000,"CreationDate":"2024-03-05T14:07:09.5"})"));
    ASSERT_TRUE(session);
    // The title's extension is cut whatever its case, and the path gets the file system's own
    // ".ses" instead.
    EXPECT_EQ(session->fileName, "Week 1");
    EXPECT_EQ(session->filePath, "U12/Week 1.ses");
    EXPECT_EQ(session->cloudTimestamp, 1700000000);
    EXPECT_EQ(session->date, " 5 Mar 2024");
    // In turn: a parent reference, a name with a separator, no id, an id given as text, a name
    // that is a number, and an array in place of an object.
    for (const char* bad : {R"({"Id":7,"FolderName":".."})", R"({"Id":7,"FolderName":"a/b"})", R"({"FolderName":"ok"})",
                            R"({"Id":"7","FolderName":"ok"})", R"({"Id":7,"FolderName":3})", R"([])"}) {
        EXPECT_FALSE(rfs->createItemDataFromCloudFolder(folder, Json::parse(bad))) << bad;
    }
}

TEST_F(RemoteFileSystemTest, ReadyMadeTrees) {
    // The registry is static and outlives a test, so folders registered earlier in the same
    // process would still resolve here.
    ReadyMadeFileSystem::resetRegistries();
    auto cache = std::make_shared<RemoteFileSystemCache>("Drills");
    ReadyMadeFileSystem readyMade(cache, ".drl", false);
    const Json reply = Json::parse(R"({"Success":true,"Folders":[
        {"Name":"Pack","Id":42,"FolderType":1,"Data":[{"Name":"Sub","Type":0},{"Name":"Sub\\Drill.drl","Type":1},
            {"Name":"Lost\\Orphan.drl","Type":1},{"Name":"Top.drl","Type":1,"IsDownloaded":true},{"Name":"..\\x.drl","Type":1}]},
        {"Name":"Bought","Id":7,"FolderType":3,"Data":[{"Name":"B.drl","Type":1,"IsDownloaded":0}]},
        {"Name":"Odd","Id":9,"FolderType":8,"Data":[]},
        {"Name":"More","Id":8,"FolderType":3,"Data":[]}]})");
    auto root = RemoteFileSystemCache::createItem(FileSystemItemDataType::ROOT);
    const auto top = readyMade.buildFromReply(root, reply);
    // Orphan.drl is left out because no record names its folder Lost, x.drl because its path
    // climbs out of Pack, and Odd because of its FolderType. Both folders of type 3 are gathered
    // under My Purchases, even the empty one.
    EXPECT_EQ(paths(top), (std::vector<std::string>{":Pack", "  :Pack/Sub", "    :Pack/Sub/Drill.drl", "  :Pack/Top.drl",
                                                     ":My Purchases", "  :Bought", "    :Bought/B.drl", "  :More"}));
    EXPECT_EQ((*top)[0]->type, FileSystemItemDataType::VIRTUAL(2));
    // Follows My Purchases, Bought, B.drl. Its IsDownloaded is 0, which makes the drill new.
    EXPECT_EQ((*(*(*top)[1]->get_children())[0]->get_children())[0]->isNew, true);
    EXPECT_EQ(ReadyMadeFileSystem::getReadyMadeFolderName(3), "My Purchases");

    const auto key = ReadyMadeFileSystem::getReadyMadeItemDataFromPath("Pack/Sub/Drill.drl");
    // The name in the reply holds one backslash once JSON is parsed, but the file key holds two:
    // the separator is kept in its escaped form.
    EXPECT_EQ(key.fileKey, "Sub\\\\Drill.drl");
    EXPECT_EQ(key.productId, 42);
    // The folder is registered, but the path names no item in it, so there is no key to return.
    EXPECT_THROW(ReadyMadeFileSystem::getReadyMadeItemDataFromPath("Pack"), std::invalid_argument);
    EXPECT_THROW(ReadyMadeFileSystem::getReadyMadeItemDataFromPath("Other/X.drl"), std::invalid_argument);

    // A virtual folder lists what lies directly in it, not a sibling whose name extends it.
    const Json siblings = Json::parse(R"({"Success":true,"Folders":[{"Name":"Pack","Id":42,"FolderType":1,"Data":[
        {"Name":"Sub","Type":0},{"Name":"Subway","Type":0},{"Name":"Sub\\A.drl","Type":1},{"Name":"Subway\\B.drl","Type":1}]}]})");
    auto sub = FileSystemItemData::create(FileSystemItemDataType::VIRTUAL(2), "Sub", ":Pack/Sub", true);
    EXPECT_EQ(paths(readyMade.buildFromReply(sub, siblings)), std::vector<std::string>{":Pack/Sub/A.drl"});

    // The last argument leaves out drills lying directly in a ready-made folder. Two of the full
    // tree's eight entries go, which gives the six below; the drill inside Sub stays.
    ReadyMadeFileSystem foldersOnly(cache, ".drl", true);
    EXPECT_EQ(paths(foldersOnly.buildFromReply(root, reply))[1], "  :Pack/Sub");
    EXPECT_EQ(paths(foldersOnly.buildFromReply(root, reply)).size(), 6u);  // no :Pack/Top.drl, no :Bought/B.drl
}

TEST_F(RemoteFileSystemTest, ListingCacheOperations) {
    RemoteFileSystemCache cache("Drills");
    const auto file = home.library() + "/FileSystem-Drills-Remote.ser";
    const auto record = [](const char* name, const char* path, std::int64_t id, bool folder) {
        auto r = FileSystemItemData::create(FileSystemItemDataType::CLOUD, name, path, folder);
        r->cloudId = id;
        return r;
    };
    auto root = RemoteFileSystemCache::createItem(FileSystemItemDataType::ROOT);
    root->cloudId = 1;
    // Puts the cache into the state that the cases start from: the root (id 1) holds folder A and
    // drill d, and A (id 2) holds drill e. The reset comes first so that nothing of the previous
    // case is left.
    const auto fill = [&] {
        cache.resetCache();
        cache.cacheCloudFolderContent(root, std::make_shared<utils::FileSystemItemList>(utils::FileSystemItemList{
                                                record("A", "A", 2, true), record("d", "d.drl", 3, false)}));
        cache.cacheCloudFolderContent(record("A", "A", 2, true), std::make_shared<utils::FileSystemItemList>(
                                                                      utils::FileSystemItemList{record("e", "A/e.drl", 4, false)}));
    };
    // A folder that is not cached reads as "(none)", one cached without content as an empty list.
    // The "delete" case needs the difference: A stays cached after its last drill is gone.
    const auto names = [&](std::int64_t id) {
        std::vector<std::string> out;
        const auto items = cache.getCloudFolderById(id);
        if (!items) return std::vector<std::string>{"(none)"};
        for (const auto& i : *items) out.push_back(i->filePath);
        return out;
    };
    struct Case {
        std::string name;
        std::function<void()> change;
        std::vector<std::string> root;
        std::vector<std::string> folderA;
        bool fileKept;
    };
    // A change that the cache can follow edits the lists in place. One that it cannot follow, such
    // as an unknown id in a rename or a new item with id -1, empties the whole cache and removes
    // its file, so that the next listing asks the service.
    const Case cases[] = {
        {"filled", [] {}, {"A", "d.drl"}, {"A/e.drl"}, true},
        {"create", [&] { cache.create("A/n.drl", 9, 5, false); }, {"A", "d.drl"}, {"A/e.drl", "A/n.drl"}, true},
        {"create, parent not cached", [&] { cache.create("B/n.drl", 9, 5, false); }, {"A", "d.drl"}, {"A/e.drl"}, true},
        {"create with id -1", [&] { cache.create("A/n.drl", -1, 5, false); }, {"(none)"}, {"(none)"}, false},
        {"rename document", [&] { cache.renameItem(3, "r.drl"); }, {"A", "r.drl"}, {"A/e.drl"}, true},
        {"rename folder drops its content", [&] { cache.renameItem(2, "B"); }, {"B", "d.drl"}, {"(none)"}, true},
        {"rename not cached", [&] { cache.renameItem(99, "x"); }, {"(none)"}, {"(none)"}, false},
        {"move into A", [&] { cache.moveRenameItem(3, 2, std::nullopt); }, {"A"}, {"(none)"}, true},
        {"move to its own parent", [&] { cache.moveRenameItem(3, 1, std::nullopt); }, {"(none)"}, {"(none)"}, false},
        {"delete", [&] { cache.deleteFromCache("A/e.drl"); }, {"A", "d.drl"}, {}, true},
        {"delete not cached", [&] { cache.deleteFromCache("Z"); }, {"A", "d.drl"}, {"A/e.drl"}, true},
        {"reset folder", [&] { cache.resetFolder("A"); }, {"A", "d.drl"}, {"(none)"}, true},
        {"reset the root", [&] { cache.resetFolder(""); }, {"(none)"}, {"(none)"}, false},
        // Found by cloud id and kind wherever the cache holds the item, as after a move in the cloud.
        {"reset the folder holding e", [&] { cache.resetFolderHolding(4, false); }, {"A", "d.drl"}, {"(none)"}, true},
        {"reset the folder holding A", [&] { cache.resetFolderHolding(2, true); }, {"(none)"}, {"(none)"}, false},
        {"reset the folder holding a folder of e's id", [&] { cache.resetFolderHolding(4, true); }, {"A", "d.drl"},
         {"A/e.drl"}, true},
        // The walk to A makes the root's record anew: the root is listed again, not served as holding A alone.
        {"subfolder listed after a reset",
         [&] {
             cache.resetCache();
             cache.cacheCloudFolderContent(record("A", "A", 2, true), std::make_shared<utils::FileSystemItemList>(
                                                                           utils::FileSystemItemList{record("e", "A/e.drl", 4, false)}));
         },
         {"(none)"}, {"A/e.drl"}, true},
    };
    for (const auto& c : cases) {
        fill();
        c.change();
        EXPECT_EQ(names(1), c.root) << c.name;
        EXPECT_EQ(names(2), c.folderA) << c.name;
        // The file tells a full reset from the loss of one listing, where it stays with what is
        // still known.
        EXPECT_EQ(std::filesystem::exists(file), c.fileKept) << c.name;
    }

    // The one-day rule, on a set clock: a new run refuses an old tree until it lists again.
    fill();
    // Twice the lifetime ahead puts the tree stored by the last fill well past its limit. The
    // value is captured by copy, so the clock stands still.
    const auto later = RemoteFileSystemCache::now() + 2 * RemoteFileSystemCache::LIFETIME;
    const auto clock = testsupport::ScopedHook::viaSetter(&RemoteFileSystemCache::setClock, [later] { return later; });
    // A second object has to take the tree from the file, as a new run would.
    RemoteFileSystemCache fresh("Drills");
    EXPECT_EQ(fresh.getCloudFolderById(1), nullptr);
    // Listing again under the same late clock makes the root readable. It holds one record, not
    // the two of the old tree.
    fresh.cacheCloudFolderContent(root, std::make_shared<utils::FileSystemItemList>(utils::FileSystemItemList{record("d", "d.drl", 3, false)}));
    EXPECT_EQ(fresh.getCloudFolderById(1)->size(), 1u);

}

} // namespace
