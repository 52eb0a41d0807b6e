/*
 * Checks the exact text that the FileSystem log calls append to fssp.log in a temporary library.
 * Each test writes through the static log functions; the fixture then reads the file back, checks
 * the time at the head of each line and hands on the rest for comparison. The small records carry
 * differing sets of fields, so the expected lines show which details come from a tree item, a
 * move, an action or a record with an id alone.
 */
#include "JournalFixture.h"

#include "settings/ApplicationSettings.h"
#include "sync/FileSystem.h"
#include "documents/FileSystemItemData.h"

#include <regex>

using journaltest::readFile;
using utils::FileSystem;

namespace {

// The empty cloudTimestamp is the point of this record: it prints as "null", while the -1 of a
// tree item prints as a number.
struct MoveItem {
    std::string localFilePath;
    std::string filePath;
    std::int64_t cloudId;
    std::optional<std::int64_t> cloudTimestamp;
};
struct MoveAction {
    std::optional<std::string> filePathMovedFromOrigin;
    std::string filePath;
    std::int64_t cloudId;
};
// Has neither time field, yet its line still names both of them, each as "null".
struct Bare {
    std::int64_t cloudId;
};

class FileSystemLog : public ::testing::Test {
protected:
    // The lines written, each without its leading time, which is checked for its form.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        std::istringstream in(readFile(home.library() + "/fssp.log"));
        const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
        for (std::string line; std::getline(in, line);) {
            EXPECT_TRUE(std::regex_search(line, stamp)) << line;
            // A time such as "2024-01-02 03:04:05" takes 10 + 1 + 8 = 19 characters, so what is
            // kept begins with the blank before "[FSSP]".
            out.push_back(line.substr(19));
        }
        return out;
    }
    testsupport::TempHome home;
};

} // namespace

TEST_F(FileSystemLog, LinesAndDetailsByRecord) {
    auto parent = utils::FileSystemItemData::create(utils::FileSystemItemDataType::CLOUD, "A", "A", true);
    // Shows up as "parent cloud id: 4" on the child's line; the parent itself has no parent, so
    // its own line lacks that detail.
    parent->cloudId = 4;
    auto item = utils::FileSystemItemData::create(utils::FileSystemItemDataType::CLOUD, "b.drl", "A/b.drl");
    item->parent = parent;
    item->cloudId = 57;
    item->timestamp = 1700000000;
    item->cloudTimestamp = -1;
    const MoveItem move{"old/b.drl", "A/b.drl", 57, std::nullopt};
    const MoveAction action{std::nullopt, "A/b.drl", 57};
    const Bare bare{9};
    FileSystem::_log("SESSION START", std::nullopt, true, "");
    // An empty path is not the same as no path: it leaves its separating blank, giving "EMPTY :"
    // where the line before has "SESSION START:".
    FileSystem::_log("EMPTY", std::string(), false, "");
    FileSystem::log("UPLOAD", std::string("A/b.drl"), true, item.get());
    FileSystem::log("UPLOAD", std::string("A"), false, parent.get());
    // The cast gives the null pointer a record type; with no record the line ends after the
    // result.
    FileSystem::log("NONE", std::string("x"), true, static_cast<const Bare*>(nullptr));
    FileSystem::log("BARE", std::nullopt, true, &bare);
    FileSystem::logCloudItem("CLOUD", std::string("A/b.drl"), true, item.get());
    FileSystem::logLocalMoveCloudItem("MOVE", std::string("A/b.drl"), true, &move);
    FileSystem::logCloudMoveAction("CV2", std::nullopt, false, &action);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           " [FSSP] SESSION START: SUCCESS",
                           " [FSSP] EMPTY : FAIL",
                           " [FSSP] UPLOAD A/b.drl: SUCCESS, parent cloud id: 4, cloud id: 57, timestamp: 1700000000, cloud timestamp: -1",
                           " [FSSP] UPLOAD A: FAIL, cloud id: 4, timestamp: -1, cloud timestamp: -1",
                           " [FSSP] NONE x: SUCCESS",
                           " [FSSP] BARE: SUCCESS, cloud id: 9, timestamp: null, cloud timestamp: null",
                           " [FSSP] CLOUD A/b.drl: SUCCESS, cloud timestamp: -1, cloud id: 57",
                           " [FSSP] MOVE A/b.drl: SUCCESS, old/b.drl -> A/b.drl, cloud id: 57, cloud timestamp: null",
                           " [FSSP] CV2: FAIL, null -> A/b.drl, cloud id: 57",
                       }));
}

TEST_F(FileSystemLog, AnUnwritableLogLosesTheLineQuietly) {
    // A folder stands where the log file belongs, so opening it for writing fails whatever rights
    // the user has.
    std::filesystem::create_directories(home.library() + "/fssp.log");
    EXPECT_NO_THROW(FileSystem::_log("SESSION END", std::nullopt, true, ""));
}
