/*
 * Runs whole journal conversions from version 1 to version 2 against a fake API server and then
 * checks the files left on disk. A test copies the v1 fixture into a temporary home, shapes the
 * cloud's contents or its faults through control calls, and lets a MigrationRun work on its own
 * thread. Success with a signed-in user leaves a v2 journal beside the old one, which is kept with
 * the suffix .v1.db, while a failure must bring the old bytes back. Migration holds process-wide
 * state, so the fixture resets it before and after each test.
 */
#include "api/API.h"
#include "platform/Assets.h"
#include "popups/clouddatabasemigration/Migration.h"
#include "popups/clouddatabasemigration/MigrationRun.h"
#include "support/ApiFixture.h"
#include "support/TempHome.h"
#include "journal/CloudDatabase.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <thread>

using popups::clouddatabasemigration::Migration;
using popups::clouddatabasemigration::MigrationRun;
using platform::Json;
namespace fs = std::filesystem;

namespace {

const std::string USER = "converter@example.com";
const std::string PASSWORD = "Conv-ert3r-pass";

// Binary mode keeps every byte, so two results can be compared as exact file contents. A file that
// cannot be opened gives an empty string rather than an error.
std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns one string per result row with its columns joined by "|", such as "Warm-ups|1|NULL". The
// query decides the order, so a caller that compares the whole list needs an ORDER BY.
std::vector<std::string> rows(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> out;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + file);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            // SQLite returns a null pointer for an SQL NULL, and building a std::string from it
            // would be undefined behaviour. The word NULL takes its place, so a stored text "NULL"
            // would look the same.
            const auto* text = sqlite3_column_text(st, c);
            row += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        out.push_back(row);
    }
    // The statement has to go first, because sqlite3_close() refuses a connection that still has
    // an open one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The home and the assets hook sit in a unique_ptr and an optional so that SetUp() and TearDown()
// decide when they begin and end, not the construction of the fixture.
class MigrationThreads : public testsupport::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        home_ = std::make_unique<testsupport::TempHome>();
        root_.emplace(testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot,
                                                            VELLORA_BUILD_DIR));
        Migration::resetForTests();
        fake().addAccount(USER, PASSWORD);
        // Pins the server's clock to a known start, which makes the change times predictable: the
        // first tick() leads to 1700000010.
        fake().control("POST", "/clock", {{"now", 1700000000.0}});
    }
    // Undoes SetUp() in reverse order, so the migration state is cleared while the temporary home
    // still exists.
    void TearDown() override {
        Migration::resetForTests();
        root_.reset();
        home_.reset();
        ApiFixture::TearDown();
    }
    void signIn() {
        // Takes over the login's result, so a refused login leaves it false and the wait below
        // fails just as it does without an answer.
        bool done = false;
        api::API::login(USER, PASSWORD, [&](bool ok, const auto&) { done = ok; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
    }
    std::string journalFile(const std::string& root) const { return Migration::getCloudDatabaseFilePath(root); }
    void putFirstVersion(const std::string& root) {
        // The loop over the failure cases copies onto a journal that is already there, which
        // copy_file() reports as an error without overwrite_existing.
        fs::copy_file(std::string(VELLORA_BUILD_DIR) + "/tests/fixtures/journal-v1.db", journalFile(root),
                      fs::copy_options::overwrite_existing);
    }
    // Adds the user name to its own copy of the operation, so everything created here belongs to
    // the account that signIn() uses.
    Json cloud(Json operation) {
        operation["userName"] = USER;
        return fake().control("POST", "/cloud", operation);
    }
    int rootFolder(const std::string& name) {
        for (const auto& f : cloud({{"op", "folders"}})) {
            // An entry without a parent is passed over even when its name matches; if nothing
            // fits, the result is -1.
            if (f["FolderName"] == name && !f["ParentFolderId"].is_null()) return f["Id"];
        }
        return -1;
    }
    // Called before each creation so that every change gets its own time. The conversion goes by
    // the latest change at a path, and two changes at the same second would leave that open.
    void tick() { fake().control("POST", "/clock", {{"advance", 10.0}}); }
    int folder(const std::string& name, int parent) {
        tick();
        return cloud({{"op", "createFolder"}, {"name", name}, {"parentId", parent}}).get<int>();
    }
    int document(const std::string& name, int folderId, const std::string& kind = "drill") {
        tick();
        return cloud({{"op", "createDocument"}, {"kind", kind}, {"name", name}, {"folderId", folderId}}).get<int>();
    }
    // Runs a conversion to its end.
    std::unique_ptr<MigrationRun> run() {
        auto r = std::make_unique<MigrationRun>();
        r->start();
        r->join();
        EXPECT_TRUE(r->isFinished());
        EXPECT_FALSE(Migration::isRunning());
        // This holds for failed runs too, although they put the v1 files back. The answer
        // therefore does not follow from the files alone, and a test that wants another required
        // run in the same process calls resetForTests() first.
        EXPECT_FALSE(Migration::isRequired()) << "a run ends the need for this process";
        return r;
    }

private:
    std::unique_ptr<testsupport::TempHome> home_;
    std::optional<testsupport::ScopedHook> root_;
};

TEST_F(MigrationThreads, IdsComeFromTheChangeListsByPathAndOrigin) {
    signIn();
    putFirstVersion("Drills");
    ASSERT_EQ(Migration::getCloudDatabaseVersion("Drills"), 1);
    // A root without a journal reports -1, and a single root at version 1 is enough to make the
    // conversion required.
    ASSERT_EQ(Migration::getCloudDatabaseVersion("Sessions"), -1);
    ASSERT_TRUE(Migration::isRequired());
    const int drills = rootFolder("Drills");
    const int warmUps = folder("Warm-ups", drills);
    // Latest change wins: the first drill at this path is deleted, a second one takes it.
    const int first = document("Rondo 4v1.drl", warmUps);
    // Puts the deletion 10 seconds after the creation; document() then ticks again, so the second
    // drill is the newest change at this path and its id is the one expected below.
    tick();
    cloud({{"op", "deleteDocument"}, {"id", first}});
    const int rondo = document("Rondo 4v1.drl", warmUps);
    const int square = document("Coach's passing square.drl", warmUps);
    const int finishing = folder("Finishing", drills);
    const int crossing = document("Crossing.drl", finishing);
    tick();
    cloud({{"op", "deleteDocument"}, {"id", crossing}});
    // A move source without an origin is copied as the origin, but the ids are looked up by the old row's origin.
    document("High press.drl", folder("Old", drills));
    document("Old folder", drills);                         // a drill where the journal has a folder
    document("Counter press.drl", rootFolder("Sessions"));  // another root

    const auto r = run();
    ASSERT_FALSE(r->isCancelled()) << r->errorMessage();
    const std::string p = journalFile("Drills");
    EXPECT_EQ(Migration::getCloudDatabaseVersion("Drills"), 2);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary databases into the
    // log.
    EXPECT_TRUE(readFile(p + ".v1.db") == readFile(std::string(VELLORA_BUILD_DIR) + "/tests/fixtures/journal-v1.db"));
    // Holds only while "Warm-ups" is the first thing created in this test; a folder() or
    // document() call before it would move the value on by 10.
    const std::string warmUpsTime = "1700000010"; // the fixed clock after one step
    // A folder row has its id in folder_cloud_id and a file row in cloud_id, with the other column
    // NULL. The folder takes the time of its creation in the cloud, whereas the file times lie
    // before the start of the test's clock and so cannot come from the changes made above.
    // "Finishing", "Crossing.drl", "High press.drl" and "Old folder" must have no row at all.
    EXPECT_EQ(rows(p, "SELECT filepath, folder, cloud_id, folder_cloud_id, action, timestamp, filepath_movedfrom, "
                      "filepath_movedfromorigin FROM files ORDER BY filepath"),
              (std::vector<std::string>{
                  "Pressing/Counter press.drl|0|57|NULL|cloud_updated_client_synced_uploaded|1600000600|Tmp/Counter press.drl|Old/Counter press.drl",
                  "Warm-ups|1|NULL|" + std::to_string(warmUps) + "|cloud_updated_client_synced_uploaded|" + warmUpsTime + "|NULL|NULL",
                  "Warm-ups/Coach's passing square.drl|0|" + std::to_string(square) + "|NULL|local_updated|1600000200|NULL|NULL",
                  "Warm-ups/Rondo 4v1.drl|0|" + std::to_string(rondo) + "|NULL|cloud_updated_client_synced_downloaded|1600000100|NULL|NULL",
              }));
    // The converted journal opens writable.
    const auto journal = utils::CloudDatabase::getInstance("Drills");
    EXPECT_FALSE(journal->isReadOnly());
    // Finds the second drill by its id, which shows that the new ids can be used for lookups and
    // not just read as columns.
    EXPECT_EQ(journal->getFileByCloudId(false, rondo), "Warm-ups/Rondo 4v1.drl");
    journal->close();
}

TEST_F(MigrationThreads, FailuresRollBackWithTheirMessageAndTheRunCarriesOn) {
    struct Case {
        const char* name;
        Json fault;                 // null: none
        bool missingTemplate;
        bool badAction;
        std::string message;        // the start of the cancel message
    };
    // The path of a fault picks the step that fails: fs/ breaks the folder list, while drills/
    // lets the folders through and breaks the list after it. The last two cases need no server
    // fault, as they fail on the local template and on a row of the old journal.
    const Case cases[] = {
        {"500", {{"action", "reply"}, {"path", "fs/GetAllAfterTime"}, {"status", 500}, {"body", "{}"}}, false, false,
         "An API error occurred while fetching folders: "},
        {"Success false", {{"action", "reply"}, {"path", "drills/GetAllAfterTime"}, {"status", 200},
                           {"body", R"({"Success":false,"Notifications":[{"Message":"Nope"}]})"}}, false, false,
         "An API error occurred while fetching drills: "},
        {"no Data", {{"action", "reply"}, {"path", "fs/GetAllAfterTime"}, {"status", 200}, {"body", R"({"Success":true})"}},
         false, false, "An API error occurred while fetching folders: "},
        {"item without a path", {{"action", "reply"}, {"path", "drills/GetAllAfterTime"}, {"status", 200},
                                 {"body", R"({"Success":true,"Data":[{"Id":3}]})"}}, false, false,
         "An API error occurred while fetching drills: "},
        {"malformed body", {{"action", "reply"}, {"path", "fs/GetAllAfterTime"}, {"status", 200}, {"body", "{not json"}},
         false, false, "An API error occurred while fetching folders: "},
        {"unreachable", {{"action", "reset"}, {"path", "fs/GetAllAfterTime"}, {"times", -1}}, false, false,
         "An API error occurred while fetching folders: "},
        {"missing template", nullptr, true, false, "Could not create v2 cloud database"},
        {"bad action text", nullptr, false, true,
         "An v1 cloud database error occurred: CloudDatabase::stringToCloudAction(): invalid action name: BOGUS"},
    };
    signIn();
    // The process id keeps test processes that run at the same time from sharing, and then
    // deleting, one directory.
    const fs::path noAssets = fs::temp_directory_path() / ("vellora-no-assets-" + std::to_string(::getpid()));
    fs::create_directories(noAssets);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run of the previous case ended the need for a conversion, so without this reset the
        // next case would not start from a required one.
        Migration::resetForTests();
        fake().control("DELETE", "/faults");
        putFirstVersion("Drills");
        putFirstVersion("Sessions");
        if (c.badAction) {
            sqlite3* db = nullptr;
            sqlite3_open(journalFile("Drills").c_str(), &db);
            sqlite3_exec(db, "UPDATE files SET action = 'BOGUS' WHERE filepath = 'Old folder'", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        // Read after the BOGUS edit, so in that case the rollback has to restore the edited
        // journal and not the plain fixture.
        const std::string drillsBytes = readFile(journalFile("Drills"));
        const std::string sessionsBytes = readFile(journalFile("Sessions"));
        if (!c.fault.is_null()) fake().addFault(c.fault);
        // The assets hook lives only inside this lambda, so the empty assets directory is in force
        // during the run and gone before the checks.
        const auto r = [&] {
            const auto assets = testsupport::ScopedHook::viaAccessors(
                &platform::Assets::root, &platform::Assets::setRoot,
                c.missingTemplate ? noAssets.string() : std::string(VELLORA_BUILD_DIR));
            return run();
        }();
        ASSERT_TRUE(r->isCancelled());
        // Compares only the start, since some messages go on with details of the error; the full
        // text is printed on a mismatch.
        EXPECT_EQ(r->errorMessage().substr(0, c.message.size()), c.message) << r->errorMessage();
        // Drills is converted before Sessions, so each of these failures is reported for the
        // Drills journal.
        EXPECT_EQ(r->alertTitle(), journalFile("Drills"));
        EXPECT_EQ(r->alertMessage(), "An error occurred: " + r->errorMessage() + ". Please try again later or contact support");
        EXPECT_TRUE(readFile(journalFile("Drills")) == drillsBytes) << "put back";
        EXPECT_TRUE(readFile(journalFile("Sessions")) == sessionsBytes) << "never touched after the failed root";
        EXPECT_FALSE(fs::exists(journalFile("Drills") + ".v1.db"));
        EXPECT_FALSE(fs::exists(journalFile("Sessions") + ".v1.db"));
    }
    fs::remove_all(noAssets);
    fake().control("DELETE", "/faults");
}

TEST_F(MigrationThreads, WithoutASignedInUserTheJournalIsOnlySetAside) {
    putFirstVersion("Sessions");
    const std::string bytes = readFile(journalFile("Sessions"));
    ASSERT_TRUE(Migration::isRequired());
    EXPECT_TRUE(Migration::isPossible());
    const auto r = run();
    EXPECT_FALSE(r->isCancelled());
    // Has to be checked before getInstance() below opens a journal for the same root.
    EXPECT_FALSE(fs::exists(journalFile("Sessions")));
    EXPECT_TRUE(readFile(journalFile("Sessions") + ".v1.db") == bytes);
    // Without a user the run must not ask for change lists, so the text of the whole request log
    // is searched for that call.
    EXPECT_TRUE(fake().requests().empty() || fake().requests().dump().find("GetAllAfterTime") == std::string::npos);
    const auto journal = utils::CloudDatabase::getInstance("Sessions");
    EXPECT_TRUE(journal->getFiles().empty());
    EXPECT_FALSE(journal->isReadOnly());
    journal->close();
}

// A root converted in an earlier run keeps its journal when a later run fails on the other root.
TEST_F(MigrationThreads, ALaterFailedRunLeavesAnEarlierConversionAlone) {
    signIn();
    putFirstVersion("Drills");
    // Builds the result of an earlier conversion by hand: the v1 file under its set-aside name and
    // a newer journal in its place.
    fs::rename(journalFile("Drills"), journalFile("Drills") + ".v1.db");
    {
        const auto journal = utils::CloudDatabase::getInstance("Drills");
        journal->addCloudAction2("kept.drl", false, utils::FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED, std::nullopt);
        // Closed before its bytes are taken as the reference for the comparison after the run.
        journal->close();
    }
    const std::string current = readFile(journalFile("Drills"));
    putFirstVersion("Sessions");
    const std::string sessions = readFile(journalFile("Sessions"));
    fake().addFault({{"action", "reply"}, {"path", "session/GetAllAfterTime"}, {"status", 500}, {"body", "{}"}});
    const auto r = run();
    ASSERT_TRUE(r->isCancelled());
    EXPECT_EQ(r->alertTitle(), journalFile("Sessions"));
    // The rollback may only restore what this run set aside. If it took the mere presence of a
    // .v1.db file as its cue, the old journal would replace the newer one here.
    EXPECT_TRUE(readFile(journalFile("Drills")) == current);
    EXPECT_TRUE(fs::exists(journalFile("Drills") + ".v1.db"));
    EXPECT_TRUE(readFile(journalFile("Sessions")) == sessions);
    fake().control("DELETE", "/faults");
}

// The exit during a run: the thread stops at its next check, and what it set aside is put back.
TEST_F(MigrationThreads, ShutdownMidRunPutsTheJournalsBack) {
    signIn();
    putFirstVersion("Drills");
    const std::string bytes = readFile(journalFile("Drills"));
    // Holds the folder answer back for 300 ms, which leaves time to shut down while the run is
    // waiting for it.
    fake().addFault({{"action", "delay"}, {"path", "fs/GetAllAfterTime"}, {"ms", 300}});
    MigrationRun r;
    r.start();
    // Waits until the request is in the server's log, so the shutdown meets a run that is under
    // way and not one that has yet to start.
    while (fake().requests().dump().find("fs/GetAllAfterTime") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Migration::shutdown();
    // Already false when shutdown() returns, before the join.
    EXPECT_FALSE(Migration::isRunning());
    r.join();
    EXPECT_TRUE(r.isCancelled());
    EXPECT_EQ(r.errorMessage(), "Application Shutdown");
    EXPECT_TRUE(readFile(journalFile("Drills")) == bytes);
    EXPECT_FALSE(fs::exists(journalFile("Drills") + ".v1.db"));
    fake().control("DELETE", "/faults");
}

} // namespace
