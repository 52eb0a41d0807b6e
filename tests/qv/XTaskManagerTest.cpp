/*
 * Follows tasks through their manager: programs are added, run on beats, and end by removal,
 * cleanup or the stopping of a parent. Some tests call updateTasks directly to get one exact beat,
 * while one lets the application's clock drive the manager. Pool counts show which tasks were
 * borrowed and whether they came back.
 */
#include "qv/task/XTaskManager.h"

#include "platform/Application.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qv::task;

namespace {

// Runs its step once a beat without end: the wait gives up the rest of the beat and the jump
// returns to the label, so RETN is not reached. The counter is held by reference and must outlive
// every beat.
XTaskProgram counting(int& calls) {
    return makeProgram({XTask::LABEL, std::string("loop"), XTaskStep([&calls] { ++calls; }), XTask::WAIT, 256,
                        XTask::GOTO, std::string("loop"), XTask::RETN});
}

} // namespace

TEST(XTaskManager, StartsWithAFullPool) {
    XTaskManager manager;
    EXPECT_TRUE(manager.getTasks().empty());
    EXPECT_EQ(manager.getPool()->numFreeObjects(), 1024);
    EXPECT_EQ(manager.getPool()->numberOfBorrowedObjects(), 0);
    for (int i = 0; i < 1024; ++i) manager.addTask(XTask::getEmptyTaskX());
    manager.addTask(XTask::getEmptyTaskX());
    // The first 1024 tasks empty the pool and the next one makes it grow by 256; one of those is
    // lent at once, leaving 255.
    EXPECT_EQ(manager.getPool()->numFreeObjects(), 255);
    manager.removeAllTasks();
    EXPECT_EQ(manager.getPool()->numberOfBorrowedObjects(), 0);
    EXPECT_TRUE(manager.getTasks().empty());
}

TEST(XTaskManager, BeatsComeFromTheHeartbeatTimer) {
    // The application has to exist before its clock can be advanced; it runs headless, so no
    // window is needed.
    const auto app = platform::Application::create({.backend = platform::BackendKind::Headless});
    XTaskManager manager;
    int calls = 0;
    manager.addTask(counting(calls));
    // The first beat falls at 32: nothing has run at 31, one more step gives the first call, and a
    // further 64 gives two more.
    app->advance(31);
    EXPECT_EQ(calls, 0);
    app->advance(1);
    EXPECT_EQ(calls, 1);
    app->advance(64);
    EXPECT_EQ(calls, 3);
    manager.cleanup();
    app->advance(64);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(manager.getTasks().size(), 1u); // cleanup keeps the map but runs nothing
    // After cleanup a new task is refused with an exception rather than accepted and never run.
    EXPECT_THROW(manager.addTask(XTask::getEmptyTaskX()), std::logic_error);
}

TEST(XTaskManager, PausesNest) {
    XTaskManager manager;
    int calls = 0;
    manager.addTask(counting(calls));
    manager.pause();
    manager.pause();
    // Two pauses need two unpauses, so one is still in force here and the beat does nothing.
    manager.unpause();
    manager.updateTasks();
    EXPECT_EQ(calls, 0);
    manager.unpause();
    manager.updateTasks();
    EXPECT_EQ(calls, 1);
    // The surplus unpause is remembered and offsets the pause after it, so the next beat still
    // runs and the count goes from 1 to 2.
    manager.unpause(); // below zero: tasks still run
    manager.pause();
    manager.updateTasks();
    EXPECT_EQ(calls, 2);
}

TEST(XTaskManager, ATaskRemovedEarlierInABeatDoesNotRun) {
    XTaskManager manager;
    int aCalls = 0, bCalls = 0;
    std::shared_ptr<XTask> a, b;
    // The task to remove is taken by reference, because b is still empty when the program for a is
    // built and is read only when the step runs.
    const auto remover = [&](std::shared_ptr<XTask>& other) -> XTaskStep {
        return [&] { manager.removeTask(other); };
    };
    a = manager.addTask(makeProgram({remover(b), XTaskStep([&] { ++aCalls; }), XTask::WAIT, 256, XTask::RETN}));
    b = manager.addTask(makeProgram({remover(a), XTaskStep([&] { ++bCalls; }), XTask::WAIT, 256, XTask::RETN}));
    manager.updateTasks();
    // Whichever task runs first removes the other before its counting step. The sum is checked
    // rather than either counter, so the test does not depend on the order within a beat.
    EXPECT_EQ(aCalls + bCalls, 1);
    EXPECT_EQ(manager.getTasks().size(), 1u);
}

TEST(XTaskManager, CallerMadeTasksStayOutOfThePool) {
    XTaskManager manager;
    const auto task = manager.addTaskFromClass<XTask>(XTask::getEmptyTaskX());
    const auto own = std::make_shared<XTask>();
    manager.addXTask(own);
    EXPECT_EQ(manager.getPool()->numberOfBorrowedObjects(), 0);
    manager.removeTask(task);
    manager.removeTask(own);
    manager.removeTask(own); // twice: nothing
    EXPECT_TRUE(task->isDead());
    EXPECT_TRUE(manager.getTasks().empty());
    // The total is unchanged, so removing these tasks did not slip them into the pool as extra
    // objects.
    EXPECT_EQ(manager.getPool()->totalNumberOfObjects(), 1024);
}

TEST(XTaskSubManager, ListsChildrenAndStopsThemWithTheirParent) {
    XTaskManager manager;
    const auto parent = manager.addTask(XTask::getEmptyTaskX());
    const auto program = XTask::getEmptyTaskX();
    const auto first = parent->addTask(program);
    const auto second = parent->addTask(program);
    // A program can be shared: each call makes its own task, even from the same program.
    EXPECT_NE(first, second);
    EXPECT_TRUE(parent->isTask(first) && parent->isTask(second));

    const auto stranger = manager.addTask(program);
    parent->removeTask(stranger); // not listed: left alone
    EXPECT_TRUE(manager.isTask(stranger));

    // With no task to replace, changeTask simply adds a new child.
    const auto replaced = parent->changeTask(nullptr, program);
    EXPECT_TRUE(parent->isTask(replaced));
    const auto idle = parent->addEmptyTask();
    // An empty task must not finish by itself, so it is still listed after twenty beats.
    for (int i = 0; i < 20; ++i) manager.updateTasks();
    EXPECT_TRUE(manager.isTask(idle));

    std::shared_ptr<XTask> started;
    // The jump stops the four children listed so far, but the one added inside the new logic must
    // survive it.
    parent->gotoLogic([&] { started = parent->addTask(program); });
    for (const auto& t : {first, second, replaced, idle}) EXPECT_FALSE(manager.isTask(t));
    EXPECT_TRUE(parent->isTask(started));

    // Removing the parent takes its remaining child along; the stranger was added through the
    // manager and stays.
    manager.removeTask(parent);
    EXPECT_FALSE(manager.isTask(started));
    EXPECT_TRUE(manager.isTask(stranger));
}
