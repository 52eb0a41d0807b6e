/*
 * Keeps the set of live tasks and steps them through their programs on a repeating timer. addTask
 * borrows a task from the pool, start sets it up and addXTask makes it live; removeTask kills it
 * and hands it back. Setup comes before listing, so a program that setup refuses never enters the
 * set.
 */
#include "qv/task/XTaskManager.h"

#include "qv/type/XType.h"

#include <stdexcept>

namespace qv::task {

XTaskManager::XTaskManager()
    : m_poolManager(createPoolManager()), m_heartBeatTimer(std::make_shared<platform::Timer>(heartBeatMs)) {
    m_heartBeatTimer->addEventListener("timer", [this] { updateTasks(); });
    m_heartBeatTimer->start();
}

XTaskManager::~XTaskManager() {
    // The timer callback holds a bare this, so the beat has to stop before the members go.
    m_heartBeatTimer->stop();
}

std::unique_ptr<XTask::Pool> XTaskManager::createPoolManager() {
    return std::make_unique<XTask::Pool>([] { return std::make_shared<XTask>(); },
                                         [](const auto&, const auto&) { return std::shared_ptr<XTask>(); }, 1024, 256,
                                         [](const auto&) {});
}

XTask::Pool& XTaskManager::pool() const {
    if (!m_poolManager) throw std::logic_error("the task scheduler was cleaned up");
    return *m_poolManager;
}

std::shared_ptr<XTask> XTaskManager::start(std::shared_ptr<XTask> task, XTaskProgram program, bool findLabels) {
    try {
        task->setup(std::move(program), findLabels);
    } catch (...) {
        pool().returnObject(task); // a program the scan refused leaves nothing lent
        throw;
    }
    return addXTask(task);
}

std::shared_ptr<XTask> XTaskManager::addTask(XTaskProgram program, bool findLabels) {
    return start(pool().borrowObject(), std::move(program), findLabels);
}

std::shared_ptr<XTask> XTaskManager::addXTask(const std::shared_ptr<XTask>& task) {
    task->setManager(this);
    task->setParent(this);
    m_XTasks.insert(task);
    return task;
}

void XTaskManager::removeTask(const std::shared_ptr<XTask>& task) {
    if (!m_XTasks.contains(task)) return;
    // The argument may refer to a pointer that kill or the erase destroys, so a copy keeps the
    // task alive to the end.
    const auto kept = task;
    kept->kill();
    pool().returnObject(kept);
    m_XTasks.erase(kept);
}

void XTaskManager::removeAllTasks() {
    type::XType::forEach(&m_XTasks, [this](const std::shared_ptr<XTask>& task) { removeTask(task); });
}

void XTaskManager::updateTasks() {
    if (m_paused > 0) return;
    // The walk goes over a copy of the set, so tasks may come and go while others run without
    // upsetting the iteration.
    type::XType::forEach(&m_XTasks, [](const std::shared_ptr<XTask>& task) { task->run(); });
}

void XTaskManager::cleanup() {
    pool().returnAllObjects();
    m_poolManager.reset();
    m_heartBeatTimer->stop();
}

} // namespace qv::task
