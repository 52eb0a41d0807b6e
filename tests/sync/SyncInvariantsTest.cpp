/*
 * Feeds hand-made journal rows to the invariant checks and counts the complaints each returns,
 * where an empty result means the rule holds. The first test works on rows alone, while the second
 * also lays out a small folder with exact file times to compare the rows with. Some checks take a
 * last argument that is true between sessions, when states are allowed that an idle engine must
 * not show.
 */
#include "sync/Invariants.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using utils::CloudFileRecord;
using utils::FileSystemCloudAction;
namespace invariants = utils::invariants;

namespace {

constexpr auto SYNCED = FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED;
constexpr auto WAITING = FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED;
constexpr auto DELETED_HERE = FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED;
constexpr auto CHANGED_HERE = FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED;
constexpr auto REMOVED_THERE = FileSystemCloudAction::CLOUD_ACTION_CLOUD_DELETED;

// A cloud id of -1 marks a row the cloud has no item for, and several such rows do not count as
// sharing an id. A time of -1 means the row carries no sync time.
CloudFileRecord row(const std::string& path, bool folder, std::int64_t id, FileSystemCloudAction action,
                    std::int64_t time = -1) {
    CloudFileRecord r;
    r.filePath = path;
    r.folder = folder;
    r.cloudId = id;
    r.action = action;
    r.cloudTimestamp = time;
    return r;
}

TEST(SyncInvariants, OneRowPerCloudIdAllowsOnlyDeletionsBesideBetweenSessions) {
    // `idle` and `betweenSessions` are the complaints expected without and with the flag. In the
    // last two cases id 1 stands at F1/a.drl and F3/a.drl: a deleted folder F3 covers the second
    // row, so the flag lets it pass, but a deleted F does not, since F3/a.drl begins with "F" and
    // not with "F/".
    const struct {
        const char* name;
        std::vector<CloudFileRecord> rows;
        std::size_t idle, betweenSessions;
    } cases[] = {
        {"distinct ids", {row("a.drl", false, 1, SYNCED), row("b.drl", false, 2, SYNCED)}, 0, 0},
        {"one id for a folder and a document", {row("F", true, 1, SYNCED), row("a.drl", false, 1, SYNCED)}, 0, 0},
        {"local-only rows", {row("a.drl", false, -1, CHANGED_HERE), row("b.drl", false, -1, CHANGED_HERE)}, 0, 0},
        {"two places", {row("a.drl", false, 1, SYNCED), row("F/a.drl", false, 1, WAITING)}, 1, 1},
        {"a deletion beside the copy brought back",
         {row("a.drl", false, 1, SYNCED), row("b.drl", false, 1, DELETED_HERE)}, 1, 0},
        {"a row below a folder deleted here",
         {row("F1/a.drl", false, 1, SYNCED), row("F3", true, 9, DELETED_HERE), row("F3/a.drl", false, 1, WAITING)},
         1, 0},
        {"a folder whose name only starts like a deleted one's",
         {row("F1/a.drl", false, 1, SYNCED), row("F", true, 9, DELETED_HERE), row("F3/a.drl", false, 1, WAITING)},
         1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(invariants::oneRowPerCloudId(c.rows).size(), c.idle) << c.name;
        EXPECT_EQ(invariants::oneRowPerCloudId(c.rows, true).size(), c.betweenSessions) << c.name;
    }
}

TEST(SyncInvariants, RowsAndTextsAgainstTheFolderHere) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("vellora-invariants-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "F");
    const auto write = [&](const std::string& path, std::int64_t seconds, long nanos) {
        std::ofstream(folder / path) << "x";
        const timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
        // The times are set after the text is written, because writing would move them to now. The
        // two entries are the access and the modification time.
        ASSERT_EQ(utimensat(AT_FDCWD, (folder / path).c_str(), times, 0), 0);
    };
    write("stamped.drl", 1000, 0);
    // Five microseconds past the second 1000 its row carries: a comparison of whole seconds would
    // take this file for unchanged.
    write("saved.drl", 1000, 5000);
    write("F/other.drl", 2000, 0);

    const std::vector<CloudFileRecord> rows = {
        row("stamped.drl", false, 1, SYNCED, 1000), row("saved.drl", false, 2, SYNCED, 1000),
        row("F/other.drl", false, 3, SYNCED, 1000), row("F", true, 4, SYNCED),
        row("gone.drl", false, 5, SYNCED), row("deleted.drl", false, 6, DELETED_HERE),
        row("coming.drl", false, 7, WAITING), row("F", false, 8, CHANGED_HERE)};
    // Two of the eight rows are wrong: gone.drl is synced but has no file, and the last row calls
    // F a document where a folder stands. deleted.drl and coming.drl are missing as well, but a
    // row deleted here or still waiting for its download expects no item.
    const auto here = invariants::rowsNameItemsHere(rows, folder.string());
    // Asserted, not just expected, because the lines below index into the result.
    ASSERT_EQ(here.size(), 2u) << testing::PrintToString(here);
    EXPECT_NE(here[0].find("gone.drl"), std::string::npos);
    EXPECT_NE(here[1].find("other kind"), std::string::npos);

    // The cloud's deletion of an item gone here already waits for the next session to take its row off; once idle,
    // no such row is left.
    const std::vector<CloudFileRecord> removed = {row("removed.drl", false, 9, REMOVED_THERE)};
    EXPECT_EQ(invariants::rowsNameItemsHere(removed, folder.string()).size(), 1u);
    EXPECT_EQ(invariants::rowsNameItemsHere(removed, folder.string(), true).size(), 0u);

    // stamped.drl has exactly its row's time and passes; saved.drl is newer by nanoseconds and
    // F/other.drl by 1000 seconds. Complaints come in the order of the rows.
    const auto texts = invariants::noSyncedRowOverANewerText(rows, folder.string());
    ASSERT_EQ(texts.size(), 2u) << testing::PrintToString(texts);
    EXPECT_NE(texts[0].find("saved.drl"), std::string::npos);
    EXPECT_NE(texts[1].find("F/other.drl"), std::string::npos);

    // Both rows are local only, but the cloud's list names just new.drl, so kept.drl brings no
    // complaint.
    const auto both = invariants::noDocumentHereOnlyAndInTheCloud(
        {row("new.drl", false, -1, CHANGED_HERE), row("kept.drl", false, -1, CHANGED_HERE)}, {"new.drl"});
    ASSERT_EQ(both.size(), 1u);
    EXPECT_NE(both[0].find("new.drl"), std::string::npos);
    std::filesystem::remove_all(folder);
}

} // namespace
