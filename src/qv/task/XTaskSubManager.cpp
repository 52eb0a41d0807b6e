/*
 * Remembers which scheduler tasks belong to one parent, so that they can be stopped as a group.
 * Adding goes through the scheduler first and then lists the task under its address, together with
 * its generation. Lookups and removals go through current, which rejects an entry whose generation
 * has moved on.
 */
#include "qv/task/XTaskSubManager.h"

#include "qv/task/XTask.h"
#include "qv/task/XTaskManager.h"
#include "qv/type/XType.h"

#include <stdexcept>

namespace qv::task {

XTaskManager& XTaskSubManager::manager() const {
    if (!m_manager) throw std::logic_error("a task started a child before it had a scheduler");
    return *m_manager;
}

void XTaskSubManager::list(const std::shared_ptr<XTask>& task) {
    // The generation has to be read after setup, since a reset changes it. Listing an address
    // again replaces its old entry.
    m_XTasks[task.get()] = {task, task->generation()};
}

std::shared_ptr<XTask> XTaskSubManager::current(const XTask* task) const {
    const auto it = m_XTasks.find(task);
    if (it == m_XTasks.end()) return nullptr;
    auto child = it->second.task.lock();
    // A pooled object keeps its address from run to run, so the address alone proves nothing: an
    // entry stored at generation 5 is stale once the object reads 7.
    return child && child->generation() == it->second.generation ? child : nullptr;
}

std::shared_ptr<XTask> XTaskSubManager::addTask(XTaskProgram program, bool findLabels) {
    auto task = manager().addTask(std::move(program), findLabels);
    list(task);
    return task;
}

std::shared_ptr<XTask> XTaskSubManager::addXTask(const std::shared_ptr<XTask>& task) {
    manager().addXTask(task);
    list(task);
    return task;
}

std::shared_ptr<XTask> XTaskSubManager::changeTask(const std::shared_ptr<XTask>& oldTask, XTaskProgram program,
                                                   bool findLabels) {
    if (oldTask) removeTask(oldTask);
    return addTask(std::move(program), findLabels);
}

std::shared_ptr<XTask> XTaskSubManager::changeXTask(const std::shared_ptr<XTask>& oldTask,
                                                    const std::shared_ptr<XTask>& newTask) {
    if (oldTask) removeTask(oldTask);
    return addXTask(newTask);
}

bool XTaskSubManager::isTask(const std::shared_ptr<XTask>& task) const {
    return current(task.get()) != nullptr;
}

void XTaskSubManager::removeTask(const std::shared_ptr<XTask>& task) {
    removeListed(task.get());
}

void XTaskSubManager::removeListed(const XTask* task) {
    const auto child = current(task);
    // Erasing first means that a removal of the same child, reached from inside the scheduler
    // call, finds nothing left to do.
    m_XTasks.erase(task); // a stale entry is dropped, its object left alone
    if (child) manager().removeTask(child);
}

void XTaskSubManager::removeAllTasks() {
    type::XType::forEach(&m_XTasks, [this](const XTask* task) { removeListed(task); });
}

std::shared_ptr<XTask> XTaskSubManager::addEmptyTask() {
    // Relies on the default label scan, which GOTO needs to find "loop".
    return addTask(getEmptyTaskX());
}

XTaskProgram XTaskSubManager::getEmptyTaskX() {
    return makeProgram({XTask::LABEL, std::string("loop"), XTask::WAIT, 256, XTask::GOTO, std::string("loop"),
                        XTask::RETN});
}

void XTaskSubManager::gotoLogic(const std::function<void()>& logic) {
    removeAllTasks();
    logic();
}

} // namespace qv::task
