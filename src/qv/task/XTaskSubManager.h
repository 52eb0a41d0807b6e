#pragma once

#include "qv/task/XTaskList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace qv::task {

class XTask;
class XTaskManager;

// The children of one task. Children run as live tasks of the scheduler; the list only remembers them so they stop
// together. An entry is known by the task and its run: a listed task that has since ended, restarted or been lent
// out again by the pool is not the listed child any more and is never stopped through this list.
class XTaskSubManager {
public:
    explicit XTaskSubManager(XTaskManager* manager = nullptr) : m_manager(manager) {}

    XTaskManager* getManager() const { return m_manager; }
    void setManager(XTaskManager* manager) { m_manager = manager; }

    std::shared_ptr<XTask> addTask(XTaskProgram program, bool findLabels = true);
    std::shared_ptr<XTask> addXTask(const std::shared_ptr<XTask>& task);
    std::shared_ptr<XTask> changeTask(const std::shared_ptr<XTask>& oldTask, XTaskProgram program,
                                      bool findLabels = true);
    std::shared_ptr<XTask> changeXTask(const std::shared_ptr<XTask>& oldTask, const std::shared_ptr<XTask>& newTask);
    bool isTask(const std::shared_ptr<XTask>& task) const;
    // Unlists the child and has the scheduler remove it; a task that is not listed is left alone.
    void removeTask(const std::shared_ptr<XTask>& task);
    void removeAllTasks();
    void cleanup() { removeAllTasks(); }
    std::shared_ptr<XTask> addEmptyTask();
    // LABEL "loop", WAIT 256, GOTO "loop", RETN: idles until removed.
    static XTaskProgram getEmptyTaskX();
    // Stops every child, then calls logic.
    void gotoLogic(const std::function<void()>& logic);
    size_t size() const { return m_XTasks.size(); }

private:
    XTaskManager& manager() const;
    void list(const std::shared_ptr<XTask>& task);
    // The listed child, or null when the entry is missing or stale.
    std::shared_ptr<XTask> current(const XTask* task) const;
    void removeListed(const XTask* task);

    struct Child {
        std::weak_ptr<XTask> task;
        uint64_t generation;
    };

    XTaskManager* m_manager;
    std::unordered_map<const XTask*, Child> m_XTasks;
};

} // namespace qv::task
