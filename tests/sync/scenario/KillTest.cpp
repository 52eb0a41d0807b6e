#include "utils/CrashPoint.h"

#include "platform/AtomicFile.h"
#include "sync/scenario/Harness.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using scenario::documentText;
using scenario::documentMark;

namespace {

namespace fs = std::filesystem;

constexpr const char* OPERATION_VARIABLE = "VELLORA_KILL_OPERATION";

// One of the coach's operations, as the library dialogs and the editor make it through the store: "save <path>
// <identity> <version>", "move <path> <folder>" or "rename <path> <name>" (fields split by tabs).
bool operate(scenario::Harness& h, const std::string& operation) {
    std::vector<std::string> f;
    std::stringstream in(operation);
    for (std::string field; std::getline(in, field, '\t');) f.push_back(field);
    const auto store = h.bareStore(scenario::rootOf(f.at(1)));
    const std::string path = scenario::insideRoot(f.at(1));
    if (f[0] == "save") return store->saveXML(path, documentText(path, f.at(2), std::stoi(f.at(3))));
    if (f[0] == "move") return store->moveItem(path, scenario::insideRoot(f.at(2)));
    return store->renameItem(path, f.at(2));
}

// The child process of a kill case: the operation, on the parent's library, killed at the armed point.
class KillChild : public scenario::Harness {};

TEST_F(KillChild, Operate) {
    if (!isChild()) GTEST_SKIP() << "runs only as the child process of a kill case";
    EXPECT_TRUE(operate(*this, std::getenv(OPERATION_VARIABLE)));
}

struct KillCase {
    const char* name;
    const char* point;       // where the child is killed
    const char* operation;   // the child's operation (tab-separated, see operate)
    bool editFirst;          // the document is saved as version 2 (not synced) before the operation
    int version;             // the version each side must end with
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

// The documents each case follows: the drill in a folder, the drill at the top, the session in a folder and the
// session at the top, all synced at version 1.
const std::map<std::string, std::string> kFollowed = {
    {"rondo", "Drills/Warm-ups/Rondo.drl"},
    {"finishing", "Drills/Finishing.drl"},
    {"week", "Sessions/Plans/Week.ses"},
    {"monday", "Sessions/Monday.ses"},
};

const KillCase kKillCases[] = {
    // A save, at each step of the document's write and inside its journal row.
    {"DrillSaveTemporaryWrite", "document-part-written", "save\tDrills/Finishing.drl\tfinishing\t2", false, 1},
    {"DrillSaveTemporaryFlushed", "document-flushed", "save\tDrills/Finishing.drl\tfinishing\t2", false, 1},
    {"DrillSaveReplaced", "document-replaced", "save\tDrills/Finishing.drl\tfinishing\t2", false, 2},
    {"DrillSaveJournalRow", "journal-addCloudAction2", "save\tDrills/Finishing.drl\tfinishing\t2", false, 2},
    {"SessionSaveTemporaryWrite", "document-part-written", "save\tSessions/Monday.ses\tmonday\t2", false, 1},
    {"SessionSaveReplaced", "document-replaced", "save\tSessions/Monday.ses\tmonday\t2", false, 2},
    // A move or rename of an edited document, once moved on disk and inside its journal rows.
    {"DrillMovedOnDisk", "item-moved-on-disk", "move\tDrills/Finishing.drl\tDrills/Warm-ups", true, 2},
    {"DrillMoveJournal", "journal-addCloudAction2", "move\tDrills/Finishing.drl\tDrills/Warm-ups", true, 2},
    {"DrillRenamedOnDisk", "item-moved-on-disk", "rename\tDrills/Finishing.drl\tShooting.drl", true, 2},
    {"DrillRenameJournal", "journal-addCloudAction2", "rename\tDrills/Finishing.drl\tShooting.drl", true, 2},
    {"SessionMovedOnDisk", "item-moved-on-disk", "move\tSessions/Monday.ses\tSessions/Plans", true, 2},
    {"SessionRenamedOnDisk", "item-moved-on-disk", "rename\tSessions/Monday.ses\tTuesday.ses", true, 2},
    {"SessionRenameJournal", "journal-addCloudAction2", "rename\tSessions/Monday.ses\tTuesday.ses", true, 2},
    // A session's rename writes its name into it first: killed in that write.
    {"SessionRenameNameWrite", "document-part-written", "rename\tSessions/Monday.ses\tTuesday.ses", true, 2},
    {"SessionRenameNameReplaced", "document-replaced", "rename\tSessions/Monday.ses\tTuesday.ses", true, 2},
    // A folder with a document: moved or renamed on disk, then inside its rows' rename (the rows under it).
    {"DrillFolderMovedOnDisk", "item-moved-on-disk", "move\tDrills/Warm-ups\tDrills/Club", false, 1},
    {"DrillFolderRenamedOnDisk", "item-moved-on-disk", "rename\tDrills/Warm-ups\tWarm-ups 2", false, 1},
    {"DrillFolderRowsUnder", "journal-moveCloudFolderSubItemsAction2", "rename\tDrills/Warm-ups\tWarm-ups 2", false, 1},
    {"SessionFolderMovedOnDisk", "item-moved-on-disk", "move\tSessions/Plans\tSessions/Archive", false, 1},
    {"SessionFolderRowsUnder", "journal-moveCloudFolderSubItemsAction2", "rename\tSessions/Plans\tPlans 2", false, 1},
};

// The library path the operation acts on.
std::string operandOf(const KillCase& c) {
    const std::string rest = std::string(c.operation).substr(std::string(c.operation).find('\t') + 1);
    return rest.substr(0, rest.find('\t'));
}

// A library synced on A and the cloud, A stopped: the documents of kFollowed, the folders Drills/Club and
// Sessions/Archive beside Drills/Warm-ups and Sessions/Plans.
class KillFixture : public scenario::Harness {
protected:
    void baseline() {
        ASSERT_TRUE(saveA("Sessions/Plans/Week.ses", documentText("Week.ses", "week", 1)));
        ASSERT_TRUE(createFolderA("Drills/Club"));
        ASSERT_TRUE(createFolderA("Sessions/Archive"));
        syncedLibrary();
        for (const auto& [identity, path] : kFollowed) ids_[identity] = cloudIdOf(path);
        for (const char* folder : {"Drills/Warm-ups", "Sessions/Plans"}) ids_[folder] = cloudIdOf(folder);
        count_ = cloudTree().size();
        stopA();
    }
    // Where each followed document stands in a tree, by the identity its text carries.
    static std::map<std::string, std::vector<std::string>> documentsOf(const scenario::Tree& tree) {
        std::map<std::string, std::vector<std::string>> at;
        for (const auto& [path, item] : tree)
            if (const auto mark = documentMark(item.bytes)) at[mark->first].push_back(path);
        return at;
    }
    // Each followed document once here and once in the cloud, at one path, with its cloud identity and the newest
    // text: `version` for the one at `operand` in the baseline, 1 for the others.
    void expectOneEach(const std::string& operand, int version) {
        const auto local = localTree(), cloud = cloudTree();
        const auto here = documentsOf(local), there = documentsOf(cloud);
        for (const auto& [identity, path] : kFollowed) {
            SCOPED_TRACE(identity);
            ASSERT_EQ(here.count(identity) ? here.at(identity).size() : 0u, 1u) << "documents here";
            ASSERT_EQ(there.count(identity) ? there.at(identity).size() : 0u, 1u) << "documents in the cloud";
            const std::string at = there.at(identity).front();
            EXPECT_EQ(here.at(identity).front(), at);
            EXPECT_EQ(cloud.at(at).cloudId, ids_.at(identity)) << "the cloud identity";
            EXPECT_EQ(documentMark(cloud.at(at).bytes)->second, path == operand ? version : 1) << "the newest text";
        }
        for (const char* folder : {"Drills/Warm-ups", "Sessions/Plans"}) {
            int withId = 0;
            for (const auto& [path, item] : cloud) withId += item.folder && item.cloudId == ids_.at(folder);
            EXPECT_EQ(withId, 1) << folder << ": the folder keeps its cloud identity";
        }
        EXPECT_EQ(cloud.size(), count_) << "nothing added, nothing lost";
    }
    void expectNoTemporaryAndJournalsIntact() {
        for (auto it = fs::recursive_directory_iterator(library()); it != fs::recursive_directory_iterator(); ++it)
            EXPECT_FALSE(platform::atomicTemporaryTarget(it->path().filename().string())) << "left: " << it->path();
        for (const char* root : {"Drills", "Sessions"}) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open_v2((library() + "/FileSystem-" + root + ".db").c_str(), &db, SQLITE_OPEN_READONLY,
                                      nullptr),
                      SQLITE_OK);
            std::vector<std::string> answers;
            for (const char* sql : {"PRAGMA integrity_check", "SELECT COUNT(*) FROM pending_moves"}) {
                sqlite3_stmt* st = nullptr;
                ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sql;
                if (sqlite3_step(st) == SQLITE_ROW) answers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                sqlite3_finalize(st);
            }
            sqlite3_close(db);
            EXPECT_EQ(answers, (std::vector<std::string>{"ok", "0"})) << root << ": integrity, pending moves";
        }
    }

    std::map<std::string, std::int64_t> ids_;
    std::size_t count_ = 0;
};

class Kill : public KillFixture, public ::testing::WithParamInterface<KillCase> {};

TEST_P(Kill, RestartAndSyncLeaveOneOfEachWithItsCloudIdentity) {
    const KillCase& c = GetParam();
    baseline();
    if (c.editFirst) {
        const std::string document = operandOf(c);
        const auto identity = std::find_if(kFollowed.begin(), kFollowed.end(), [&](const auto& e) { return e.second == document; });
        ASSERT_NE(identity, kFollowed.end());
        ASSERT_TRUE(bareStore(scenario::rootOf(document))
                        ->saveXML(scenario::insideRoot(document), documentText(document, identity->first, 2)));
    }
    const int killed = runChild(c.point, "KillChild.Operate",
                                {std::string(OPERATION_VARIABLE) + "=" + c.operation, "VELLORA_CRASH_KILL=1"});
    ASSERT_EQ(killed, 128 + SIGKILL) << "the child was not killed at " << c.point << "; its output:\n" << childLog;
    const int restarted = runChild("");
    EXPECT_EQ(restarted, 0) << "the restarted process did not settle; its output:\n" << childLog;
    expectConverged();
    expectOneEach(operandOf(c), c.version);
    expectNoTemporaryAndJournalsIntact();
}

INSTANTIATE_TEST_SUITE_P(Steps, Kill, ::testing::ValuesIn(kKillCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The other device's move or rename, which A's next session carries out here: A is killed at a step of it, started
// again and synced.
struct CloudMoveKillCase {
    const char* name;
    const char* point;       // where A is killed
    const char* operation;   // device B's: "rename <path> <name>", "move <path> <folder>" or "delete <path>"
                             // (tab-separated)
    bool editFirst;          // B saves the document as version 2 before it moves it
};

void PrintTo(const CloudMoveKillCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kDrillRename = "rename\tDrills/Finishing.drl\tFinishing 2.drl";
constexpr const char* kDrillMove = "move\tDrills/Finishing.drl\tDrills/Warm-ups";
constexpr const char* kSessionRename = "rename\tSessions/Monday.ses\tTuesday.ses";
constexpr const char* kFolderRename = "rename\tDrills/Warm-ups\tWarm-ups 2";
constexpr const char* kFolderMove = "move\tDrills/Warm-ups\tDrills/Club";
constexpr const char* kSessionFolderMove = "move\tSessions/Plans\tSessions/Archive";

const CloudMoveKillCase kCloudMoveKillCases[] = {
    // A document: renamed or moved on disk, its new row added, its old row removed, the rows committed.
    {"DrillRenamedOnDisk", "local-move-written", kDrillRename, false},
    {"DrillRenameNewRow", "local-move-row-added", kDrillRename, false},
    {"DrillRenameOldRowGone", "local-move-old-row-removed", kDrillRename, false},
    {"DrillRenameCommitted", "local-move-committed", kDrillRename, false},
    {"DrillMovedOnDisk", "local-move-written", kDrillMove, false},
    {"DrillMoveNewRow", "local-move-row-added", kDrillMove, false},
    {"DrillMoveCommitted", "local-move-committed", kDrillMove, false},
    {"EditedDrillRenamedOnDisk", "local-move-written", kDrillRename, true},
    {"EditedDrillRenameNewRow", "local-move-row-added", kDrillRename, true},
    {"SessionRenamedOnDisk", "local-move-written", kSessionRename, false},
    {"SessionRenameNewRow", "local-move-row-added", kSessionRename, false},
    // A folder with a document: the same steps and the rows below it.
    {"FolderRenamedOnDisk", "local-move-written", kFolderRename, false},
    {"FolderRenameNewRow", "local-move-row-added", kFolderRename, false},
    {"FolderRenameRowsBelow", "local-move-rows-below", kFolderRename, false},
    {"FolderRenameOldRowGone", "local-move-old-row-removed", kFolderRename, false},
    {"FolderRenameCommitted", "local-move-committed", kFolderRename, false},
    {"FolderMovedOnDisk", "local-move-written", kFolderMove, false},
    {"FolderMoveRowsBelow", "local-move-rows-below", kFolderMove, false},
    {"FolderMoveCommitted", "local-move-committed", kFolderMove, false},
    {"SessionFolderMovedOnDisk", "local-move-written", kSessionFolderMove, false},
    {"SessionFolderMoveRowsBelow", "local-move-rows-below", kSessionFolderMove, false},
    // The other device's removal of a document or of a folder with one, once removed here and before its row goes.
    {"DrillRemovedOnDisk", "local-removal-written", "delete\tDrills/Finishing.drl", false},
    {"FolderRemovedOnDisk", "local-removal-written", "delete\tDrills/Warm-ups", false},
};

class CloudMoveKill : public KillFixture, public ::testing::WithParamInterface<CloudMoveKillCase> {};

TEST_P(CloudMoveKill, RestartAndSyncLeaveOneRowPerCloudItemAndOneOfEachDocument) {
    const CloudMoveKillCase& c = GetParam();
    baseline();
    std::vector<std::string> f;
    std::stringstream in(c.operation);
    for (std::string field; std::getline(in, field, '\t');) f.push_back(field);
    if (c.editFirst) {
        const auto identity = std::find_if(kFollowed.begin(), kFollowed.end(), [&](const auto& e) { return e.second == f[1]; });
        ASSERT_NE(identity, kFollowed.end());
        editB(f[1], documentText(f[1], identity->first, 2));
    }
    if (f[0] == "rename") renameB(f[1], f[2]);
    else if (f[0] == "move") moveB(f[1], f[2]);
    else deleteB(f[1]);
    const int killed = runChild(c.point, "ScenarioChild.Settle", {"VELLORA_CRASH_KILL=1"});
    ASSERT_EQ(killed, 128 + SIGKILL) << "A was not killed at " << c.point << "; its output:\n" << childLog;
    const int restarted = runChild("");
    EXPECT_EQ(restarted, 0) << "the restarted A did not settle; its output:\n" << childLog;
    expectConverged();
    expectNoTemporaryAndJournalsIntact();
    if (f[0] == "delete") {
        // Gone on both sides, the others kept: each once, with its cloud identity.
        const auto here = documentsOf(localTree()), there = documentsOf(cloudTree());
        for (const auto& [identity, path] : kFollowed) {
            const bool removed = path == f[1] || path.starts_with(f[1] + "/");
            EXPECT_EQ(here.count(identity) ? here.at(identity).size() : 0u, removed ? 0u : 1u) << identity << " here";
            EXPECT_EQ(there.count(identity) ? there.at(identity).size() : 0u, removed ? 0u : 1u) << identity;
        }
        return;
    }
    expectOneEach(f[1], c.editFirst ? 2 : 1);
    const auto cloud = cloudTree();
    const std::string moved = f[0] == "rename" ? f[1].substr(0, f[1].rfind('/') + 1) + f[2]
                                               : f[2] + f[1].substr(f[1].rfind('/'));
    EXPECT_TRUE(cloud.contains(moved)) << "the other device's move stands: " << moved;
    EXPECT_FALSE(cloud.contains(f[1]));
}

INSTANTIATE_TEST_SUITE_P(Steps, CloudMoveKill, ::testing::ValuesIn(kCloudMoveKillCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The other device deletes two folders: one holds nothing but the temporary a save cut short left here, and goes
// for good; the other holds a coach's own file, and stays here (with one line saying why) and so in the cloud.
class FolderDeletedElsewhere : public scenario::Harness {};

TEST_F(FolderDeletedElsewhere, GoesWithTheTemporaryInsideButNotWithACoachsFile) {
    ASSERT_TRUE(saveA("Drills/Club/Press.drl", documentText("Press.drl", "press", 1)));
    syncedLibrary();
    std::ofstream(library() + "/Drills/Warm-ups/.Rondo.drl.aB3xY9.tmp") << "<dril";
    std::ofstream(library() + "/Drills/Club/team sheet.pdf") << "%PDF";
    deleteB("Drills/Warm-ups");
    deleteB("Drills/Club");
    settle();
    const auto notMine = [](const std::string& path) { return path.ends_with(".pdf"); };
    expectConverged(notMine);
    const auto cloud = cloudTree();
    EXPECT_FALSE(fs::exists(library() + "/Drills/Warm-ups"));
    EXPECT_FALSE(cloud.contains("Drills/Warm-ups"));
    EXPECT_FALSE(cloud.contains("Drills/Warm-ups/Rondo.drl"));
    EXPECT_TRUE(fs::exists(library() + "/Drills/Club/team sheet.pdf"));
    EXPECT_FALSE(fs::exists(library() + "/Drills/Club/Press.drl"));
    EXPECT_TRUE(cloud.contains("Drills/Club"));
    const std::string log = fileText(library() + "/sfs.log");
    const std::string kept = "removeCloudLocal(): folder kept, it holds what the program did not put there: Club: team sheet.pdf";
    ASSERT_NE(log.find(kept), std::string::npos);
    EXPECT_EQ(log.find(kept, log.find(kept) + 1), std::string::npos) << "said once";
}

} // namespace
