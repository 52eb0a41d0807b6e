/*
 * Runs searches and document loads on a real store while other threads read or save, and checks
 * that the outcome is complete. The search tests fill the store with files, start a search on a
 * root item, poll until the store is idle, then walk the result tree hanging from that root. The
 * last test races repairing reads against saves of one file.
 */
#include "StoreFixture.h"

#include "drill/XmlText.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {

using store_test::DocumentStoreTest;
using utils::FileSystemItemDataPtr;

// Counts and result trees are compared only after this returns, because search() may come back
// while results are still growing.
void waitForSearch(utils::StandardFileSystem& store) {
    while (store.isSearching()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Paths of every document in a result tree, read as a reader on another thread would.
void collect(const FileSystemItemDataPtr& item, std::vector<std::string>& documents, int& folders) {
    // The pointer is fetched once and kept for the whole loop, so the null check and the iteration
    // see the same list even if a search publishes another meanwhile. Null means nothing has been
    // published for this item.
    const auto children = item->get_children();
    if (!children) return;
    for (const auto& child : *children) {
        if (child->folder) {
            ++folders;
            collect(child, documents, folders);
        } else {
            documents.push_back(child->filePath);
        }
    }
}

TEST_F(DocumentStoreTest, SearchFindsNamesWithTheirExtension) {
    put("Rondo.DRL");
    put("rondo2.drl");
    put("Warm/cool.drl");
    folder("Warm/rondo-folder");
    put("image rondo.png");
    // count is what the store reports as matches, while documents is what the tree holds. With
    // "rondo" and folders on, two documents and rondo-folder give 3, yet only 2 documents. "Rondo"
    // finds nothing although Rondo.DRL exists, so terms must be given in lower case.
    struct Case {
        const char* term;
        bool folders;
        int count;
        std::size_t documents;
    } cases[] = {{"rondo", false, 2, 2}, {"rondo", true, 3, 2}, {".drl", false, 3, 3},
                 {"Rondo", false, 0, 0}, {"", true, 5, 3},      {"cool", false, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        // A fresh root for each case keeps earlier results out of the tally.
        const auto rootItem = root();
        ASSERT_TRUE(store->search(c.term, rootItem, c.folders));
        waitForSearch(*store);
        EXPECT_EQ(store->getNewSearchItemsCount(), c.count);
        std::vector<std::string> documents;
        int folders = 0;
        collect(rootItem, documents, folders);
        EXPECT_EQ(documents.size(), c.documents);
        EXPECT_EQ(folders, 2); // the way down to every match is always there
    }
    const auto rootItem = root();
    store->search("rondo", rootItem);
    waitForSearch(*store);
    const auto children = rootItem->get_children();
    const auto drill = std::find_if(children->begin(), children->end(), [](auto& i) { return i->filePath == "Rondo.DRL"; });
    ASSERT_NE(drill, children->end());
    EXPECT_EQ((*drill)->fileName, "Rondo");
    EXPECT_EQ(children->front()->filePath, "Warm"); // folders before documents
}

TEST_F(DocumentStoreTest, SearchesCanBeCancelledReplacedAndReadWhileTheyGrow) {
    for (int f = 0; f < 60; ++f)
        for (int d = 0; d < 5; ++d) put("F" + std::to_string(f) + "/S/drill " + std::to_string(d) + ".drl");

    store->cancelSearch(); // idle: nothing happens
    EXPECT_FALSE(store->isSearching());

    store->setCancelSearch(true); // a search started while cancelled ends at once, empty
    auto early = root();
    store->search("drill", early);
    waitForSearch(*store);
    EXPECT_EQ(early->get_children(), nullptr);
    store->setCancelSearch(false);

    auto first = root();
    store->search("drill", first);
    store->cancelSearch();
    // Checked without waiting: cancelSearch() must return with the search already ended and the
    // cancel flag cleared, or the next search would end empty.
    EXPECT_FALSE(store->isSearching());
    EXPECT_FALSE(store->getCancelSearch());

    // A second search while one runs: the first ends, the second's results are whole.
    auto replaced = root();
    auto second = root();
    store->search("drill", replaced);
    store->search("drill 3", second);
    std::atomic<bool> reading{true};
    // Walks the second tree while it is being filled; its tallies are discarded, as only the
    // concurrent access matters here.
    std::thread reader([&] {
        while (reading) {
            std::vector<std::string> documents;
            int folders = 0;
            collect(second, documents, folders);
        }
    });
    waitForSearch(*store);
    reading = false;
    reader.join();
    std::vector<std::string> documents;
    int folders = 0;
    collect(second, documents, folders);
    // One "drill 3" in each of 60 folders gives 60; leftovers of the replaced search, which
    // matches all 300 files, would raise it.
    EXPECT_EQ(documents.size(), 60u);
    EXPECT_EQ(store->getNewSearchItemsCount(), 60);

    // The view lock held by a reader delays publication but never a cancel.
    auto blocked = root();
    store->lock();
    store->search("drill", blocked);
    // Called with the lock still held, so a cancel that waited for publication would hang here.
    store->cancelSearch();
    store->unlock();
    EXPECT_EQ(blocked->get_children(), nullptr);
}

TEST_F(DocumentStoreTest, RepairsRacingSavesNeverLoseASavedText) {
    // Each saved text lacks attributes, so every read repairs it and writes the repair back.
    const auto text = [](int n) { return "<dril n=\"" + std::to_string(n) + "\"/>"; };
    put("race.drl", text(0));
    std::atomic<bool> saving{true};
    std::thread reader([&] {
        while (saving) store->loadXML("race.drl", true, [](std::optional<std::string>) {});
    });
    constexpr int saves = 300;
    // Saves count upwards, so a repair of an older text written back after save 300 would leave a
    // smaller n.
    for (int n = 1; n <= saves; ++n) ASSERT_TRUE(store->saveXML("race.drl", text(n)));
    saving = false;
    // Joined before the file is read, so the reader starts no further load.
    reader.join();
    const auto doc = drill::xml::parse(read("race.drl"));
    EXPECT_EQ(doc.document_element().attribute("n").as_int(), saves);
}

} // namespace
