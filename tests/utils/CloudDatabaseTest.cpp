/*
 * Runs the sync journal, a SQLite file in WAL mode, through its writes, reads, queued events,
 * failures and process kills. Tests work on the instance the fixture hands out and inspect the
 * same file through a second connection, Peek, so that what was committed is judged apart from
 * what the journal reports. Writes only queue their change events; enterFrameHandler, or a frame
 * of the running application, raises them, and so tests call it before they compare or clear the
 * recorded events. The same instance comes back until it is closed, which is why tests close it
 * before they reopen the file or fork.
 */
#include "JournalFixture.h"

#include "platform/Application.h"
#include "support/ScopedHook.h"
#include "sync/IncrementalCloudItemInternalAction.h"
#include "utils/SyncClock.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace journaltest;
using utils::CloudDatabase;
using utils::FileSystemCloudAction;
using enum utils::FileSystemCloudAction;
namespace fs = std::filesystem;

namespace {

// The order here fixes the order of the fields in the expected rows, which Peek joins with "|" and
// in which it shows a null as NULL.
const char* const COLUMNS = "filepath, folder, cloud_id, folder_cloud_id, action, timestamp, filepath_movedfrom, "
                            "filepath_movedfromorigin";

} // namespace

TEST(CloudActions, StoredTextsRoundTripAndOthersAreRefused) {
    // These texts are what the file holds, so changing one would make rows already written
    // unreadable. Both directions are checked for each.
    const std::pair<FileSystemCloudAction, const char*> stored[] = {
        {CLOUD_ACTION_LOCAL_DELETED, "local_deleted"},
        {CLOUD_ACTION_LOCAL_UPDATED, "local_updated"},
        {CLOUD_ACTION_CLOUD_DELETED, "cloud_deleted"},
        {CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, "cloud_updated_client_notsynced"},
        {CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN, "cloud_updated_client_synced_unknown"},
        {CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, "cloud_updated_client_synced_uploaded"},
        {CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, "cloud_updated_client_synced_downloaded"},
    };
    for (const auto& [action, text] : stored) {
        EXPECT_EQ(utils::stringToCloudAction(std::string(text)), action) << text;
        EXPECT_EQ(utils::cloudActionToString(action), text);
    }
    // The match is exact: neither letter case nor blanks are forgiven. The second member is how
    // the message shows the text, with a missing one as "null".
    const std::pair<std::optional<std::string>, const char*> refused[] = {
        {"LOCAL_UPDATED", "LOCAL_UPDATED"}, {" local_updated", " local_updated"}, {"", ""}, {std::nullopt, "null"}};
    for (const auto& [text, shown] : refused) {
        try {
            utils::stringToCloudAction(text);
            // Reached only when the call did not throw.
            ADD_FAILURE() << shown;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), "CloudDatabase::stringToCloudAction(): invalid action name: " + std::string(shown));
        }
    }
    // NONE has no stored text, so it cannot be written to a row.
    EXPECT_THROW(utils::cloudActionToString(NONE), std::runtime_error);
}

TEST(CloudActions, ServiceChangeKinds) {
    using K = utils::IncrementalCloudItemInternalAction;
    // Unlike a stored action text, a kind that is not known does not throw but gives UNKNOWN. Case
    // and blanks count here as well.
    const std::pair<std::optional<std::string>, int> cases[] = {
        {"Added", K::ADDED}, {"Modified", K::MODIFIED}, {"Deleted", K::DELETED}, {"added", K::UNKNOWN},
        {"ADDED", K::UNKNOWN}, {" Added", K::UNKNOWN}, {"Added ", K::UNKNOWN}, {"", K::UNKNOWN}, {std::nullopt, K::UNKNOWN}};
    for (const auto& [text, kind] : cases) EXPECT_EQ(K::fromString(text), kind) << text.value_or("null");
}

TEST(CloudActions, IntegerReading) {
    // Leading blanks and a sign are accepted, "0x" switches to base 16 (0x1A = 26), and reading
    // stops at the first character that does not fit, so "+7x" gives 7 and "12.9" gives 12. Text
    // without a leading number gives nullopt, but a bare "0x" gives 0. 4102444800 is above the
    // signed 32-bit limit of 2147483647 and must come through whole.
    const std::pair<std::optional<std::string>, std::optional<std::int64_t>> cases[] = {
        {"57", 57},     {"  -12", -12},          {"+7x", 7},  {"0x1A", 26}, {"0x", 0},        {"abc", std::nullopt},
        {"", std::nullopt}, {std::nullopt, std::nullopt}, {"4102444800", 4102444800LL}, {"12.9", 12}};
    for (const auto& [text, value] : cases) EXPECT_EQ(CloudDatabase::readInteger(text), value) << text.value_or("null");
}

using CloudDatabaseTest = JournalTest;

TEST_F(CloudDatabaseTest, FirstUseCreatesTheJournalOnceAndCloseOpensAfresh) {
    ASSERT_FALSE(fs::exists(file()));
    const auto a = journal();
    EXPECT_EQ(journal(), a);
    EXPECT_FALSE(a->isReadOnly());
    {
        Peek peek(file());
        EXPECT_EQ(peek.rows("SELECT COUNT(*) FROM files"), std::vector<std::string>{"0"});
        // WAL mode is stored in the database file, so a second connection sees it too.
        EXPECT_EQ(peek.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    }
    a->addCloudAction2("kept.drl", false, CLOUD_ACTION_LOCAL_DELETED, std::nullopt, 5);
    a->close();
    // After close a new instance is built, and the time 5 it returns can only come from the file.
    const auto b = journal();
    EXPECT_NE(b, a);
    EXPECT_EQ(b->getLastCloudActionTimestamp2("kept.drl"), 5);
}

TEST_F(CloudDatabaseTest, MissingTemplateBuildsTheJournalFromItsStatements) {
    // The asset root has to point to the empty folder before the first journal() call, because
    // that call creates the file. The log line checked at the end proves that the template was
    // really not found.
    const fs::path empty = home.path() + "/no-assets";
    fs::create_directories(empty);
    const auto noTemplate =
        testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot, empty.string());
    const auto j = journal();
    EXPECT_TRUE(j->addCloudAction2("a.drl", false, CLOUD_ACTION_LOCAL_DELETED, std::nullopt, 1, 57));
    EXPECT_EQ(j->getFileByCloudId(false, 57), "a.drl");
    EXPECT_NE(journalLog().find("template missing"), std::string::npos);
}

// Quotes, SQL words, LIKE wildcards, blanks, hyphens and non-ASCII: stored and found exactly, nothing else touched.
TEST_F(CloudDatabaseTest, AwkwardPathsGoThroughEveryOperationExactly) {
    const std::vector<std::string> paths = {
        "a/coach's drill.drl", "q\"uote/SELECT * FROM files;--.drl", "pct%/under_score.drl",
        "blank - hyphen/x y.drl", "Übungen/Ärger.drl", "x'); DROP TABLE files;--"};
    // Each decoy is close to one of the paths: a dropped quote, a changed last letter, letters
    // without their marks. "pctX/underXscore.drl" is what "pct%/under_score.drl" would match if it
    // were used as a LIKE pattern.
    const std::vector<std::string> decoys = {"a/coachs drill.drl", "pctX/underXscore.drl", "pct%/under_scorX.drl",
                                             "Ubungen/Arger.drl"};
    const auto j = journal();
    for (std::size_t i = 0; i < decoys.size(); ++i)
        ASSERT_TRUE(j->addCloudAction2(decoys[i], false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, std::nullopt,
                                       100, 900 + static_cast<std::int64_t>(i)));
    Peek peek(file());
    // Each pass must return the table to exactly this state, which shows both that the decoys were
    // not touched and that the pass left no row of its own. The ids in the loop, 1 to 6 and 101 to
    // 106, stay clear of the decoys' 900 to 903.
    const auto decoyRows = peek.all();
    std::int64_t id = 1;
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        const std::string origin = "origin/" + p;
        ASSERT_TRUE(j->addCloudAction2(p, false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, std::nullopt, 7, id));
        ASSERT_EQ(j->getCloudActions2(p).size(), 1u);
        EXPECT_EQ(j->getCloudActions2(p)[0].filePath, p);
        EXPECT_TRUE(j->hasFile(p, false));
        EXPECT_FALSE(j->hasFile(p, true));
        EXPECT_FALSE(j->isFolder(p));
        EXPECT_EQ(j->getFileByCloudId(false, id), p);
        EXPECT_EQ(j->getFilesFromFilePath(p), std::vector<std::string>{p});
        j->setFileCloudId(p, false, id + 100);
        EXPECT_EQ(j->getLastCloudActionCloudId2(p), id + 100);
        // Sets both marks, the path moved from and the origin, to the same text, so the four
        // lookups below can each be checked against it.
        ASSERT_TRUE(j->setCloudActionMovedFromOrigin2(p, origin, origin));
        EXPECT_EQ(j->getFileByMovedFrom(false, origin), p);
        EXPECT_EQ(j->getFileByMovedFromOrigin(origin), p);
        EXPECT_EQ(j->getMovedFromFileByCloudId(false, id + 100), origin);
        EXPECT_EQ(j->getMovedFromOriginFileByCloudId(false, id + 100), origin);
        // Rewriting a row that has a cloud id keeps its marks.
        ASSERT_TRUE(j->addCloudAction3(p, false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, 8, id + 100));
        EXPECT_EQ(j->getLastCloudActionMovedFromOrigin2(p), origin);
        // With a source path the write is a move: the row of p goes, and the new row takes over
        // p's origin, not p itself, as its origin.
        ASSERT_TRUE(j->addCloudAction2("moved/" + p, false, CLOUD_ACTION_LOCAL_UPDATED, p));
        EXPECT_FALSE(j->hasFile(p, false));
        EXPECT_EQ(j->getLastCloudActionMovedFromOrigin2("moved/" + p), origin);
        ASSERT_TRUE(j->removeCloudAction2("moved/" + p, false));
        EXPECT_TRUE(j->getCloudActions2("moved/" + p).empty());
        EXPECT_EQ(peek.all(), decoyRows);
        ++id;
    }
    // Failures inside the journal turn into neutral results, so the counter shows those that the
    // checks above might miss.
    EXPECT_EQ(j->errorCount(), 0u);
}

// Subtree moves and removals never catch a sibling whose name extends the folder's by a letter, blank or hyphen.
TEST_F(CloudDatabaseTest, SubtreeMovesAndRemovalsKeepToTheFolder) {
    // The second name has 11 characters but 13 bytes in UTF-8, so cutting the folder's prefix off
    // by the wrong unit would damage the paths under it. Its blank is part of the name.
    for (const std::string& folder : {std::string("a/b"), std::string("Übungen/ä b")}) {
        SCOPED_TRACE(folder);
        const auto j = journal();
        // Each pass closes the journal at its end, so the new instance needs its listeners again.
        record(*j);
        Peek peek(file());
        // The four siblings of the previous pass are still in the file and would spoil the counts.
        peek.exec("DELETE FROM files");
        ASSERT_TRUE(j->addCloudAction2(folder, true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, std::nullopt, 1, 10));
        ASSERT_TRUE(j->addCloudAction2(folder + "/c", true, CLOUD_ACTION_LOCAL_DELETED, std::nullopt, 2, 11));
        ASSERT_TRUE(j->addCloudAction2(folder + "/c/d.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, std::nullopt, 3, 12));
        ASSERT_TRUE(j->setCloudActionMovedFromOrigin2(folder + "/c/d.drl", "m/d.drl", "o/d.drl"));
        // All four siblings share the cloud id 13, so a single count tells whether one was caught.
        for (const std::string& sibling : {folder + "c", folder + " c", folder + "-c", folder + "c/e.drl"})
            ASSERT_TRUE(j->addCloudAction2(sibling, false, CLOUD_ACTION_LOCAL_DELETED, std::nullopt, 4, 13));
        EXPECT_EQ(j->getFilesFromFilePath(folder),
                  (std::vector<std::string>{folder, folder + "/c", folder + "/c/d.drl"}));
        // Raises the events of the setup first, so that after the clear only those of the move can
        // appear.
        j->enterFrameHandler();
        events.clear();

        ASSERT_TRUE(j->moveCloudFolderSubItemsAction2(folder, "x/y"));
        j->enterFrameHandler();
        // The move of a whole subtree raises one event, for the target folder and without an id,
        // and not one for each row.
        EXPECT_EQ(events, std::vector<std::string>{"CHANGE x/y -1"});
        // The pattern would also match a row for "x/y" itself. There is none, because only the
        // items below the folder move, with their ids, actions, times and marks unchanged.
        EXPECT_EQ(peek.rows(std::string("SELECT ") + COLUMNS + " FROM files WHERE filepath LIKE 'x/y%' ORDER BY filepath"),
                  (std::vector<std::string>{"x/y/c|1|NULL|11|local_deleted|2|NULL|NULL",
                                            "x/y/c/d.drl|0|12|NULL|cloud_updated_client_notsynced|3|m/d.drl|o/d.drl"}));
        EXPECT_TRUE(j->hasFile(folder, true)) << "the folder's own row is the caller's";
        EXPECT_EQ(peek.rows("SELECT COUNT(*) FROM files WHERE cloud_id = 13"), std::vector<std::string>{"4"});

        // "x/y" has no row of its own, yet removing it as a folder takes the two rows below it.
        // The next call removes the old folder's row, and of seven rows the four siblings remain.
        ASSERT_TRUE(j->removeCloudAction2("x/y", true));
        ASSERT_TRUE(j->removeCloudAction2(folder, true));
        EXPECT_EQ(peek.rows("SELECT COUNT(*) FROM files"), std::vector<std::string>{"4"});
        EXPECT_EQ(peek.rows("SELECT COUNT(*) FROM files WHERE cloud_id = 13"), std::vector<std::string>{"4"});
        j->close();
    }
}

// The time of a document's last sync outlives its synced row: an edit here or a download waiting replaces the row,
// and the sync it was made over is still known, from the file's rows before the first write or from a synced row
// written since. A download waiting in the file was last in step before the cloud's change it waits for.
TEST_F(CloudDatabaseTest, ADocumentsLastSyncTimeOutlivesItsSyncedRow) {
    const auto j = journal();
    {
        // The rows are put in before the journal's first write, and Peek's scope ends before that
        // write.
        Peek peek(file());
        peek.exec("INSERT INTO files (filepath, folder, cloud_id, action, timestamp) VALUES "
                  "('a.drl', 0, 1, 'cloud_updated_client_synced_uploaded', 100), "
                  "('b.drl', 0, 2, 'cloud_updated_client_notsynced', 200), "
                  "('c.drl', 0, 3, 'local_updated', 300), "
                  "('f', 1, NULL, 'cloud_updated_client_synced_downloaded', 400)");
    }
    // The synced row with time 100 is replaced here, so from now on the 100 asserted below is no
    // longer in the file.
    ASSERT_TRUE(j->addCloudAction2("a.drl", false, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, -1, 1));
    ASSERT_TRUE(j->addCloudAction2("d.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, std::nullopt,
                                   500, 4));
    // The waiting download's time 600 is not a sync, so 500 has to survive this write and the edit
    // after it.
    ASSERT_TRUE(j->addCloudAction3("d.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, 600, 4));
    ASSERT_TRUE(j->addCloudAction3("d.drl", false, CLOUD_ACTION_LOCAL_UPDATED, -1, 4));
    EXPECT_EQ(j->lastSyncedTime(1), 100);
    // The download found in the file has time 200, so the last moment in step is taken as 200 - 1
    // = 199.
    EXPECT_EQ(j->lastSyncedTime(2), 199);
    EXPECT_EQ(j->lastSyncedTime(3), std::nullopt);   // an edit older than this journal's first write
    EXPECT_EQ(j->lastSyncedTime(4), 500);
    // The row "f" is synced but has no id. It must not be found under -1, which stands for no id.
    EXPECT_EQ(j->lastSyncedTime(-1), std::nullopt);
    // A new sync replaces the remembered 100.
    ASSERT_TRUE(j->addCloudAction3("a.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, 700, 1));
    EXPECT_EQ(j->lastSyncedTime(1), 700);
    // Opened afresh, only the file's rows count.
    j->close();
    const auto again = journal();
    EXPECT_EQ(again->lastSyncedTime(1), 700);
    // The only row of id 4 is now a local edit, so its 500 was known to the closed instance alone.
    EXPECT_EQ(again->lastSyncedTime(4), std::nullopt);
}

TEST_F(CloudDatabaseTest, RecordingAnActionStoresTimeIdsAndQueuesItsChange) {
    const auto j = journal();
    record(*j);
    fs::create_directories(j->get_baseFolder() + "/f");
    std::ofstream(j->get_baseFolder() + "/f/on disk.drl") << "x";
    // A fixed modification time, different from the 77 passed to the write, shows which of the two
    // ends up in the row.
    utimbuf times{1500000000, 1500000000};
    ASSERT_EQ(::utime((j->get_baseFolder() + "/f/on disk.drl").c_str(), &times), 0);
    const std::int64_t before = std::time(nullptr);
    struct Case {
        std::string path;
        bool folder;
        FileSystemCloudAction action;
        std::int64_t cloudId;
        std::string row;   // folder|cloud_id|folder_cloud_id|action|timestamp ("NOW" for the clock)
        std::string event; // "" when none
    };
    // A local update ignores the 77 and takes the file's modification time, or 0 when there is no
    // file. A cloud deletion takes the current time, and the others store the 77. An id of -1 is
    // stored as NULL, and a folder's id goes into folder_cloud_id. Deletions raise REMOVE, the
    // unknown sync state raises nothing, and the rest raise CHANGE.
    const Case cases[] = {
        {"f/on disk.drl", false, CLOUD_ACTION_LOCAL_UPDATED, 57, "0|57|NULL|local_updated|1500000000", "CHANGE f/on disk.drl 57"},
        {"f/missing.drl", false, CLOUD_ACTION_LOCAL_UPDATED, -1, "0|NULL|NULL|local_updated|0", "CHANGE f/missing.drl -1"},
        {"f/gone.drl", false, CLOUD_ACTION_LOCAL_DELETED, -1, "0|NULL|NULL|local_deleted|77", "REMOVE f/gone.drl -1"},
        {"f/cloud gone", true, CLOUD_ACTION_CLOUD_DELETED, 8, "1|NULL|8|cloud_deleted|NOW", "REMOVE f/cloud gone 8"},
        {"f/new.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, 9, "0|9|NULL|cloud_updated_client_notsynced|77", "CHANGE f/new.drl 9"},
        {"f/unknown.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN, 10, "0|10|NULL|cloud_updated_client_synced_unknown|77", ""},
        {"f/up", true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, -1, "1|NULL|NULL|cloud_updated_client_synced_uploaded|77", "CHANGE f/up -1"},
        {"f/down.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, 11, "0|11|NULL|cloud_updated_client_synced_downloaded|77", "CHANGE f/down.drl 11"},
    };
    Peek peek(file());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        events.clear();
        // Written twice: one row, the second write's values.
        ASSERT_TRUE(j->addCloudAction2(c.path, c.folder, CLOUD_ACTION_LOCAL_DELETED, std::nullopt, 1, 1));
        ASSERT_TRUE(j->addCloudAction2(c.path, c.folder, c.action, std::nullopt, 77, c.cloudId));
        auto rows = peek.rows("SELECT folder, cloud_id, folder_cloud_id, action, timestamp FROM files WHERE filepath = '" +
                              c.path + "'");
        ASSERT_EQ(rows.size(), 1u);
        std::string expected = c.row;
        if (const auto at = expected.find("NOW"); at != std::string::npos) {
            // The timestamp is the last field, after the last "|". It is checked against the clock
            // and then put into the expected text, so that the whole row can be compared.
            const auto stamp = std::stoll(rows[0].substr(rows[0].rfind('|') + 1));
            EXPECT_GE(stamp, before);
            expected.replace(at, 3, std::to_string(stamp));
        }
        EXPECT_EQ(rows[0], expected);
        j->enterFrameHandler();
        // The first write was a local deletion with id 1, so its REMOVE comes first for each path,
        // whatever the second write adds.
        std::vector<std::string> want = {"REMOVE " + c.path + " 1"};
        if (!c.event.empty()) want.push_back(c.event);
        EXPECT_EQ(events, want);
    }
}

TEST_F(CloudDatabaseTest, MovesCarryTheOriginOfTheChainAndAddCloudAction3KeepsMarks) {
    const auto j = journal();
    Peek peek(file());
    ASSERT_TRUE(j->addCloudAction2("a/b", false, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, 1, 12));
    ASSERT_TRUE(j->setCloudActionMovedFromOrigin2("a/b", "m/b", "o/b"));
    // The path moved from is the last step, a/b, while the origin stays at the start of the chain,
    // o/b.
    ASSERT_TRUE(j->addCloudAction2("x/b", false, CLOUD_ACTION_LOCAL_UPDATED, std::string("a/b"), 1, 12));
    EXPECT_TRUE(peek.rows("SELECT * FROM files WHERE filepath = 'a/b'").empty());
    EXPECT_EQ(peek.rows("SELECT filepath_movedfrom, filepath_movedfromorigin FROM files WHERE filepath = 'x/b'"),
              std::vector<std::string>{"a/b|o/b"});
    // An empty origin counts as none.
    ASSERT_TRUE(j->addCloudAction2("p/c", false, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt));
    ASSERT_TRUE(j->setCloudActionMovedFromOrigin2("p/c", "m/c", ""));
    ASSERT_TRUE(j->addCloudAction2("q/c", false, CLOUD_ACTION_LOCAL_UPDATED, std::string("p/c")));
    // The origin is not filled with the source path p/c either.
    EXPECT_EQ(j->getLastCloudActionMovedFromOrigin2("q/c"), std::nullopt);

    // addCloudAction3: marks kept with a cloud id, cleared without one, none for a new path.
    ASSERT_TRUE(j->addCloudAction3("x/b", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, 5, 12));
    EXPECT_EQ(peek.rows("SELECT action, timestamp, filepath_movedfrom, filepath_movedfromorigin FROM files WHERE filepath = 'x/b'"),
              std::vector<std::string>{"cloud_updated_client_synced_downloaded|5|a/b|o/b"});
    // Gives the row marks again so that their loss can be seen. Both calls of addCloudAction3 pass
    // an id. What differs is the row they replace: x/b already had id 12, q/c had none.
    ASSERT_TRUE(j->setCloudActionMovedFromOrigin2("q/c", "p/c", "o/c"));
    ASSERT_TRUE(j->addCloudAction3("q/c", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, 5, 13));
    EXPECT_EQ(peek.rows("SELECT cloud_id, filepath_movedfrom, filepath_movedfromorigin FROM files WHERE filepath = 'q/c'"),
              std::vector<std::string>{"13|NULL|NULL"});
    ASSERT_TRUE(j->addCloudAction3("new/d", true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, 6, 14));
    EXPECT_EQ(peek.rows("SELECT cloud_id, folder_cloud_id, filepath_movedfrom FROM files WHERE filepath = 'new/d'"),
              std::vector<std::string>{"NULL|14|NULL"});

    const auto rowsBefore = peek.all();
    // An action without a stored text escapes as an exception, while a database failure is
    // returned as false. Neither may change a row or keep a later write from running.
    EXPECT_THROW(j->addCloudAction2("x/b", false, NONE, std::nullopt), std::runtime_error);
    EXPECT_THROW(j->addCloudAction3("x/b", false, NONE), std::runtime_error);
    EXPECT_EQ(peek.all(), rowsBefore);
    EXPECT_TRUE(j->addCloudAction2("free/after", false, CLOUD_ACTION_LOCAL_DELETED, std::nullopt)) << "locks released";
}

TEST_F(CloudDatabaseTest, ServerPathsThatWouldLeaveTheRootAreRefused) {
    const auto j = journal();
    Peek peek(file());
    // The length 5 keeps the zero byte and the letter after it in the string, which would
    // otherwise end at "nul".
    const std::string unsafe[] = {"../escape.drl", "/abs.drl", "a/./b.drl", "a\\b.drl", std::string("nul\0x", 5)};
    for (const std::string& bad : unsafe) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(j->addCloudAction2(bad, false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, std::nullopt, 1, 5));
        // A bad source path refuses the whole write, even though the target path is fine, so no
        // row for "ok.drl" may appear in the final count.
        EXPECT_FALSE(j->addCloudAction2("ok.drl", false, CLOUD_ACTION_LOCAL_UPDATED, bad));
        EXPECT_FALSE(j->moveCloudFolderSubItemsAction2("ok", bad));
        EXPECT_FALSE(j->setCloudActionMovedFromOrigin2("ok.drl", bad, std::nullopt));
    }
    EXPECT_EQ(peek.rows("SELECT COUNT(*) FROM files"), std::vector<std::string>{"0"});
}

// Reading rows written by others: NULLs, text in number columns, an unknown action text.
TEST_F(CloudDatabaseTest, RowsAreReadWithTheirNullAndTextRules) {
    const auto j = journal();
    Peek peek(file());
    // The values stand in the order of COLUMNS. Row a is a folder with its id in the documents'
    // column, b has text where numbers belong, c has an action text in the wrong case, d is a
    // local deletion with marks, and e has its own path as origin.
    peek.exec("INSERT INTO files VALUES ('a', 1, 44, NULL, 'cloud_updated_client_synced_uploaded', NULL, NULL, NULL);"
              "INSERT INTO files VALUES ('b', 0, 'abc', NULL, 'local_updated', ' 0x10', 'm', NULL);"
              "INSERT INTO files VALUES ('c', 'x', 5, 6, 'LOCAL_UPDATED', 3, 'm', NULL);"
              "INSERT INTO files VALUES ('d', 0, 7, NULL, 'local_deleted', 4, 'm', 'o');"
              "INSERT INTO files VALUES ('e', 0, 8, NULL, 'local_updated', 5, 'm', 'e');");
    const auto files = j->getFiles();
    // Rows a and b come before c and are kept. The rows d and e are readable but come after it, so
    // they are missing.
    ASSERT_EQ(files.size(), 2u) << "the read stops at the unknown action text";
    EXPECT_TRUE(files[0].folder);
    EXPECT_EQ(files[0].cloudId, -1) << "a folder's id comes from folder_cloud_id";
    EXPECT_EQ(files[0].cloudTimestamp, std::nullopt);
    // Text that is no number reads as 0, which differs from the -1 of a missing id. The blank and
    // the "0x" of the timestamp are understood: 0x10 is 16.
    EXPECT_EQ(files[1].cloudId, 0);
    EXPECT_EQ(files[1].cloudTimestamp, 16);
    // A row whose time is NULL gives 0, and a path without a row gives -1.
    EXPECT_EQ(j->getLastCloudActionTimestamp2("a"), 0);
    EXPECT_EQ(j->getLastCloudActionTimestamp2("none"), -1);
    EXPECT_EQ(j->getLastCloudActionCloudId2("none"), -1);
    EXPECT_EQ(j->getLastCloudActionAction2("none"), std::nullopt);
    EXPECT_EQ(j->getLastCloudActionMovedFrom2("none"), std::nullopt);
    EXPECT_TRUE(j->getCloudActions2("c").empty());
    EXPECT_NE(journalLog().find("CloudDatabase::getFiles(): An error occurred: CloudDatabase::stringToCloudAction(): "
                                "invalid action name: LOCAL_UPDATED"),
              std::string::npos);
    EXPECT_EQ(j->getLastCloudActionByCloudId(false, 44), std::nullopt) << "44 is a folder row's other column";
    EXPECT_EQ(j->getLastCloudActionByCloudId(false, 7), CLOUD_ACTION_LOCAL_DELETED);
    EXPECT_FALSE(j->isFolder("c"));

    // Moved rows: a row pointing at itself loses its marks; a local deletion is not listed.
    peek.exec("DELETE FROM files WHERE filepath = 'c'");
    // The first pass clears the marks of e while it reads, and the second shows that the result is
    // the same once they are gone. Row c was deleted before, so its unknown action text plays no
    // part.
    for (int pass = 0; pass < 2; ++pass) {
        const auto moved = j->getMovedFromCloudActions();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0].filePath, "b");
        EXPECT_EQ(moved[0].filePathMovedFromOrigin, std::nullopt);
    }
    // Row d is left out of the list, but its marks stay. Only e, which is back at its origin,
    // loses them.
    EXPECT_EQ(peek.rows("SELECT filepath_movedfrom, filepath_movedfromorigin FROM files WHERE filepath IN ('d', 'e') ORDER BY filepath"),
              (std::vector<std::string>{"m|o", "NULL|NULL"}));
}

TEST_F(CloudDatabaseTest, FolderStateFollowsTheCountsUnderIt) {
    struct Case {
        const char* own;
        // How many documents under the folder are local_deleted, local_updated, cloud_deleted and
        // cloud_updated_client_notsynced, in this order.
        int ld, lu, cd, ns;
        std::optional<FileSystemCloudAction> expected;
    };
    // A larger count can decide: 2 local updates against 1 cloud deletion give local_updated. Ties
    // differ: 1 local deletion and 1 local update leave the folder's own action, but 2 local and 2
    // cloud deletions give cloud_deleted. Here a folder that is itself local_updated or in the
    // unknown sync state keeps its action despite the counts, and one without a row has no state
    // at all.
    const Case cases[] = {
        {"cloud_updated_client_synced_uploaded", 0, 2, 1, 0, CLOUD_ACTION_LOCAL_UPDATED},
        {"local_updated", 3, 0, 0, 0, CLOUD_ACTION_LOCAL_UPDATED},
        {"cloud_updated_client_synced_uploaded", 0, 0, 0, 0, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED},
        {"cloud_updated_client_synced_downloaded", 1, 1, 0, 0, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED},
        {"cloud_updated_client_synced_uploaded", 2, 0, 2, 0, CLOUD_ACTION_CLOUD_DELETED},
        {"cloud_updated_client_synced_uploaded", 1, 0, 0, 3, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED},
        {"cloud_updated_client_synced_uploaded", 2, 1, 0, 0, CLOUD_ACTION_LOCAL_DELETED},
        {"cloud_updated_client_synced_unknown", 0, 0, 1, 1, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN},
        {nullptr, 0, 4, 0, 0, std::nullopt},
    };
    const auto j = journal();
    Peek peek(file());
    for (const Case& c : cases) {
        // AB and AB/w begin with the folder's name but do not lie under it. If they were counted,
        // the case with four zeros would see two local deletions.
        peek.exec("DELETE FROM files; INSERT INTO files (filepath, folder, action) VALUES ('AB/w', 0, 'local_deleted'),"
                  " ('AB', 1, 'local_deleted')");
        if (c.own) peek.exec("INSERT INTO files (filepath, folder, action) VALUES ('A', 1, '" + std::string(c.own) + "')");
        // The number runs on through all four calls of add, so no path is used twice. Odd numbers
        // go into the subfolder B, which shows that deeper levels are counted too.
        int n = 0;
        auto add = [&](int count, const char* action) {
            for (int i = 0; i < count; ++i, ++n)
                peek.exec("INSERT INTO files (filepath, folder, action) VALUES ('A/" + std::string(n % 2 ? "B/" : "") +
                          std::to_string(n) + "', 0, '" + action + "')");
        };
        add(c.ld, "local_deleted");
        add(c.lu, "local_updated");
        add(c.cd, "cloud_deleted");
        add(c.ns, "cloud_updated_client_notsynced");
        EXPECT_EQ(j->getFolderLastCloudActionAction2("A"), c.expected)
            << (c.own ? c.own : "no row") << " " << c.ld << c.lu << c.cd << c.ns;
    }
}

TEST_F(CloudDatabaseTest, DamagedLockedAndFailingFilesGiveNeutralResultsAndCountErrors) {
    {
        // A failing INSERT: the earlier DELETE is undone, nothing is queued.
        const auto j = journal();
        record(*j);
        ASSERT_TRUE(j->addCloudAction2("a.drl", false, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, 1, 3));
        ASSERT_TRUE(j->addCloudAction2("f/x", false, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, 1, 4));
        j->enterFrameHandler();
        events.clear();
        Peek peek(file());
        const auto before = peek.all();
        // The trigger lets the DELETE of a write pass and stops its INSERT, so each of the three
        // writes fails halfway and has to roll back.
        peek.exec("CREATE TRIGGER refuse BEFORE INSERT ON files BEGIN SELECT RAISE(ABORT, 'injected'); END");
        EXPECT_FALSE(j->addCloudAction2("a.drl", false, CLOUD_ACTION_CLOUD_DELETED, std::nullopt, 2, 3));
        EXPECT_FALSE(j->moveCloudFolderSubItemsAction2("f", "g"));
        EXPECT_FALSE(j->addCloudAction3("a.drl", false, CLOUD_ACTION_CLOUD_DELETED, 2, 3));
        EXPECT_EQ(peek.all(), before);
        // One error for each of the three refused writes.
        EXPECT_EQ(j->errorCount(), 3u);
        // Events belong to committed writes only, so this frame has nothing to raise.
        j->enterFrameHandler();
        EXPECT_TRUE(events.empty());
        EXPECT_NE(journalLog().find("CloudDatabase::addCloudAction2(): An error occurred: injected"), std::string::npos);
        peek.exec("DROP TRIGGER refuse");

        // A file locked by another writer: the write fails after the wait, the read still answers.
        peek.exec("BEGIN EXCLUSIVE");
        // In WAL mode an exclusive transaction keeps out other writers but not readers. A lock
        // that is not released in time counts as one error, like a failing statement.
        EXPECT_FALSE(j->addCloudAction2("b.drl", false, CLOUD_ACTION_LOCAL_DELETED, std::nullopt));
        EXPECT_EQ(j->errorCount(), 4u);
        peek.exec("ROLLBACK");
        // Without the close, journal() below would return this instance instead of opening the
        // damaged file.
        j->close();
    }
    // A damaged file: opened read-only, every read neutral, every failure counted.
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    const auto j = journal();
    EXPECT_TRUE(j->isReadOnly());
    EXPECT_TRUE(j->getCloudActions2("a.drl").empty());
    EXPECT_EQ(j->getFileByCloudId(false, 3), std::nullopt);
    EXPECT_FALSE(j->hasFile("a.drl", false));
    EXPECT_TRUE(j->getFiles().empty());
    EXPECT_FALSE(j->addCloudAction2("a.drl", false, CLOUD_ACTION_LOCAL_DELETED, std::nullopt));
    // The five calls above, four reads and one write, count one error each. The four errors of the
    // closed instance are not included, and asking for isReadOnly adds none.
    EXPECT_EQ(j->errorCount(), 5u);
}

TEST_F(CloudDatabaseTest, FirstVersionFileIsOpenedReadOnlyAndLeftByteIdentical) {
    // The old file must be in place before the first journal() call, which would otherwise create
    // a current one.
    fs::create_directories(home.library());
    fs::copy_file(std::string(VELLORA_BUILD_DIR) + "/tests/fixtures/journal-v1.db", file());
    const std::string bytes = readFile(file());
    const auto j = journal();
    EXPECT_TRUE(j->isReadOnly());
    EXPECT_FALSE(j->addCloudAction2("Warm-ups", true, CLOUD_ACTION_LOCAL_DELETED, std::nullopt));
    EXPECT_FALSE(j->removeCloudAction2("Warm-ups", true));
    EXPECT_TRUE(j->getFiles().empty());
    // Closed before the comparison, because closing a SQLite connection can still write to the
    // file.
    j->close();
    // Compared with == inside EXPECT_TRUE so that a failure does not print the binary contents.
    EXPECT_TRUE(readFile(file()) == bytes);
    // SQLite keeps its log, shared memory and rollback journal next to the database under these
    // endings. One left behind would mean that the file had been opened for more than reading.
    for (const char* companion : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(file() + companion)) << companion;
    EXPECT_NE(journalLog().find("opened read-only"), std::string::npos);
}

TEST_F(CloudDatabaseTest, QueuedChangesRaiseOnceInOrderAndAThrowingListenerLosesNothing) {
    const auto j = journal();
    record(*j);
    // The upload is queued first, so its exception comes while two more changes are waiting. Those
    // must still be raised, and the exception must end in the log instead of reaching the caller.
    j->addEventListener(utils::CloudDatabaseEvent::UPLOAD, [](utils::CloudDatabaseEvent&) { throw std::runtime_error("listener"); });
    // A listener writing another path sees that change only at the next frame.
    j->addEventListener(utils::CloudDatabaseEvent::DOWNLOAD, [&](utils::CloudDatabaseEvent& e) {
        if (e.filePath == "A/b.drl") j->addCloudAction2("other.drl", false, CLOUD_ACTION_LOCAL_DELETED, std::nullopt);
    });
    // With nothing queued, a frame raises nothing.
    j->enterFrameHandler();
    EXPECT_TRUE(events.empty());
    j->dispatchUpload("A/b.drl", 57);
    j->dispatchDownload("A/b.drl");
    j->dispatchRemove("A/c.drl");
    j->enterFrameHandler();
    EXPECT_EQ(events, (std::vector<std::string>{"UPLOAD A/b.drl 57", "DOWNLOAD A/b.drl -1", "REMOVE A/c.drl -1"}));
    EXPECT_NE(journalLog().find("CloudDatabase::enterFrameHandler(): An error occurred: listener"), std::string::npos);
    j->enterFrameHandler();
    // The listener's write was queued while the first frame was raising its changes, so it comes
    // with this one.
    EXPECT_EQ(events.back(), "REMOVE other.drl -1");
    // Three events of the first frame and one of the second: none was lost or raised again.
    EXPECT_EQ(events.size(), 4u);
}

// The frame loop raises a journal's changes without anyone calling the handler.
TEST_F(CloudDatabaseTest, TheRunningApplicationRaisesChangesEveryFrame) {
    const auto app = platform::Application::create({.backend = platform::BackendKind::Headless});
    const auto j = journal();
    record(*j);
    // A frame before anything is queued, so the event below must come from the second one.
    app->runFrames(1);
    j->dispatchDownload("A/b.drl");
    app->runFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"DOWNLOAD A/b.drl -1"});
}

namespace {
int g_hookCalls = 0;
// Stays 0 in the parent. The hook counts before it compares, so its first value is 1 and 0 can
// never match at the start.
int g_crashAt = 0;
void crashHook(const char*) {
    // _exit skips destructors and exit handlers, so nothing rolls back or closes the journal, just
    // as when the process is killed. The status 0 tells the parent that the hook ended the child.
    if (++g_hookCalls == g_crashAt) ::_exit(0);
}
} // namespace

// A process killed between the statements of a write leaves every row old or new, never missing.
TEST_F(CloudDatabaseTest, KilledBetweenStatementsLosesNoRow) {
    {
        const auto j = journal();
        ASSERT_TRUE(j->addCloudAction2("a/b.drl", false, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, 1, 1));
        ASSERT_TRUE(j->addCloudAction2("f", true, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, 1, 2));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(j->addCloudAction2("f/" + std::to_string(i), false, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, 1, 10 + i));
        // A SQLite connection must not be carried across a fork, so each child opens its own.
        j->close();
    }
    for (int crashAt : {1, 2, 3}) {
        SCOPED_TRACE(crashAt);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Set in the child's own copy of the memory, so each child starts counting from 0 and
            // the parent is not affected.
            g_crashAt = crashAt;
            CloudDatabase::setStatementHook(crashHook);
            const auto j = CloudDatabase::getInstance("Drills");
            // The two writes run in this order on purpose: the first hook call falls into this
            // move, the second and third into the subtree move after it. If neither ends the
            // process, the child leaves with status 1 and the parent reports it.
            j->addCloudAction2("x/b.drl", false, CLOUD_ACTION_LOCAL_UPDATED, std::string("a/b.drl"), 1, 1);
            j->moveCloudFolderSubItemsAction2("f", "g");
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the hook ended the child";
        Peek peek(file());
        const auto ids = peek.rows("SELECT cloud_id, filepath FROM files WHERE folder = 0 ORDER BY cloud_id");
        // The document of the first write and the three under f. The row of the folder f is left
        // out by the query.
        ASSERT_EQ(ids.size(), 4u);
        // Killed at call 1, the first move is not committed and a/b.drl is still there. At calls 2
        // and 3 it is committed, but the subtree move is not, so the three rows stay under f in
        // each case.
        const bool writeDone = crashAt > 1;
        EXPECT_EQ(ids[0], writeDone ? "1|x/b.drl" : "1|a/b.drl");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ids[i + 1], std::to_string(10 + i) + "|f/" + std::to_string(i));
    }
}

// The time a row takes from "now" (a cloud removal waiting to be made) is the engine's clock, not the wall clock.
TEST_F(CloudDatabaseTest, ARowStampedNowTakesTheEnginesClock) {
    const auto clock = std::make_shared<utils::SimulatedSyncClock>();
    const auto installed = testsupport::ScopedHook::viaSetter(&utils::SyncClock::install, clock);
    // 30 * 86400 = 2592000 seconds, so that the engine's clock moves away from the wall clock.
    clock->advance(30 * 86400);
    const auto j = journal();
    const std::int64_t before = utils::SyncClock::get().nowSeconds();
    // The 77 passed here must not reach the row. The readings before and after it bracket the
    // stamp, since the clock may move on during the write.
    ASSERT_TRUE(j->addCloudAction2("f/cloud gone.drl", false, CLOUD_ACTION_CLOUD_DELETED, std::nullopt, 77, 8));
    const std::int64_t after = utils::SyncClock::get().nowSeconds();
    const auto rows = Peek(file()).rows("SELECT timestamp FROM files WHERE filepath = 'f/cloud gone.drl'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GE(std::stoll(rows[0]), before);
    EXPECT_LE(std::stoll(rows[0]), after);
}

namespace {

// The default file layer of SQLite, as the default for files opened while it lives, with the flushes of journals'
// logs (the "-wal" files) counted. A log's file keeps its own methods but for the flush, which counts and goes on.
class CountedLogFlushes {
public:
    CountedLogFlushes() {
        base_ = sqlite3_vfs_find(nullptr);
        // A copy of the default layer, so everything but the name and xOpen goes on to SQLite's
        // own functions, and the size reserved for a file object still fits.
        vfs_ = *base_;
        vfs_.zName = "counted-log-flushes";
        // SQLite takes a plain function pointer, so the lambda cannot capture, and what it uses
        // has to be static.
        vfs_.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
            const int rc = base_->xOpen(base_, name, file, flags, outFlags);
            // Failed opens, files without methods, temporary files without a name and files other
            // than a log are passed on unchanged.
            if (rc != SQLITE_OK || !file->pMethods || !name || !std::string_view(name).ends_with("-wal")) return rc;
            std::lock_guard lock(mutex_);
            // One counting table for each original table, made on first use. SQLite keeps the
            // pointer to it as long as the file is open, so it must not move: the map owns it
            // through a pointer.
            auto& methods = counted_[file->pMethods];
            if (!methods) {
                methods = std::make_unique<Methods>();
                methods->original = file->pMethods;
                methods->counting = *file->pMethods;
                methods->counting.xSync = [](sqlite3_file* f, int syncFlags) {
                    ++flushes;
                    // The file's own table is the counting one by now, and calling xSync through
                    // it would end up here again without end.
                    return originalOf(f->pMethods)->xSync(f, syncFlags);
                };
            }
            // Only possible after the base layer's xOpen, which fills in the file's methods.
            file->pMethods = &methods->counting;
            return rc;
        };
        // The 1 makes this layer the default, but only for connections opened from now on.
        EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    // Connections opened through this layer point to vfs_, so they have to be closed before the
    // object goes.
    ~CountedLogFlushes() { sqlite3_vfs_unregister(&vfs_); }

    // Counts on across all uses and is not reset, so callers compare a value before with one
    // after.
    static inline std::atomic<int> flushes{0};

private:
    struct Methods {
        const sqlite3_io_methods* original;
        sqlite3_io_methods counting;
    };
    // Finds the original by the address of the counting table. The lock guards the map against an
    // open on another thread and is released before the real flush runs.
    static const sqlite3_io_methods* originalOf(const sqlite3_io_methods* counting) {
        std::lock_guard lock(mutex_);
        for (const auto& [original, methods] : counted_)
            if (&methods->counting == counting) return original;
        // Only tables from the map carry the counting flush, so another address here would mean
        // broken state, and there is no method to go on with.
        std::abort();
    }
    static inline sqlite3_vfs* base_ = nullptr;
    static inline std::mutex mutex_;
    static inline std::map<const sqlite3_io_methods*, std::unique_ptr<Methods>> counted_;
    sqlite3_vfs vfs_{};
};

} // namespace

// A move's note reaches the disk before the move does: its commit flushes the journal's log, where the journal's
// other commits leave that to the next checkpoint.
TEST_F(CloudDatabaseTest, AMovesNoteIsFlushedOnItsCommitAndOtherCommitsAreNot) {
    // Must exist before journal() opens the file, or the log would be opened through the uncounted
    // layer.
    CountedLogFlushes counted;
    const auto db = journal();
    // Written before the counted steps, so that flushes from opening the file and starting its log
    // do not fall into the first step.
    db->addCloudAction2("A/kept.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, std::nullopt, 5, 41);
    const struct {
        const char* what;
        std::function<void()> operation;
        // Whether the counter must rise during the step. By how much does not matter.
        bool flushed;
    } steps[] = {
        {"a row", [&] { db->addCloudAction2("A/other.drl", false, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, 6); }, false},
        {"a move's note", [&] { EXPECT_TRUE(db->addPendingMove("A/kept.drl", "B/kept.drl", false)); }, true},
        {"the next row", [&] { db->addCloudAction2("A/third.drl", false, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, 7); },
         false},
        {"a note inside a batch", [&] {
             // The counter is read after batchUnlock, so the flush may come with the note or with
             // the end of the batch. It must not get lost because the note shares its commit.
             db->batchLock();
             EXPECT_TRUE(db->addPendingMove("A/other.drl", "B/other.drl", false, true));
             db->batchUnlock();
         }, true},
        {"the note's removal", [&] { EXPECT_TRUE(db->removePendingMove(1)); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = CountedLogFlushes::flushes;
        step.operation();
        EXPECT_EQ(CountedLogFlushes::flushes > before, step.flushed);
    }
    // Two notes were added and one was removed.
    EXPECT_EQ(db->getPendingMoves().size(), 1u);
    db->close();
}

// A journal made before the engine's own moves were noted gains their mark as it opens: a note it held reads as the
// store's own move, and a note of the engine's keeps its mark. It gains the table of edits kept over too, whose times
// outlive the connection.
TEST_F(CloudDatabaseTest, AnOlderJournalGainsTheCloudMoveMarkAndTheEditsKeptOver) {
    // Creates a current file, whose two tables are then dropped or rebuilt in the older form
    // below.
    journal()->close();
    {
        Peek peek(file());
        peek.exec("DROP TABLE edits_kept_over");
        peek.exec("DROP TABLE pending_moves");
        // The older form has no column for the mark, so opening the journal must add it without
        // losing the note.
        peek.exec("CREATE TABLE pending_moves (id INTEGER PRIMARY KEY, from_path TEXT NOT NULL, to_path TEXT NOT NULL, "
                  "folder INTEGER NOT NULL)");
        peek.exec("INSERT INTO pending_moves (from_path, to_path, folder) VALUES ('A/old.drl', 'B/old.drl', 0)");
    }
    const auto db = journal();
    // The last argument is the mark of a move made by the engine. The note from before has none
    // and must read as false.
    ASSERT_TRUE(db->addPendingMove("A", "B/A", true, false, true));
    const auto moves = db->getPendingMoves();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].from, "A/old.drl");
    EXPECT_FALSE(moves[0].cloud);
    EXPECT_FALSE(moves[0].folder);
    EXPECT_EQ(moves[1].to, "B/A");
    EXPECT_TRUE(moves[1].cloud);
    EXPECT_TRUE(moves[1].folder);
    db->setEditKeptOver(41, 1700000005);
    db->setEditKeptOver(42, 1700000006);
    // Setting no time removes the entry, so only 41 is left after reopening.
    db->setEditKeptOver(42, std::nullopt);
    db->close();
    EXPECT_EQ(journal()->getEditsKeptOver(), (std::map<std::int64_t, std::int64_t>{{41, 1700000005}}));
    EXPECT_EQ(journal()->errorCount(), 0u);
    journal()->close();
}

// A run's rows are read back at once on its own thread but reach the file together when it ends; another thread's
// operation waits for the end, and a process killed inside the run leaves none of its rows.
TEST_F(CloudDatabaseTest, ARunsRowsReachTheFileInOneCommitAtItsEnd) {
    const auto j = journal();
    ASSERT_TRUE(j->addCloudAction2("before.drl", false, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, 1, 1));
    // Each call opens a new connection, which sees committed rows only. The order by rowid is the
    // order in which the rows were inserted.
    const auto onDisk = [&] {
        std::vector<std::string> paths;
        for (const auto& row : Peek(file()).rows("SELECT filepath FROM files ORDER BY rowid")) paths.push_back(row);
        return paths;
    };
    std::atomic<bool> otherDone = false;
    std::thread other;
    {
        CloudDatabase::Run run(*j);
        ASSERT_TRUE(j->addCloudAction2("a.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, std::nullopt, 2, 2));
        ASSERT_TRUE(j->addCloudAction2("b.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, std::nullopt, 3, 3));
        // Read on the run's own thread, so the row is found although it is not committed yet.
        EXPECT_EQ(j->getLastCloudActionByCloudId(false, 3), CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED);
        other = std::thread([&] {
            j->addCloudAction2("other.drl", false, CLOUD_ACTION_LOCAL_UPDATED, std::nullopt, 4, 4);
            otherDone = true;
        });
        // Gives the other thread time to get ahead if nothing held it back. A slow start can hide
        // such an error but cannot make a correct journal fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // From the thread's start to its join only EXPECT is used: an ASSERT would return early
        // and destroy a running thread object, which ends the program.
        EXPECT_FALSE(otherDone);
        EXPECT_EQ(onDisk(), std::vector<std::string>{"before.drl"});
    }
    // Joined after the run's scope, because the thread waits for the run to end and a join inside
    // would wait forever.
    other.join();
    // The row of the other thread comes last, after both rows of the run it had to wait for.
    EXPECT_EQ(onDisk(), (std::vector<std::string>{"before.drl", "a.drl", "b.drl", "other.drl"}));
    // Closed so that the child opens a connection of its own.
    j->close();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto killed = CloudDatabase::getInstance("Drills");
        // The _exit below skips this object's destructor, so the run does not end and its row is
        // not committed.
        CloudDatabase::Run run(*killed);
        killed->addCloudAction2("lost.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, std::nullopt, 5, 5);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(onDisk(), (std::vector<std::string>{"before.drl", "a.drl", "b.drl", "other.drl"}));
}
