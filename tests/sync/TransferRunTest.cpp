#include "sync/TransferRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using utils::transfer::Fetched;
using TransferRun = utils::transfer::Run;

namespace {

// The fetches a test gave, in the order their jobs ran, and the temporary files made of them.
struct Fetches {
    std::mutex mutex;
    std::vector<std::string> ran;
    std::atomic<int> filesMade{0};

    // A fetch of `text` that hands a file to make, which takes a while, to the thread it is given.
    std::function<Fetched(TransferRun::FileAhead&)> of(const std::string& text) {
        return [this, text](TransferRun::FileAhead& prepare) {
            {
                std::lock_guard lock(mutex);
                ran.push_back(text);
            }
            Fetched fetched;
            fetched.text = text;
            fetched.file = prepare.run([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                ++filesMade;
                return utils::transfer::PreparedFilePtr{};
            });
            return fetched;
        };
    }
};

// Positions 0, 2, 3, 5 of a phase's downloads, in that order; document 10 * position at each.
void plan(TransferRun& run) {
    run.planDownloadAfter(0, 2);
    run.planDownloadAfter(2, 3);
    run.planDownloadAfter(3, 5);
    run.downloadTurn(0);
}

void fetchAllowed(TransferRun& run, Fetches& fetches) {
    while (const auto index = run.nextToFetch())
        run.fetchAhead(*index, 10 * *index, fetches.of("text " + std::to_string(*index)));
}

TEST(TransferRun, TheNextDownloadsAreFetchedInPlanOrderTwoAhead) {
    Fetches fetches;   // outlives the run, whose threads may still make its files
    TransferRun run;
    plan(run);
    fetchAllowed(run, fetches);
    EXPECT_EQ(run.nextToFetch(), std::nullopt) << "two are out";

    run.downloadTurn(2);
    auto fetched = run.takeFetched(2, 20);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->text, "text 2");
    fetched->file.wait();
    EXPECT_EQ(run.nextToFetch(), 5) << "the one planned after the last out";
    fetchAllowed(run, fetches);
    run.downloadTurn(3);
    EXPECT_EQ(run.takeFetched(3, 30).value().text, "text 3");
    run.downloadTurn(5);
    EXPECT_EQ(run.takeFetched(5, 50).value().text, "text 5");
    EXPECT_EQ(run.nextToFetch(), std::nullopt) << "the last download";
    EXPECT_EQ(fetches.ran, (std::vector<std::string>{"text 2", "text 3", "text 5"}));
}

// A fetched text its turn does not take is waited for, with its temporary file, before it is dropped: the file is
// not left being written while the turn writes the document itself.
TEST(TransferRun, FetchesNotTakenAreWaitedForWithTheirFilesAndDropped) {
    struct Case {
        const char* name;
        int index;
        std::int64_t cloudId;
        bool taken;   // the turn's own fetch is out, behind the one before
    };
    const Case cases[] = {
        {"a later turn: the one before it went unused", 3, 30, true},
        {"another document at the turn's position", 2, 99, false},
        {"a turn nothing was fetched for", 4, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fetches fetches;
        TransferRun run;
        plan(run);
        fetchAllowed(run, fetches);
        run.downloadTurn(c.index);
        const auto fetched = run.takeFetched(c.index, c.cloudId);
        EXPECT_EQ(fetched.has_value(), c.taken);
        EXPECT_GE(fetches.filesMade, 1) << "the file of the fetch before was waited for";
        if (!c.taken) {
            EXPECT_EQ(fetches.filesMade, 2);
        }
        EXPECT_FALSE(run.takeFetched(c.index, c.cloudId)) << "taken once";
    }
}

TEST(TransferRun, ASessionStartsWithoutFailuresOrderOrFetches) {
    Fetches fetches;
    {
        TransferRun run;
        plan(run);
        fetchAllowed(run, fetches);
        run.uploadFailed();
        run.downloadFailed();
        run.uploadCheckSaidNo();
        run.sessionReset();
        EXPECT_EQ(fetches.filesMade, 2) << "the fetches out were waited for";
        EXPECT_EQ(run.uploadErrors(), 0);
        EXPECT_EQ(run.downloadErrors(), 0);
        EXPECT_FALSE(run.uploadCheckRefused());
        run.downloadTurn(0);
        EXPECT_EQ(run.nextToFetch(), std::nullopt) << "no order planned";
        EXPECT_FALSE(run.takeFetched(2, 20));
    }
    // Fetches still out when the run ends hand their files on, which are made before it is gone.
    {
        TransferRun run;
        plan(run);
        fetchAllowed(run, fetches);
    }
    EXPECT_EQ(fetches.filesMade, 4);
}

} // namespace
