/*
 * Runs small programs of instructions, operands and callbacks through a task manager and checks
 * what each scheduler beat does to them. addTask takes a program, updateTasks moves the manager on
 * by one beat, and captured counters or logs show which steps ran and when. Waits are arithmetic
 * on a task's balance: a beat takes 256 off, a WAIT adds its operand, and too high a balance puts
 * the rest of the program off to a later beat. The last tests follow tasks through restarts and
 * reuse by the pool.
 */
#include "qv/task/XTaskManager.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace qv::task;
using S = std::string;

namespace {

class XTaskTest : public ::testing::Test {
protected:
    // The fake clock is a static switch, so TearDown has to turn it off or later tests in the
    // process would run on it.
    void SetUp() override { platform::Clock::useFake(true); }
    void TearDown() override { platform::Clock::useFake(false); }

    void beat(int n = 1) {
        for (int i = 0; i < n; ++i) manager.updateTasks();
    }
    // A missing throw gives "no error", which matches no expected message. Exceptions other than
    // std::runtime_error pass through and fail the test.
    std::string errorOf(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "no error";
    }

    XTaskManager manager;
};

// Counts the calls of an inline step.
struct Counter {
    int calls = 0;
    // The step holds a pointer to this Counter, so the Counter must stay in place until the
    // program is past its last use of the step.
    XTaskStep step() {
        return [this] { ++calls; };
    }
    XTaskFunction func() {
        return [this](XTask&) { ++calls; };
    }
};

} // namespace

TEST_F(XTaskTest, SetupStartsAliveWithABalanceThatRunsAtOnce) {
    const auto task = manager.addTask(makeProgram({XTask::RETN}));
    EXPECT_FALSE(task->isDead());
    // The first beat takes 256 and leaves 128, low enough to run at once.
    EXPECT_EQ(task->ticks(), 384);
    EXPECT_EQ(task->stackDepth(), 0);
    EXPECT_FALSE(task->isFlagsEQ());
    beat();
    // The outermost RETN has no caller and takes the depth below zero, which marks a finished
    // program.
    EXPECT_LT(task->stackDepth(), 0); // ran in the first beat
}

TEST_F(XTaskTest, LoopCounts) {
    // The count is tested after the body, so 0 and -2 still give one run. 2.9 is cut to 2, not
    // rounded to 3.
    struct Case {
        XTaskElement count;
        int runs;
    } cases[] = {{3, 3}, {0, 1}, {-2, 1}, {2.9, 2}, {std::make_shared<XNumber>(4), 4}};
    for (const auto& c : cases) {
        Counter body;
        manager.addTask(makeProgram({XTask::LOOP, c.count, body.step(), XTask::NEXT, XTask::RETN}));
        beat();
        EXPECT_EQ(body.calls, c.runs);
    }
}

TEST_F(XTaskTest, AProgramWithAWaitInItsLoopRunsOnceABeatAndEnds) {
    Counter f;
    const auto task = manager.addTask(
        makeProgram({XTask::LOOP, 3, XTask::FUNC, f.func(), XTask::WAIT, 256, XTask::NEXT, XTask::RETN}));
    // Each beat stops at the WAIT with 128 + 256 = 384; the next one brings that back to 128 and
    // goes on at NEXT.
    for (int run = 1; run <= 3; ++run) {
        beat();
        EXPECT_EQ(f.calls, run);
    }
    // The fourth beat leaves the loop and reaches RETN. The task has ended but stays listed until
    // the fifth beat removes it.
    beat();
    EXPECT_LT(task->stackDepth(), 0);
    EXPECT_TRUE(manager.isTask(task));
    beat();
    EXPECT_FALSE(manager.isTask(task));
    EXPECT_TRUE(task->isDead());
    EXPECT_FALSE(manager.getPool()->isObject(task));
}

TEST_F(XTaskTest, WaitsCountTicks) {
    // callsPerBeat is the running total after each beat. For WAIT 512 the balance goes 128 + 512 =
    // 640, then 384, which is still too high, then 128, so the step runs in the third beat. For
    // the two waits of 100, 128 + 100 = 228 yields and the next beat starts at -28.
    struct Case {
        XTaskList waits;
        std::vector<int> callsPerBeat;
    } cases[] = {
        {{XTask::WAIT, 256}, {0, 1}},
        {{XTask::WAIT, 512}, {0, 0, 1}},
        {{XTask::WAIT, 100, XTask::WAIT, 100}, {0, 1}}, // -28 + 100 = 72 does not yield
        {{XTask::WAITX, 0}, {1}},
    };
    for (const auto& c : cases) {
        Counter after;
        XTaskList program{XTask::WAIT, 256}; // lands every case on a fresh beat with a balance of 128
        program.insert(program.end(), c.waits.begin(), c.waits.end());
        program.insert(program.end(), {after.step(), XTask::RETN});
        manager.addTask(std::make_shared<const XTaskList>(program));
        beat();
        for (size_t i = 0; i < c.callsPerBeat.size(); ++i) {
            beat();
            EXPECT_EQ(after.calls, c.callsPerBeat[i]) << i;
        }
    }
}

TEST_F(XTaskTest, BoxedOperandsAreReadWhenTheInstructionRuns) {
    const auto wait = std::make_shared<XNumber>(512);
    Counter after;
    manager.addTask(makeProgram({XTask::WAIT, 256, XTask::WAIT, wait, after.step(), XTask::RETN}));
    beat();
    // Changed after the first beat, before the second WAIT is reached. Read then as 256, it lets
    // the step run in the third beat; the earlier 512 would leave 384 in that beat and no call.
    wait->set_value(256);
    beat(2);
    EXPECT_EQ(after.calls, 1);
}

TEST_F(XTaskTest, CallsBranchesFlagsAndUntil) {
    std::vector<S> log;
    auto say = [&](S s) -> XTaskStep { return [&log, s] { log.push_back(s); }; };
    // UNTIL repeats until its function sets EQ. Rounds 1 and 2 do not, round 3 does, so the body
    // runs three times although the LOOP count is 0.
    int rounds = 0;
    manager.addTask(makeProgram({
        XTask::CALL, S("sub"),
        XTask::FLAGS, XTaskFunction([](XTask& t) { t.setFlagsEQ(); }),
        XTask::BEQ, S("yes"),
        say("not taken"),
        XTask::LABEL, S("yes"),
        XTask::CALL_NE, S("sub"),  // EQ set: skipped
        XTask::LOOP, 0,
        say("body"),
        XTask::UNTIL, XTaskFunction([&](XTask& t) { t.setFlagsBool(++rounds == 3); }),
        XTask::POP, XTask::LABEL, S("after-pop"), // the scan steps over POP by one
        XTask::RETN,
        XTask::LABEL, S("sub"), say("sub"), XTask::RETN,
    }));
    // The POP underflows the stack after UNTIL left its loop; the run goes on to the RETN.
    beat();
    EXPECT_EQ(log, (std::vector<S>{"sub", "body", "body", "body"}));
}

TEST_F(XTaskTest, ProgramErrors) {
    // With scan off, a label is known once it has been executed, so the jump forward to "ahead"
    // fails. WAIT 0 leaves the balance at 128, so the run does not yield and passes the end in the
    // same beat.
    struct Case {
        XTaskList program;
        bool scan;
        std::string message;
    } cases[] = {
        {{XTask::CALL, S("nowhere")}, true, "call: unable to find label: nowhere"},
        {{XTask::BEQ, S("nowhere"), XTask::RETN}, true, "goto: unable to find label: nowhere"},
        {{XTask::GOTO, S("ahead"), XTask::LABEL, S("ahead"), XTask::RETN}, false, "goto: unable to find label: ahead"},
        {{XTask::WAIT, 0}, true, "ran past the end of its program"},
        {{S("text")}, true, "Invalid instruction code"},
        {{XTask::WAIT, 0, 2.5}, false, "Invalid instruction code"},
    };
    for (const auto& c : cases) {
        const auto program = std::make_shared<const XTaskList>(c.program);
        // The error may come from addTask or from the beat, so both are inside the call.
        const std::string error = errorOf([&] {
            manager.addTask(program, c.scan);
            beat();
        });
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        manager.removeAllTasks();
    }
    // No beat is needed here: the scan inside addTask finds the duplicate.
    EXPECT_EQ(errorOf([&] {
                  manager.addTask(makeProgram({XTask::LABEL, S("x"), XTask::LABEL, S("x"), XTask::RETN}));
              }),
              "duplicate label: x");
}

TEST_F(XTaskTest, WithoutTheScanTheFirstLabelExecutedWins) {
    std::vector<S> log;
    // Pass 1 sets EQ and jumps back; pass 2 does not and falls through to RETN. If the second
    // label replaced the first, "first" would be logged once only.
    int passes = 0;
    manager.addTask(makeProgram({
        XTask::LABEL, S("x"),
        XTaskStep([&] { log.push_back("first"); }),
        XTask::LABEL, S("x"),
        XTaskStep([&] { log.push_back("second"); }),
        XTask::FLAGS, XTaskFunction([&](XTask& t) { t.setFlagsBool(++passes == 1); }),
        XTask::BEQ, S("x"),
        XTask::RETN,
    }), false);
    beat();
    EXPECT_EQ(log, (std::vector<S>{"first", "second", "first", "second"}));
}

TEST_F(XTaskTest, Wait1000WaitsForTheClockWithoutChangingTheBalance) {
    Counter after;
    const auto task = manager.addTask(makeProgram({XTask::WAIT1000, 500, after.step(), XTask::RETN}));
    beat();
    const double balance = task->ticks();
    // Fifteen steps of 32 make 480 ms, short of 500; the step after the loop makes 512.
    for (int ms = 32; ms < 500; ms += 32) {
        platform::Clock::advanceFake(32);
        beat();
        EXPECT_EQ(after.calls, 0) << ms;
        EXPECT_EQ(task->ticks(), balance);
    }
    platform::Clock::advanceFake(32);
    beat();
    EXPECT_EQ(after.calls, 1);
}

TEST_F(XTaskTest, ExecRunsAChildAndWaitsForItsEnd) {
    Counter after;
    // The WAIT keeps the parent listed after its step, so a count of one task means that the child
    // has gone.
    const auto parent = manager.addTask(makeProgram({XTask::EXEC, makeProgram({XTask::RETN}), after.step(),
                                                     XTask::WAIT, 256, XTask::RETN}));
    beat();
    EXPECT_EQ(after.calls, 0);
    EXPECT_EQ(manager.getTasks().size(), 2u);
    beat(2);
    EXPECT_EQ(after.calls, 1);
    EXPECT_EQ(manager.getTasks().size(), 1u); // the child reported its end to its parent
}

TEST_F(XTaskTest, IdsAndGotoTask) {
    const auto a = manager.addTask(XTask::getEmptyTaskX());
    const auto b = manager.addTask(XTask::getEmptyTaskX());
    EXPECT_EQ(b->get_id(), a->get_id() + 1);
    const auto child = a->addEmptyTask();
    a->tag = "old";
    a->setFlagsEQ();
    Counter step;
    // A restart in place: id, manager and listing stay, while tag, flags and the child are
    // dropped.
    a->gotoTask(makeProgram({step.step(), XTask::WAIT, 256, XTask::RETN}));
    EXPECT_EQ(a->get_id(), b->get_id() - 1);
    EXPECT_TRUE(manager.isTask(a));
    EXPECT_EQ(a->getManager(), &manager);
    EXPECT_FALSE(manager.isTask(child));
    EXPECT_EQ(a->tag, "");
    EXPECT_FALSE(a->isFlagsEQ());
    EXPECT_EQ(a->getParent(), nullptr);
    beat();
    EXPECT_EQ(step.calls, 1);
    manager.removeTask(a);
    // The reference held in a keeps its address from being reused, so equal pointers mean the same
    // object.
    std::shared_ptr<XTask> again;
    while (again != a) again = manager.addTask(XTask::getEmptyTaskX()); // the pool lends it out again
    EXPECT_GT(again->get_id(), b->get_id());
}

TEST_F(XTaskTest, ARecycledTaskIsUntouchedByItsOldParent) {
    const auto parent = manager.addTask(XTask::getEmptyTaskX());
    const auto child = parent->addTask(makeProgram({XTask::RETN}));
    beat(2); // the child ends and is removed by the scheduler (its parent is the scheduler)
    ASSERT_FALSE(manager.isTask(child));
    // Every free task is ahead of the returned one; lend until it comes back.
    std::shared_ptr<XTask> reused;
    while (reused != child) reused = manager.addTask(XTask::getEmptyTaskX());
    // If the old parent still listed the child, removing that parent would kill a task now lent to
    // someone else.
    EXPECT_FALSE(parent->isTask(reused));
    manager.removeTask(parent); // kills the parent's listed children
    EXPECT_TRUE(manager.isTask(reused));
    EXPECT_FALSE(reused->isDead());
}

TEST_F(XTaskTest, AParentWaitingOnARestartedChildGoesOn) {
    Counter after;
    std::shared_ptr<XTask> child;
    const auto parent = manager.addTask(makeProgram({XTask::EXEC, XTask::getEmptyTaskX(), after.step(),
                                                     XTask::WAIT, 256, XTask::RETN}));
    beat();
    // EXEC hands out no reference to its child, so it is found as the listed task that is not the
    // parent.
    for (const auto& t : manager.getTasks())
        if (t != parent) child = t;
    ASSERT_TRUE(child);
    // The restart unties the child from the waiting parent, which goes on as if the child had
    // ended.
    child->gotoTask(XTask::getEmptyTaskX());
    beat();
    EXPECT_EQ(after.calls, 1);
    EXPECT_TRUE(manager.isTask(child)); // it lives on under the scheduler
}
