#pragma once

#include "qv/task/XTask.h"
#include "qv/task/XTaskOwner.h"

#include "platform/Timer.h"

#include <cstdint>
#include <memory>
#include <unordered_set>

namespace qv::task {

// Runs every live task once per 32 ms heartbeat of a repeating timer, on the main thread. Task objects come from a
// pool of 1024 that grows by 256.
class XTaskManager : public XTaskOwner {
public:
    static constexpr double heartBeatMs = 32;

    XTaskManager();
    XTaskManager(const XTaskManager&) = delete;
    XTaskManager& operator=(const XTaskManager&) = delete;
    ~XTaskManager();

    static std::unique_ptr<XTask::Pool> createPoolManager();

    // A pooled task set up on the program, live from now on, first run at the next beat.
    std::shared_ptr<XTask> addTask(XTaskProgram program, bool findLabels = true);
    // A new task of the class (not from the pool), set up the same way.
    template <class T> std::shared_ptr<XTask> addTaskFromClass(XTaskProgram program, bool findLabels = true) {
        return start(type::XType::createInstance<T>(), std::move(program), findLabels);
    }
    // A task made by the caller; no setup.
    std::shared_ptr<XTask> addXTask(const std::shared_ptr<XTask>& task);
    // Kills a live task and gives it back to the pool; anything else is left alone.
    void removeTask(const std::shared_ptr<XTask>& task) override;
    void removeAllTasks();
    bool isTask(const std::shared_ptr<XTask>& task) const { return m_XTasks.contains(task); }
    const std::unordered_set<std::shared_ptr<XTask>>& getTasks() const { return m_XTasks; }
    XTask::Pool* getPool() const { return m_poolManager.get(); }

    // Pauses nest; an unpause without a pause makes the depth negative.
    void pause() { ++m_paused; }
    void unpause() { --m_paused; }
    // One beat: every task live at its start runs once, unless paused.
    void updateTasks();
    // Gives every lent task back, drops the pool and stops the heartbeat.
    void cleanup();

private:
    std::shared_ptr<XTask> start(std::shared_ptr<XTask> task, XTaskProgram program, bool findLabels);
    XTask::Pool& pool() const;

    std::unordered_set<std::shared_ptr<XTask>> m_XTasks;
    int32_t m_paused = 0;
    std::unique_ptr<XTask::Pool> m_poolManager;
    std::shared_ptr<platform::Timer> m_heartBeatTimer;
};

} // namespace qv::task
