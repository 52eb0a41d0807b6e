#include "sync/SessionBackoff.h"
#include "utils/SyncClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using utils::session::Backoff;

namespace {

constexpr std::uint64_t A = 1, B = 2, C = 3;

struct SessionBackoff : ::testing::Test {
    SessionBackoff() { utils::SyncClock::install(clock); }
    ~SessionBackoff() override { utils::SyncClock::install(nullptr); }

    // Ends a session in `endState`, counting the reads of it.
    Backoff::Verdict end(Backoff::End how, std::uint64_t endState = A) {
        return backoff.ended(how, [&] {
            ++stateReads;
            return endState;
        });
    }
    // Seconds until the armed retry is due (the simulated clock runs on with the real one).
    double waitLeft() {
        std::lock_guard lock(guard);
        return backoff.due() - clock->steady();
    }

    std::shared_ptr<utils::SimulatedSyncClock> clock = std::make_shared<utils::SimulatedSyncClock>();
    std::mutex guard;
    double first = 15;
    double longest = 60;
    Backoff backoff{guard, first, longest};
    int stateReads = 0;
};

const Backoff::End kFailed{.failure = true};
const Backoff::End kClean{.success = true};
const Backoff::End kWorkLeft{.success = true, .workLeft = true};
const Backoff::End kGotOn{};   // a phase that got on, ended as failure by its plan

// Failures in a row wait 15, 30, 60 and then 60 s again; a phase that got on starts the schedule again but leaves the
// armed retry; a clean session ends it.
TEST_F(SessionBackoff, EachFailureInARowWaitsTwiceAsLongUpToTheLongestAndACleanSessionEndsTheRetry) {
    const struct {
        const char* name;
        Backoff::End how;
        bool grew;
        int failures;
        double wait;   // of the armed retry, 0 when none is armed
    } steps[] = {
        {"first failure", kFailed, true, 1, 15},
        {"second", kFailed, true, 2, 30},
        {"third", kFailed, true, 3, 60},
        {"fourth: the longest again", kFailed, false, 4, 60},
        {"a phase that got on", kGotOn, false, 0, 60},
        {"a failure after it: the first step", kFailed, true, 1, 15},
        {"clean", kClean, false, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        clock->advance(1);
        const auto verdict = end(step.how);
        EXPECT_FALSE(verdict.stuck);
        EXPECT_EQ(verdict.retried, step.how.failure);
        EXPECT_EQ(verdict.grew, step.grew);
        EXPECT_EQ(backoff.failures(), step.failures);
        EXPECT_EQ(backoff.armed(), step.wait > 0);
        if (step.how.failure) {
            EXPECT_NEAR(waitLeft(), step.wait, 0.01);
        }
    }
    EXPECT_EQ(stateReads, 0);   // no session began under the watch
}

TEST_F(SessionBackoff, TheRetryIsTakenOnceItsTimeHasCome) {
    end(kFailed);
    std::unique_lock lock(guard);
    clock->advance(14.5);
    EXPECT_FALSE(backoff.takeDue());
    clock->advance(0.5);
    EXPECT_TRUE(backoff.takeDue());
    EXPECT_FALSE(backoff.armed());
    EXPECT_FALSE(backoff.takeDue());
    EXPECT_EQ(backoff.failures(), 1);   // taken, the run of failures stands
}

// A session that could not reach the service waits the offline wait, however many came before, and counts in the
// row but leaves the schedule where it was; its retry is taken at once once the service answers a request. A failure of the service's
// own goes on with the schedule, and a clean session ends it all.
TEST_F(SessionBackoff, OfflineSessionsWaitTheOfflineWaitAndLeaveTheScheduleWhereItWas) {
    double offline = 5;
    Backoff withOffline{guard, first, longest, offline};
    const Backoff::End kOffline{.failure = true, .offline = true};
    const auto left = [&] {
        std::lock_guard lock(guard);
        return withOffline.due() - clock->steady();
    };
    const struct {
        const char* name;
        Backoff::End how;
        int failures;
        double wait;
    } steps[] = {
        {"a failure", kFailed, 1, 15},
        {"offline", kOffline, 2, 5},
        {"offline again: a save meanwhile", kOffline, 3, 5},
        {"offline a third time", kOffline, 4, 5},
        {"a failure of the service's own: the second step", kFailed, 5, 30},
        {"offline", kOffline, 6, 5},
        {"clean", kClean, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        clock->advance(1);
        const auto verdict = withOffline.ended(step.how, [] { return A; });
        EXPECT_TRUE(verdict.retried || !step.how.failure);
        EXPECT_EQ(withOffline.failures(), step.failures);
        EXPECT_EQ(withOffline.offline(), step.how.offline);
        EXPECT_EQ(withOffline.armed(), step.wait > 0);
        if (step.wait > 0) {
            EXPECT_NEAR(left(), step.wait, 0.01);
        }
    }
    withOffline.ended(kFailed, [] { return A; });
    {
        std::lock_guard lock(guard);
        EXPECT_FALSE(withOffline.takeDue(true)) << "a failure's retry waits, reachable or not";
    }
    withOffline.ended(kOffline, [] { return A; });
    std::lock_guard lock(guard);
    EXPECT_FALSE(withOffline.takeDue(false));
    EXPECT_TRUE(withOffline.takeDue(true)) << "the service answers: the retry comes at once";
}

// A session that leaves work or fails and ends in a journal state seen since the last clean session (at a start or
// an end) got nowhere; a clean session forgets the states. Only such an end reads the journal.
TEST_F(SessionBackoff, ASessionEndingInAStateSeenSinceTheLastCleanOneGotNowhere) {
    const struct {
        const char* name;
        std::optional<std::uint64_t> start;   // none: a session the worker did not begin
        Backoff::End how;
        std::uint64_t endState;
        bool stuck;
        int failures;
        int reads;
    } steps[] = {
        {"work left, a new state", A, kWorkLeft, B, false, 0, 1},
        {"work left, ends where it started", B, kWorkLeft, B, true, 1, 1},
        {"ends in the first start's state", B, kWorkLeft, A, true, 2, 1},
        {"failed, in a new state: a failure all the same", C, kFailed, C + 1, false, 3, 1},
        {"clean: the states are forgotten", A, kClean, A, false, 0, 0},
        {"work left, a state seen before the clean one", A, kWorkLeft, B, false, 0, 1},
        {"failed outside a watched session", std::nullopt, kFailed, A, false, 1, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.start) backoff.started(*step.start);
        stateReads = 0;
        const auto verdict = end(step.how, step.endState);
        backoff.passEnded();
        EXPECT_EQ(verdict.stuck, step.stuck);
        EXPECT_EQ(verdict.retried, step.stuck || step.how.failure);
        EXPECT_EQ(backoff.failures(), step.failures);
        EXPECT_EQ(stateReads, step.reads);
    }
}

// Lines are held once a run without progress waits at the longest wait; a session that gets nowhere again without
// the wait growing drops them, any other writes them.
TEST_F(SessionBackoff, AtTheLongestWaitASessionThatGetsNowhereAgainDropsItsLines) {
    longest = 30;
    const struct {
        const char* name;
        Backoff::End how;
        std::uint64_t endState;
        bool held;
        std::size_t written;
    } passes[] = {
        {"first failure", kFailed, B, false, 0},
        {"second: the longest wait is armed", kFailed, C, false, 0},
        {"nowhere again", kWorkLeft, A, true, 0},
        {"a failure in a new state", kFailed, C + 1, true, 1},
        {"clean", kClean, A, true, 1},
        {"after the clean one", kWorkLeft, B, false, 0},
    };
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.name);
        backoff.started(A);
        EXPECT_EQ(backoff.holdsLines(), pass.held);
        if (backoff.holdsLines()) backoff.hold("line");
        end(pass.how, pass.endState);
        EXPECT_EQ(backoff.passEnded().size(), pass.written);
        EXPECT_FALSE(backoff.holdsLines());
    }
}

// The digest covers every field a decision reads and whether a follow-up comes, not the rows' order.
TEST(SessionJournalState, ChangesWithEveryFieldAndTheFollowUpButNotTheOrder) {
    using utils::CloudFileRecord;
    using utils::session::journalState;
    const CloudFileRecord a{"a.drl", false, 7, utils::FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED, 100, "o.drl"};
    const CloudFileRecord b{"b", true, 8, utils::FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED, std::nullopt,
                            std::nullopt};
    const auto base = journalState({a, b}, false);
    EXPECT_EQ(journalState({b, a}, false), base);
    EXPECT_NE(journalState({a, b}, true), base);
    const struct {
        const char* name;
        void (*change)(CloudFileRecord&);
    } changes[] = {
        {"path", [](CloudFileRecord& r) { r.filePath = "c.drl"; }},
        {"kind", [](CloudFileRecord& r) { r.folder = true; }},
        {"cloud id", [](CloudFileRecord& r) { r.cloudId = 9; }},
        {"action", [](CloudFileRecord& r) { r.action = utils::FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED; }},
        {"cloud time", [](CloudFileRecord& r) { r.cloudTimestamp.reset(); }},
        {"origin", [](CloudFileRecord& r) { r.filePathMovedFromOrigin.reset(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        auto changed = a;
        c.change(changed);
        EXPECT_NE(journalState({changed, b}, false), base);
    }
}

} // namespace
