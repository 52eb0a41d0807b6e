#include "StoreFixture.h"

#include "utils/FileSystemItemData.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using store_test::StoreTest;
using utils::FileSystemItemData;
using utils::FileSystemItemDataPtr;
using utils::FileSystemItemDataType;

std::map<std::string, FileSystemItemDataPtr> byPath(const FileSystemItemDataPtr& folder) {
    std::map<std::string, FileSystemItemDataPtr> out;
    if (const auto children = folder->get_children())
        for (const auto& child : *children) out[child->filePath] = child;
    return out;
}

TEST_F(StoreTest, ListingKeepsDocumentsAndFoldersWithTheirCloudState) {
    put("Rondo.drl");
    put("Upper.DRL");
    put("notes.txt");
    put("noextension");
    folder(".hidden");
    folder("x.drl");
    put("Warm-ups/Inner.drl");
    journal->put("Upper.DRL", false, 42, 1700000000);
    journal->put("Rondo.drl", false, -1);
    journal->put("x.drl", true, 7, 1600000000);

    const auto rootItem = root();
    ASSERT_TRUE(store->listFolder(rootItem));
    auto items = byPath(rootItem);
    ASSERT_EQ(items.size(), 5u);
    struct Expected {
        const char* path;
        const char* name;
        bool folder;
        FileSystemItemDataType type;
        std::int64_t cloudId;
        std::int64_t cloudTimestamp;
    } expected[] = {
        {"Rondo.drl", "Rondo", false, FileSystemItemDataType::LOCAL, -1, -1},
        {"Upper.DRL", "Upper", false, FileSystemItemDataType::LOCAL_CLOUD, 42, 1700000000},
        {".hidden", ".hidden", true, FileSystemItemDataType::LOCAL, -1, -1},
        {"x.drl", "x.drl", true, FileSystemItemDataType::LOCAL_CLOUD, 7, 1600000000},
        {"Warm-ups", "Warm-ups", true, FileSystemItemDataType::LOCAL, -1, -1},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.path);
        ASSERT_TRUE(items.count(e.path));
        const auto& item = items[e.path];
        EXPECT_EQ(item->fileName, e.name);
        EXPECT_EQ(item->folder, e.folder);
        EXPECT_EQ(item->type, e.type);
        EXPECT_EQ(item->cloudId, e.cloudId);
        EXPECT_EQ(item->cloudTimestamp, e.cloudTimestamp);
        EXPECT_EQ(item->get_parent(), rootItem);
        EXPECT_EQ(item->get_children(), nullptr);
        EXPECT_EQ(item->date, FileSystemItemData::formatDate(item->timestamp));
    }

    // Relisting reuses records, keeps their mark and resets their view state; a vanished entry goes.
    items["Rondo.drl"]->isNew = true;
    items["Warm-ups"]->expanded = true;
    items["Warm-ups"]->checked = true;
    ASSERT_TRUE(store->listFolder(items["Warm-ups"]));
    std::filesystem::remove(base + "/Upper.DRL");
    ASSERT_TRUE(store->listFolder(rootItem, false));
    auto again = byPath(rootItem);
    EXPECT_EQ(again.size(), 4u);
    EXPECT_EQ(again["Rondo.drl"], items["Rondo.drl"]);
    EXPECT_TRUE(again["Rondo.drl"]->isNew);
    EXPECT_FALSE(again["Warm-ups"]->expanded || again["Warm-ups"]->checked);
    EXPECT_EQ(again["Warm-ups"]->get_children(), nullptr);
    EXPECT_EQ(again["x.drl"]->type, FileSystemItemDataType::LOCAL); // without cloud state

    utils::StandardFileSystem foldersOnly(base, "Drills", ".drl", true, true);
    ASSERT_TRUE(foldersOnly.listFolder(rootItem));
    EXPECT_EQ(byPath(rootItem).size(), 3u);

    for (const auto& kind : {FileSystemItemDataType::CLOUD, FileSystemItemDataType::CREATE_FOLDER,
                             FileSystemItemDataType::VIRTUAL(1)}) {
        auto other = FileSystemItemData::create(kind, "Warm-ups", "Warm-ups", true);
        EXPECT_TRUE(store->listFolder(other));
        ASSERT_NE(other->get_children(), nullptr);
        EXPECT_TRUE(other->get_children()->empty());
    }
}

TEST_F(StoreTest, ListingFailuresTellWhy) {
    put("file.drl");
    put("plain");
    struct Case {
        const char* path;
        const char* diagnosis;
    } cases[] = {
        {"file.drl", "Is not directory"},
        {"missing", "Not exists"},
        {"missing/deeper", "Parent not exists"},
        {"plain/inside", "Parent is not directory"},
    };
    for (const auto& c : cases) {
        auto item = FileSystemItemData::create(FileSystemItemDataType::LOCAL, "", c.path, true);
        const auto before = reportCount();
        EXPECT_FALSE(store->listFolder(item)) << c.path;
        ASSERT_EQ(reportCount(), before + 1) << c.path;
        EXPECT_NE(reports->reports.back().find(std::string("Information: ") + c.diagnosis), std::string::npos)
            << reports->reports.back();
        ASSERT_NE(item->get_children(), nullptr);
        EXPECT_TRUE(item->get_children()->empty());
    }
    EXPECT_NE(sfsLog().find("[SFS] listFolder(): An error occured: \"" + base + "/missing\": "), std::string::npos);
}

TEST_F(StoreTest, NameRepairFindsAFreeNameAndEntersRepairedFolders) {
    put("Corner:Kick.DRL");
    put("corner-kick.drl");
    put("Bad|Folder/in*ner.drl");
    put("Fine/ok.drl");
    put("a?.txt");
    store->init(true);
    EXPECT_TRUE(exists("Corner- (1).drl"));
    EXPECT_TRUE(exists("corner-kick.drl"));
    EXPECT_TRUE(exists("Bad-Folder/in-ner.drl"));
    EXPECT_TRUE(exists("a?.txt"));
    EXPECT_FALSE(exists("Corner:Kick.DRL"));
}

TEST_F(StoreTest, NameRepairStopsAfterAThousandCandidates) {
    // A candidate drops as many characters as its suffix has, so longer numbers cut more.
    const std::string fixed = "Session-Plan";
    put("Session?Plan.drl");
    put(fixed + ".drl");
    for (int i = 1; i <= 1000; ++i) {
        const std::string suffix = " (" + std::to_string(i) + ")";
        std::string shortened = fixed.substr(0, fixed.size() - std::min(fixed.size(), suffix.size()));
        while (!shortened.empty() && shortened.back() == ' ') shortened.pop_back();
        put(shortened + suffix + ".drl");
    }
    store->init(true);
    EXPECT_TRUE(exists("Session?Plan.drl"));
    EXPECT_NE(sfsLog().find("Names limit 1000, skip rename"), std::string::npos);
}

} // namespace
