#include "sync/scenario/Harness.h"

#include "journal/CloudDatabase.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using scenario::Harness;

namespace {

using Row = utils::CloudFileRecord;
constexpr auto DOWNLOADED = utils::FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED;

// A row as the check names it.
std::string named(const std::string& path, std::int64_t cloudId, utils::FileSystemCloudAction action) {
    return path + " (document, cloud id " + std::to_string(cloudId) + ", " + utils::cloudActionToString(action) + ")";
}

// One invariant broken as a session of A ends: `broken` breaks it (given the synced drill's row and the folder of
// its root) and gives what the check must say, each part on one line.
struct Breach {
    const char* name;
    std::function<std::vector<std::string>(utils::CloudDatabase& journal, const Row& row, const std::string& folder)>
        broken;
};
void PrintTo(const Breach& b, std::ostream* os) { *os << b.name; }

const Breach kBreaches[] = {
    {"TwoRowsWithOneCloudId",
     [](utils::CloudDatabase& journal, const Row& row, const std::string& folder) {
         std::ofstream(folder + "/Copy.drl") << "copy";
         journal.addCloudAction2("Copy.drl", false, DOWNLOADED, std::nullopt, row.cloudTimestamp.value_or(-1),
                                 row.cloudId);
         return std::vector<std::string>{"two rows with cloud id " + std::to_string(row.cloudId) + ": ",
                                         named("Copy.drl", row.cloudId, DOWNLOADED),
                                         named(row.filePath, row.cloudId, row.action)};
     }},
    {"ARowForNothingHere",
     [](utils::CloudDatabase& journal, const Row&, const std::string&) {
         journal.addCloudAction2("Gone.drl", false, DOWNLOADED, std::nullopt, 1000, 999);
         return std::vector<std::string>{"a row for nothing here: " + named("Gone.drl", 999, DOWNLOADED)};
     }},
    {"ASyncedRowOverAnotherText",
     [](utils::CloudDatabase&, const Row& row, const std::string& folder) {
         // The same text, saved again within the second of its sync: the two sides still agree.
         const timespec time{time_t(row.cloudTimestamp.value_or(0)), 500000000};
         const timespec times[2] = {time, time};
         EXPECT_EQ(utimensat(AT_FDCWD, (folder + "/" + row.filePath).c_str(), times, 0), 0);
         const std::string second = std::to_string(row.cloudTimestamp.value_or(0));
         return std::vector<std::string>{"a synced row over another text: " +
                                         named(row.filePath, row.cloudId, row.action) + ", row time " + second +
                                         ", file time " + second + ".500000000"};
     }},
    {"ADocumentOnlyHereThatTheCloudHolds",
     [](utils::CloudDatabase& journal, const Row& row, const std::string&) {
         journal.setFileCloudId(row.filePath, false, -1);
         return std::vector<std::string>{"a document only here that the cloud holds: " +
                                         named(row.filePath, -1, row.action)};
     }},
};

class SessionCheck : public Harness, public ::testing::WithParamInterface<Breach> {};

// What must hold between two sessions is checked after every session of A, whatever the build: an invariant broken
// as a session ends fails the test, the rows named by path, cloud id and state.
TEST_P(SessionCheck, ABrokenInvariantIsCaughtAsTheSessionEndsWithItsRowsNamed) {
    syncedLibrary();
    if (HasFatalFailure()) return;
    ASSERT_EQ(takeSessionBreaches(), "");
    const auto journal = utils::CloudDatabase::getInstance("Drills");
    std::optional<Row> row;
    for (const auto& r : journal->getFiles())
        if (r.filePath == "Finishing.drl") row = r;
    ASSERT_TRUE(row && row->cloudId != -1);
    std::vector<std::string> expected;
    std::string breaches;
    {
        PausedAtStep pause("Drills", "endSession(true)");
        kick();
        ASSERT_TRUE(waitFor([&] { return pause.reached(); })) << "no session of the drills root ends";
        expected = GetParam().broken(*journal, *row, library() + "/Drills");
        pause.go();
        {
            // Taken once that session has ended (and with it its check), before another starts.
            SessionsHeld held(*this);
            breaches = takeSessionBreaches();
        }
        stopA();   // before the hook goes
    }
    // What the broken journal does to the sessions after is no matter here.
    takeSessionBreaches();
    const auto at = breaches.find("Drills: " + expected.front());
    ASSERT_NE(at, std::string::npos) << "not caught: " << expected.front() << "\nfound:\n" << breaches;
    const std::string line = breaches.substr(at, breaches.find('\n', at) - at);
    for (const auto& part : expected) EXPECT_NE(line.find(part), std::string::npos) << part << "\nin: " << line;
}

INSTANTIATE_TEST_SUITE_P(Invariants, SessionCheck, ::testing::ValuesIn(kBreaches),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
