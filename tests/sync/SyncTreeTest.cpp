/*
 * Checks how an engine finds cloud items by path: it walks down from the root, lists cloud folders
 * level by level and keeps what it finds in its `cloudItems` map. The tests that count listings
 * build their folders through the second device first and then clear the fake's request log, so
 * the counts cover the lookup alone. Lookups expected to reach the network run through `onWorker`,
 * while those answered without a listing are called directly. The removal test needs neither login
 * nor cloud and works on records it adds itself.
 */
#include "SyncFixture.h"
#include "support/FileSystemProbe.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

using utils::FileSystem;
using utils::FileSystemItemData;
using utils::FileSystemItemDataPtr;
using utils::FileSystemItemDataType;

namespace {

// An empty parent and no parent are different answers: "c" lies in the root, so its parent is "",
// while the root itself ("") has none. A trailing slash counts as a separator, so "a/" gives "a".
TEST(SyncTreePaths, ParentPathOfAPath) {
    const struct {
        std::optional<std::string> path;
        std::optional<std::string> parent;
    } cases[] = {
        {"a/b/c", "a/b"}, {"c", ""}, {"", std::nullopt}, {std::nullopt, std::nullopt}, {"a/", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileSystem::getParentFilePath(c.path), c.parent) << c.path.value_or("none");
}

// The cloud item tree of an engine against the fake: cloud folders made by the second device, listings counted on
// the fake's recorder.
class SyncTree : public sync_test::SyncFixture {
protected:
    // Folder listings the fake received so far.
    int listings() {
        // The space after the digits ends the request path, so a request for something below a
        // folder id, or with a query after it, is not counted as a listing.
        static const std::regex listing("^GET /api/fs/\\d+ ");
        int n = 0;
        for (const auto& r : fake().requests())
            if (std::regex_search(r["raw"].get<std::string>(), listing)) ++n;
        return n;
    }
    int folder(const std::string& name, std::int64_t parentId) {
        return deviceB({{"op", "createFolder"}, {"name", name}, {"parentId", parentId}}).get<int>();
    }
    int document(const std::string& name, std::int64_t folderId) {
        return deviceB({{"op", "createDocument"}, {"kind", "drill"}, {"folderId", folderId}, {"name", name},
                        {"xml", drill(name)}})
            .get<int>();
    }
    // Matches any part of a trace, so the caller can leave out what stands before or after the
    // text.
    bool traced(const std::string& line) {
        for (const auto& t : traces())
            if (t.find(line) != std::string::npos) return true;
        return false;
    }
    // Both times are -1, as on the root item. The default id serves tests that look at paths only.
    static FileSystemItemDataPtr record(const std::string& path, bool folder, std::int64_t cloudId = 1) {
        return utils::transfer::makeEntry(-1, -1, folder, path, cloudId);
    }
};

TEST_F(SyncTree, RootItemIsFreshEveryTimeAndNeverStored) {
    login();
    auto engine = makeEngine();
    const auto rootId = storeOf(engine).get_cloudParentFolderId();
    ASSERT_NE(rootId, -1);
    fake().control("DELETE", "/requests");
    const auto first = engine->getCloudItem(std::string()), second = engine->getCloudItem(std::nullopt);
    ASSERT_TRUE(first && second);
    // Compares the pointers: the two calls must hand out separate objects, though their fields
    // agree.
    EXPECT_NE(first, second);
    for (const auto& root : {first, second}) {
        EXPECT_EQ(root->cloudId, rootId);
        EXPECT_TRUE(root->folder);
        EXPECT_EQ(root->timestamp, -1);
        EXPECT_EQ(root->cloudTimestamp, -1);
        EXPECT_EQ(root->filePath, "");
    }
    // The parent path of "c.drl" is "", so this takes the root case too; the root has no parent
    // path and yields null.
    const auto parentOfTop = engine->getParentCloudItem("c.drl");
    ASSERT_TRUE(parentOfTop);
    EXPECT_EQ(parentOfTop->cloudId, rootId);
    EXPECT_EQ(engine->getParentCloudItem(std::string()), nullptr);
    EXPECT_TRUE(probe(engine).cloudItems.empty());
    EXPECT_EQ(listings(), 0);
}

TEST_F(SyncTree, ListsEachLevelOfTheAskedPathOnceAndKeepsTheSameRecords) {
    login();
    auto engine = makeEngine();
    const auto rootId = storeOf(engine).get_cloudParentFolderId();
    const int a = folder("a", rootId), b = folder("b", a), other = folder("other", rootId);
    folder("inside", other); // never listed: nothing asks for it
    const int doc = document("c.drl", b);
    put("Drills/a/b/c.drl", drill("local copy"));
    // Already in the tree: the root's listing must not replace it.
    const auto known = record("other", true, 4242);
    // With the id 4242 this marks the record: had the listing written the real folder's values
    // into it, the checks of both fields below would fail even if the pointer stayed the same.
    known->timestamp = 17;
    engine->addCloudItem(known);
    fake().control("DELETE", "/requests");

    const auto found = onWorker([&] { return engine->getCloudItem("a/b/c.drl"); });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cloudId, doc);
    EXPECT_EQ(listings(), 3); // the root, a, a/b
    EXPECT_EQ(found->timestamp, engine->quietTimestamp("a/b/c.drl"));
    // Without this, the comparison above would also hold if both sides were -1.
    EXPECT_NE(found->timestamp, -1);
    EXPECT_EQ(probe(engine).cloudItems.find("a")->timestamp, engine->quietTimestamp("a"));
    EXPECT_EQ(probe(engine).cloudItems.find("a")->cloudId, a);
    EXPECT_EQ(probe(engine).cloudItems.find("other"), known);
    EXPECT_EQ(known->cloudId, 4242);
    EXPECT_EQ(known->timestamp, 17);
    EXPECT_FALSE(probe(engine).cloudItems.contains("other/inside"));
    EXPECT_TRUE(traced("getCloudItem(): cloud parent item: \"a/b\": fetching!"));
    EXPECT_TRUE(traced("addCloudItem(): cloud item with file path \"other\" already exists"));

    // The second lookup is answered from the kept records: the same pointer, and the count stays
    // at 3.
    EXPECT_EQ(onWorker([&] { return engine->getCloudItem("a/b/c.drl"); }), found);
    EXPECT_EQ(listings(), 3);
    EXPECT_EQ(engine->failedSessionsInARow(), 0);
}

TEST_F(SyncTree, AMissingLevelEndsTheWalkWithoutListingBelowIt) {
    login();
    auto engine = makeEngine();
    const auto rootId = storeOf(engine).get_cloudParentFolderId();
    folder("a", rootId);
    fake().control("DELETE", "/requests");

    EXPECT_EQ(onWorker([&] { return engine->getCloudItem("a/b/c.drl"); }), nullptr);
    EXPECT_EQ(listings(), 2); // the root and a; a/b is not in the cloud, so nothing below it is listed
    EXPECT_TRUE(traced("getCloudItem(): cloud item: \"a/b\": still missing"));
    EXPECT_TRUE(traced("getCloudItem(): cloud parent item: \"a/b\": missing, exiting!"));
    EXPECT_EQ(engine->failedSessionsInARow(), 0); // an absent item is an answer, not a failure
}

// A null answer alone does not tell a failed listing from an absent item. The failure count does:
// 1 here, 0 after the missing level above.
TEST_F(SyncTree, AFailedListingCancelsTheSessionAndAnswersNone) {
    login();
    auto engine = makeEngine();
    // Added once the engine exists, so login and setup run without the fault.
    fake().addFault({{"action", "reply"}, {"path", "^/api/fs/\\d+$"}, {"status", 500}, {"body", "{}"}});
    EXPECT_EQ(onWorker([&] { return engine->getCloudItem("a.drl"); }), nullptr);
    EXPECT_EQ(engine->failedSessionsInARow(), 1); // the session ended as a failure
    EXPECT_TRUE(probe(engine).cloudItems.empty());
}

TEST_F(SyncTree, RemovingAFolderTakesItsSubtreeOnly) {
    auto engine = makeEngine("Drills", false);
    for (const auto& [path, isFolder] : std::vector<std::pair<std::string, bool>>{
             {"a", true}, {"a/b", true}, {"a/b/c", true}, {"a/b/c/d.drl", false}, {"a/bc", true}, {"a/b.drl", false}})
        engine->addCloudItem(record(path, isFolder));
    // Takes "a/b", "a/b/c" and "a/b/c/d.drl". "a/bc" begins with the same letters but not with
    // "a/b/", so it stays.
    engine->removeCloudItem("a/b");
    engine->removeCloudItem("a/b.drl");
    // A path with no record is accepted and leaves the others alone.
    engine->removeCloudItem("nowhere");
    std::vector<std::string> left;
    for (const auto& [path, item] : probe(engine).cloudItems) left.push_back(path);
    // The comparison depends on order as well: the map must yield "a" before "a/bc".
    EXPECT_EQ(left, (std::vector<std::string>{"a", "a/bc"}));
}

} // namespace
