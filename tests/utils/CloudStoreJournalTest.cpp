/*
 * Checks the link between the document store and the cloud journal from both sides. Once SetUp has
 * installed the provider, what the store saves and what a StoreJournal view writes end up in the
 * journal that journal() returns, and the tests read it back there or through the view. The
 * provider is shared by the whole process, so it is reset after each test.
 */
#include "JournalFixture.h"

#include "journal/CloudStoreJournal.h"
#include "documentstore/StandardFileSystem.h"
#include "support/ScopedHook.h"

using namespace journaltest;
using enum utils::FileSystemCloudAction;

class CloudStoreJournalTest : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        utils::CloudStoreJournal::install();
        hooks.push_back(testsupport::ScopedHook::restoring([] { utils::StoreJournal::setProvider({}); }));
    }
    void TearDown() override {
        // Runs the reset of the provider before the base fixture is taken down, so that the
        // provider does not outlast the journal setup it was installed over.
        hooks.clear();
        JournalTest::TearDown();
    }
    std::vector<testsupport::ScopedHook> hooks;
};

// The store records its saves, folders and moves in the real journal of its root.
TEST_F(CloudStoreJournalTest, TheStoreWritesThroughTheRealJournal) {
    const auto j = journal();
    utils::StandardFileSystem store(j->get_baseFolder(), "Drills", "drl");
    ASSERT_TRUE(store.createFolderItem("Warm-ups"));
    ASSERT_TRUE(store.saveXML("Warm-ups/Rondo.drl", "<drill/>"));
    EXPECT_EQ(j->getLastCloudActionAction2("Warm-ups"), CLOUD_ACTION_LOCAL_UPDATED);
    EXPECT_EQ(j->getLastCloudActionAction2("Warm-ups/Rondo.drl"), CLOUD_ACTION_LOCAL_UPDATED);
    EXPECT_GT(j->getLastCloudActionTimestamp2("Warm-ups/Rondo.drl"), 0) << "the file's time";
    // Only the folder is renamed, yet the row of the file inside it must move to the new path too.
    ASSERT_TRUE(store.renameItem("Warm-ups", "Openers"));
    EXPECT_TRUE(j->hasFile("Openers/Rondo.drl", false));
    EXPECT_FALSE(j->hasFile("Warm-ups/Rondo.drl", false));
    EXPECT_EQ(j->errorCount(), 0u);
}

TEST_F(CloudStoreJournalTest, RowsRoundTripAndUnknownActionTextsAreRefused) {
    const auto view = utils::StoreJournal::forRoot("Drills", journal()->get_baseFolder());
    ASSERT_TRUE(view->addCloudAction2("a.drl", false, "cloud_updated_client_synced_uploaded", std::nullopt, 5, 57));
    const auto row = view->lastRow("a.drl");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->action, "cloud_updated_client_synced_uploaded");
    EXPECT_EQ(row->cloudId, 57);
    EXPECT_EQ(row->timestamp, 5);
    EXPECT_EQ(view->getFileByCloudId(false, 57), "a.drl");
    // Action texts must match in case as well: the upper-case form is refused, and the refusal
    // leaves no row behind.
    EXPECT_FALSE(view->addCloudAction2("b.drl", false, "LOCAL_UPDATED", std::nullopt, 1, -1));
    EXPECT_TRUE(view->getCloudActions2("b.drl").empty());
}
