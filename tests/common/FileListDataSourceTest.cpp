/*
 * Drives the file list's data source against a real store in a temporary library, and against a
 * scripted cloud side, to check ordering, lookup, cloud merging, journal reactions and re-listing.
 * Most tests write drills to disk, get an initialised source from the fixture, which counts
 * updates and init callbacks, and compare the record tree by its paths. The journal tests run a
 * frame between sending an event and checking its effect. The cloud tests wrap the store in
 * CloudScript, whose replies can fail, come at once or be held until released.
 */
#include "FileListFixture.h"

#include "ForwardingStore.h"
#include "journal/CloudDatabaseEvent.h"

#include <functional>
#include <map>

using namespace filelisttest;
using utils::FileSystemItemData;
using utils::FileSystemItemDataType;

namespace {

// Builds a record in memory, with no file behind it. The path is passed for the name as well, so a
// record made as "A/B" carries the whole of "A/B" as its name.
Item record(const std::string& path, bool folder, std::int64_t timestamp = 0,
            FileSystemItemDataType type = FileSystemItemDataType::LOCAL) {
    auto r = FileSystemItemData::create(type, path, path, folder);
    r->timestamp = timestamp;
    return r;
}

} // namespace

// One table: groups stay in front in both directions; names by lower-cased code units; dates by sign; stable.
TEST_F(FileListTest, SortOrders) {
    // The items are given in their order before sorting, which matters for the stable cases. The
    // expected paths leave out the extra folder "F/U" that the loop adds to each case.
    struct Case {
        const char* name;
        fl::FileListSortBy by;
        fl::FileListSortOrder order;
        std::vector<Item> items;
        std::vector<std::string> expected;
    };
    const auto ready = FileSystemItemDataType::VIRTUAL(1);
    const Case cases[] = {
        {"groups asc", fl::FileListSortBy::NAME, fl::FileListSortOrder::ASC,
         {record("b.drl", false), record("A", true), record(":r", true, 0, ready), record("a.drl", false)},
         {":r", "A", "a.drl", "b.drl"}},
        {"groups desc", fl::FileListSortBy::NAME, fl::FileListSortOrder::DESC,
         {record("a.drl", false), record("A", true), record("B", true), record(":r", true, 0, ready)},
         {":r", "B", "A", "a.drl"}},
        {"digits by code, prefix first", fl::FileListSortBy::NAME, fl::FileListSortOrder::ASC,
         {record("Drill 2", false), record("Drill 10", false), record("Drill", false)},
         {"Drill", "Drill 10", "Drill 2"}},
        {"case-only differences keep their order", fl::FileListSortBy::NAME, fl::FileListSortOrder::ASC,
         {record("b", false), record("B", false), record("a", false)}, {"a", "b", "B"}},
        // "Ω" lower-cases to "ω" (U+03C9), which sorts after every ASCII letter; "É" sorts as "é" (U+00E9).
        {"beyond ASCII", fl::FileListSortBy::NAME, fl::FileListSortOrder::ASC,
         {record("Ωmega", false), record("zulu", false), record("Éclair", false)}, {"zulu", "Éclair", "Ωmega"}},
        {"dates asc, cloud-only first, ties stable", fl::FileListSortBy::DATE, fl::FileListSortOrder::ASC,
         {record("new", false, 300), record("same1", false, 200), record("cloud", false, -1), record("same2", false, 200)},
         {"cloud", "same1", "same2", "new"}},
        {"dates desc after 2038", fl::FileListSortBy::DATE, fl::FileListSortOrder::DESC,
         {record("old", false, 100), record("far", false, 5'000'000'000LL)}, {"far", "old"}},
    };
    for (const auto& c : cases) {
        // The source is never initialised: sortInternal works on the hand-made folder and needs
        // nothing but the two sort settings. They are assigned as fields because the setters would
        // also set off a re-sort of the source's own tree.
        auto s = fl::FileListDataSource::create(store, "");
        s->sortBy = c.by;
        s->sortOrder = c.order;
        auto folder = record("F", true);
        // A sub-folder whose children are null, meaning it was never listed. Sorting its parent
        // must leave that null alone and not put an empty list there, which would look like a
        // folder already listed and found empty.
        auto unlisted = record("F/U", true);
        auto children = std::make_shared<utils::FileSystemItemList>(c.items);
        children->push_back(unlisted);
        folder->set_children(children);
        s->sortInternal(folder);
        auto got = paths(folder);
        // Where "F/U" lands depends on the case, as it sorts among the folders, so it is taken out
        // before the comparison. It was pushed above, so find meets it as long as the sort drops
        // no record.
        got.erase(std::find(got.begin(), got.end(), "F/U"));
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(unlisted->get_children(), nullptr) << c.name;
    }
}

TEST_F(FileListTest, SortReloadAnnouncesOnceAndNotWhileSearching) {
    drill("b.drl");
    drill("a.drl");
    // The fixture attaches its update counter before init, so the announcement of the first
    // listing is the 1 counted here. With no path to navigate to, the init callback still comes,
    // but with null.
    auto s = source();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(initCalls, 1);
    EXPECT_EQ(reached, nullptr);
    EXPECT_EQ(paths(s->rootItemData), (std::vector<std::string>{"a.drl", "b.drl"}));
    s->set_sortBy(fl::FileListSortBy::NAME);
    EXPECT_EQ(updates, 1) << "an equal value changes nothing";
    // A changed value sorts the records already listed and announces once, so the count goes from
    // 1 to 2 and the two names swap.
    s->set_sortOrder(fl::FileListSortOrder::DESC);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(paths(s->rootItemData), (std::vector<std::string>{"b.drl", "a.drl"}));
    // Enough files to give the search a chance of still running when sortReload is called below.
    for (int i = 0; i < 200; ++i) drill("deep/x" + std::to_string(i) + ".drl");
    store->search("x", s->rootFolderItemData, true);
    // The search may already be over at this point, so its state is noted before sortReload. The
    // count is checked only if it was running, since a finished search lets sortReload announce as
    // usual.
    const bool searching = store->isSearching();
    s->sortReload();
    store->cancelSearch();
    if (searching) {
        EXPECT_EQ(updates, 2);
    }
}

TEST_F(FileListTest, LookupAndNavigation) {
    drill("A/B/c.drl");
    // "missing" does not exist, so navigation stops one step early: A and A/B are found and
    // opened, and the callback receives A/B and not null. The levels opened on the way still make
    // a single update.
    auto s = source("A/B/missing");
    EXPECT_EQ(initCalls, 1);
    ASSERT_TRUE(reached);
    EXPECT_EQ(reached->filePath, "A/B") << "the deepest folder found";
    EXPECT_TRUE(reached->expanded);
    EXPECT_EQ(updates, 1);
    // Lookup differs from navigation: a missing part anywhere gives null, not the deepest folder
    // found, as "A/X/c.drl" shows. Case counts as well, so "a" and "A/b" miss although "A" and
    // "A/B" exist.
    struct Case {
        std::string path;
        bool list;
        bool found;
    } cases[] = {{"", false, true}, {"A", false, true}, {"A/B/c.drl", false, true}, {"a", false, false},
                 {"A/X/c.drl", false, false}, {"A/b", false, false}};
    for (const auto& c : cases) {
        const auto item = s->getItemDataByItemPath(c.path, c.list);
        EXPECT_EQ(bool(item), c.found) << c.path;
        if (item) {
            EXPECT_EQ(item->filePath, c.path);
        }
    }
    EXPECT_EQ(s->getItemDataByItemPath(""), s->rootItemData);

    // Ready-made paths: a bought folder is ":" and its name, shown inside the purchases folder, and so is found
    // there, with what it holds; a plain name is not looked for inside a ready-made folder.
    const auto bought = FileSystemItemDataType::VIRTUAL(3), pack = FileSystemItemDataType::VIRTUAL(2);
    // The tree is put together by hand: the top holds ":My Purchases" and ":Passing Pack", and the
    // purchases folder holds ":Bought Set" and a plain "A/B". The paths of the bought records do
    // not mention the purchases folder they sit in.
    auto purchases = record(":My Purchases", true, 0, bought);
    auto set = record(":Bought Set", true, 0, bought);
    set->set_children(std::make_shared<utils::FileSystemItemList>(
        utils::FileSystemItemList{record(":Bought Set/Finishing.drl", false, 0, bought)}));
    // A plain record within a ready-made folder, there to show that the search does not go in
    // after plain names: "A/B" must come back as not found.
    auto other = record("A/B", true);
    purchases->set_children(std::make_shared<utils::FileSystemItemList>(utils::FileSystemItemList{set, other}));
    auto passing = record(":Passing Pack", true, 0, pack);
    passing->set_children(std::make_shared<utils::FileSystemItemList>(
        utils::FileSystemItemList{record(":Passing Pack/Rondo.drl", false, 0, pack)}));
    auto top = record("", true, 0, FileSystemItemDataType::ROOT);
    top->set_children(std::make_shared<utils::FileSystemItemList>(utils::FileSystemItemList{purchases, passing}));
    // ":Bought Set/Finishing.drl" has no match for its first part directly under the top, so it is
    // found by way of ":My Purchases". ":Passing Pack/Rondo.drl" is reached directly. "Bought Set"
    // without the colon is a plain name and matches nothing.
    for (const auto& [path, found] : std::vector<std::pair<std::string, bool>>{
             {":My Purchases", true}, {":Bought Set", true}, {":Bought Set/Finishing.drl", true},
             {":Passing Pack/Rondo.drl", true}, {":Bought Set/Gone.drl", false}, {":Nothing", false},
             {"A/B", false}, {"Bought Set", false}}) {
        // The internal lookup takes the folder to start from, so the hand-made tree can be
        // searched without becoming part of the source.
        const auto item = s->getItemDataByItemPathInternal(path, top);
        EXPECT_EQ(bool(item), found) << path;
        if (item) {
            EXPECT_EQ(item->filePath, path);
        }
    }

    drill("Q/R/s.drl");
    // A second source, made directly and not through the fixture, so its init leaves the counters
    // alone. It has listed the root only, so Q is known but its contents are not.
    auto fresh = fl::FileListDataSource::create(store, "");
    fresh->init({});
    // The lookup without the flag has to come first, because the one with the flag lists Q and Q/R
    // on its way to the file.
    EXPECT_FALSE(fresh->getItemDataByItemPath("Q/R/s.drl")) << "unlisted folders are not listed without the flag";
    EXPECT_TRUE(fresh->getItemDataByItemPath("Q/R/s.drl", true));
    s->dispose();
    fresh->dispose();
}

// Under a root label every path is still found below the store's root folder.
TEST_F(FileListTest, LabelledRootLookups) {
    drill("A/b.drl");
    auto s = source("", std::string("Library"));
    // A label adds a level: the outer root has one child, the store's root folder, which bears the
    // label as its name. Both have the empty path, hence the single "" here.
    ASSERT_EQ(paths(s->rootItemData), std::vector<std::string>{""});
    EXPECT_EQ(s->rootItemData->get_children()->front(), s->rootFolderItemData);
    EXPECT_EQ(s->rootFolderItemData->fileName, "Library");
    // Two records share the empty path, and the lookup settles on the outer one. Other paths are
    // resolved below the labelled folder, so the parent of "A" is that folder and not the outer
    // root.
    EXPECT_EQ(s->getItemDataByItemPath(""), s->rootItemData);
    ASSERT_TRUE(s->getItemDataByItemPath("A"));
    EXPECT_EQ(s->getItemDataByItemPath("A")->get_parent(), s->rootFolderItemData);
    EXPECT_TRUE(s->getItemDataByItemPath("A/b.drl", true));
    s->dispose();
}

TEST_F(FileListTest, CloudMerge) {
    drill("local.drl");
    auto s = source();
    const auto root = s->rootFolderItemData;
    const auto local = s->getItemDataByItemPath("local.drl");
    // Makes a record as a cloud listing would deliver it. cloudMergeItems is handed only the list,
    // so the parent set here is what ties each record to its folder.
    auto cloudRecord = [&](const std::string& path, std::int64_t id) {
        auto r = FileSystemItemData::create(FileSystemItemDataType::CLOUD, path, path, false);
        r->parent = root;
        r->cloudId = id;
        r->cloudTimestamp = 77;
        return r;
    };
    auto listing = std::make_shared<utils::FileSystemItemList>(
        utils::FileSystemItemList{cloudRecord("local.drl", 5), cloudRecord("remote.drl", 6)});
    // "local.drl" matches a record already there, which turns into LOCAL_CLOUD and takes over id 5
    // and timestamp 77. "remote.drl" matches nothing and is added as CLOUD. The second call finds
    // both paths present and so must add neither again.
    s->cloudMergeItems(listing);
    s->cloudMergeItems(listing);
    EXPECT_EQ(paths(root), (std::vector<std::string>{"local.drl", "remote.drl"})) << "merging twice adds nothing";
    // Compares pointers, not contents: whoever already holds the local record has to see the
    // merged values in it.
    EXPECT_EQ(s->getItemDataByItemPath("local.drl"), local) << "the local record stays the same object";
    EXPECT_EQ(local->type, FileSystemItemDataType::LOCAL_CLOUD);
    EXPECT_EQ(local->cloudId, 5);
    EXPECT_EQ(local->cloudTimestamp, 77);
    EXPECT_EQ(s->getItemDataByItemPath("remote.drl")->type, FileSystemItemDataType::CLOUD);

    // The flag is cleared by hand to stand for a folder closed before its cloud reply came in.
    root->expanded = false;
    s->cloudMergeItems(std::make_shared<utils::FileSystemItemList>(utils::FileSystemItemList{cloudRecord("x.drl", 9)}));
    EXPECT_FALSE(s->getItemDataByItemPath("x.drl")) << "a collapsed folder merges nothing";
    s->dispose();
}

// Journal events: found records change in place; unknown paths re-list their expanded parent.
TEST_F(FileListTest, JournalEvents) {
    drill("A/one.drl");
    drill("A/Sub/deep.drl");
    drill("Closed/x.drl");
    // Navigating to A/Sub leaves the root, A and A/Sub expanded. "Closed" is known as a record but
    // was never opened, and the checks below rely on that difference.
    auto s = source("A/Sub");
    std::vector<std::string> icons;
    s->addEventListener(fl::FileListDataSourceEvent::UPDATE_ICON,
                        [&](fl::FileListDataSourceEvent& e) { icons.push_back(e.item->filePath); });
    app->runFrames(2);
    // The journal is found by name, so "Drills" has to be the name the fixture gave the store, or
    // the source would not hear these events.
    const auto journal = utils::CloudDatabase::getInstance("Drills");
    const auto one = s->getItemDataByItemPath("A/one.drl");

    // The path is already listed, so its record is changed in place: `one`, fetched before the
    // event, shows the new type and id. What is announced is an icon update for that one path.
    journal->dispatchUpload("A/one.drl", 42);
    app->runFrames(1);
    EXPECT_EQ(one->type, FileSystemItemDataType::LOCAL_CLOUD);
    EXPECT_EQ(one->cloudId, 42);
    EXPECT_EQ(icons, std::vector<std::string>{"A/one.drl"});

    // A new file in an open folder: the folder and its expanded sub-folders are listed again, still expanded.
    const int before = updates;
    drill("A/two.drl");
    utils::CloudDatabase::getInstance("Drills")->addCloudAction2("A/two.drl", false,
                                                                 utils::FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED,
                                                                 std::nullopt, 0, -1);
    app->runFrames(1);
    EXPECT_EQ(updates, before + 1);
    EXPECT_TRUE(s->getItemDataByItemPath("A/two.drl"));
    // The records are looked up afresh, as the re-listing may have put new objects in their place.
    ASSERT_TRUE(s->getItemDataByItemPath("A/Sub"));
    EXPECT_TRUE(s->getItemDataByItemPath("A/Sub")->expanded);
    EXPECT_TRUE(s->getItemDataByItemPath("A/Sub/deep.drl"));

    // A file in a folder never opened: nothing.
    const int quiet = updates;
    journal->dispatchDownload("Closed/y.drl");
    app->runFrames(1);
    EXPECT_EQ(updates, quiet);

    // REMOVE: gone from its folder; a path taken again is re-listed instead of dropped.
    std::filesystem::remove(base + "/A/one.drl");
    journal->dispatchRemove("A/one.drl");
    app->runFrames(1);
    EXPECT_FALSE(s->getItemDataByItemPath("A/one.drl"));
    const auto two = s->getItemDataByItemPath("A/two.drl");
    journal->dispatchRemove("A/two.drl");
    app->runFrames(1);
    EXPECT_TRUE(s->getItemDataByItemPath("A/two.drl")) << "the file still stands at that path";

    // The expanded sub-folder vanished: the reload still ends with an update.
    std::filesystem::remove_all(base + "/A/Sub");
    const int beforeVanish = updates;
    journal->dispatchDownload("A/new.drl");
    app->runFrames(1);
    EXPECT_EQ(updates, beforeVanish + 1);
    EXPECT_FALSE(s->getItemDataByItemPath("A/Sub"));
    s->dispose();
}

namespace {

// The real store with a scripted cloud side: each listing answers from the script, at once or when released.
struct CloudScript : ForwardingStore {
    using ForwardingStore::ForwardingStore;
    // A default Answer is a successful, empty listing given at once. `fails` takes precedence over
    // the entries, and `virtualKind` makes all entries of the listing ready-made records instead
    // of cloud ones.
    struct Answer {
        bool fails = false;
        std::vector<std::pair<std::string, bool>> entries;  // name, folder
        bool later = false;
        bool virtualKind = false;
    };
    bool get_cloudEnabled() const override { return cloud; }
    std::int64_t get_cloudParentFolderId() const override { return 1; }
    bool listCloudFolder(const Item& folder, ListCallback callback, bool) override {
        asked.push_back(folder->filePath);
        const auto it = script.find(folder->filePath);
        // Copied, and captured by value in the reply, so a held reply keeps its answer even if the
        // test changes the script before releasing it.
        const Answer answer = it == script.end() ? Answer{} : it->second;
        auto reply = [folder, callback, answer] {
            // A failure is told by a null list in the callback. The call itself returns true in
            // every case, meaning that a reply will come.
            if (answer.fails) return callback(folder, nullptr);
            auto list = std::make_shared<utils::FileSystemItemList>();
            // Ids start at 100 for each listing, so they are unique within one folder but repeat
            // across folders.
            std::int64_t id = 100;
            for (const auto& [name, isFolder] : answer.entries) {
                // The root has the empty path, so its entries get no leading slash: "Remote" in
                // the root stays "Remote", and "Inner" in that gives "Remote/Inner".
                const std::string path = folder->filePath.empty() ? name : folder->filePath + "/" + name;
                auto item = utils::FileSystemItemData::create(
                    answer.virtualKind ? FileSystemItemDataType::VIRTUAL(1) : FileSystemItemDataType::CLOUD, name, path,
                    isFolder);
                item->parent = folder;
                item->cloudId = id++;
                list->push_back(item);
            }
            callback(folder, list);
        };
        if (answer.later)
            held.push_back(reply);
        else
            reply();
        return true;
    }
    bool listCloudFolderBlocked(const Item& folder, ListCallback callback, bool withReadyMade) override {
        return listCloudFolder(folder, std::move(callback), withReadyMade);
    }
    void release() {
        // A reply may ask for further folders and so push to `held`. Moving the replies out first
        // keeps the loop's iterators valid and leaves the new requests for the next release, which
        // lets a test go one step at a time.
        auto replies = std::move(held);
        held.clear();
        for (auto& reply : replies) reply();
    }
    bool cloud = true;
    std::map<std::string, Answer> script;
    std::vector<std::string> asked;
    std::vector<std::function<void()>> held;
};

} // namespace

// Every way a cloud listing can end completes its request and calls the init callback exactly once.
TEST_F(FileListTest, CloudInitialisation) {
    drill("Local/a.drl");
    using Answer = CloudScript::Answer;
    // For "Remote/Inner" the root answers with Remote, Remote is asked and answers with Inner, and
    // Inner is asked last and gets the default empty answer, which makes three requests. A failed
    // root listing gives null even for "Local", which exists on disk. The ready-made ":Pack" is
    // never asked, so navigation ends there with null.
    struct Case {
        const char* name;
        std::string navigateTo;
        std::map<std::string, Answer> script;
        bool switchOffBeforeReply;
        const char* reached;  // "" for null
        std::vector<std::string> asked;
    } cases[] = {
        {"plain listing", "", {{"", Answer{.entries = {{"Remote", true}}}}}, false, "", {""}},
        {"plain listing fails", "", {{"", Answer{.fails = true}}}, false, "", {""}},
        {"path through cloud-only folders", "Remote/Inner",
         {{"", Answer{.entries = {{"Remote", true}}}}, {"Remote", Answer{.entries = {{"Inner", true}}}}},
         false, "Remote/Inner", {"", "Remote", "Remote/Inner"}},
        {"root listing fails while navigating", "Local", {{"", Answer{.fails = true}}}, false, "", {""}},
        {"path not found", "Nowhere/x", {{"", Answer{}}}, false, "", {""}},
        {"cloud switched off before the reply", "Local", {{"", Answer{.later = true}}}, true, "Local", {""}},
        {"path through a ready-made folder", ":Pack/Inner",
         {{"", Answer{.entries = {{":Pack", true}}, .virtualKind = true}}}, false, "", {""}},
    };
    for (const auto& c : cases) {
        auto scripted = std::make_shared<CloudScript>(store);
        scripted->script = c.script;
        auto s = fl::FileListDataSource::create(scripted, c.navigateTo);
        int calls = 0;
        Item got;
        s->init([&](const Item& item) {
            ++calls;
            got = item;
        });
        if (c.switchOffBeforeReply) {
            // The switch has to be off before the held reply is released. The request must still
            // be completed, and "Local" is then reached from disk with no further cloud request.
            scripted->cloud = false;
            scripted->release();
        }
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_FALSE(s->hasPendingCloudRequests()) << c.name;
        EXPECT_EQ(got ? got->filePath : std::string(), c.reached) << c.name;
        EXPECT_EQ(scripted->asked, c.asked) << c.name;
        s->dispose();
    }
}

// Re-listing after a journal event goes top down, one folder after the previous one's cloud reply.
TEST_F(FileListTest, ReloadOrder) {
    drill("A/A1/x.drl");
    drill("A/A2/x.drl");
    drill("B/B1/x.drl");
    auto scripted = std::make_shared<CloudScript>(store);
    auto s = fl::FileListDataSource::create(scripted, "");
    s->init({});
    // Parents come before their sub-folders, because the lookup of "A/A1" needs A to be listed
    // already. The script is still empty here, so every reply comes at once.
    for (const char* path : {"A", "B", "A/A1", "A/A2", "B/B1"}) s->listCloudFolder(s->getItemDataByItemPath(path));
    scripted->asked.clear();
    // From here on replies are held, which leaves the reload waiting after each folder. `asked`
    // was cleared just before, so it contains the reload's requests only.
    for (const char* path : {"", "A", "B", "A/A1", "A/A2", "B/B1"}) scripted->script[path] = CloudScript::Answer{.later = true};
    s->reloadFolderStructure(nullptr);
    std::vector<std::string> order;
    // Each round notes the newest request and then answers it, which sets off the next one. The
    // order is level by level: B comes before A/A1. The limit of 10 is above the six folders
    // expected and ends the loop should the reload keep asking.
    for (int i = 0; i < 10 && !scripted->held.empty(); ++i) {
        order.push_back(scripted->asked.back());
        scripted->release();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"", "A", "B", "A/A1", "A/A2", "B/B1"}));
    EXPECT_FALSE(s->hasPendingCloudRequests());
    EXPECT_TRUE(s->getItemDataByItemPath("B/B1")->expanded) << "expanded folders stay expanded";
    s->dispose();
}
