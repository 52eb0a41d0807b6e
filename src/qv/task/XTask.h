#pragma once

#include "qv/pool/XObjectPoolManager.h"
#include "qv/task/XTaskList.h"
#include "qv/task/XTaskOwner.h"
#include "qv/task/XTaskSubManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qv::task {

class XTaskManager;

// A script task: steps through a program once per heartbeat of its scheduler until an instruction yields. Calls
// and loops share one stack; waits count ticks (256 a heartbeat) or wall-clock milliseconds; EXEC starts a child
// and waits for its end. Main thread only.
class XTask : public XTaskOwner, public std::enable_shared_from_this<XTask> {
public:
    static constexpr int32_t CALL = 0, CALL_EQ = 1, CALL_NE = 2, RETN = 3, LOOP = 4, NEXT = 5, WAIT = 6, LABEL = 7,
                             GOTO = 8, BEQ = 9, BNE = 10, FLAGS = 11, EXEC = 12, EXEC_EQ = 13, EXEC_NE = 14,
                             FUNC = 15, WAIT1000 = 16, UNTIL = 17, POP = 18, WAITX = 19;
    // The number of built-in codes: the first code free for extensions.
    static constexpr int32_t XTask_OPCODES = 20;
    static constexpr int32_t FLAGS_EQ = 1;
    // Ids given by setup, from 1 for the life of the process.
    static inline int32_t g_id = 0;

    using Pool = pool::XObjectPoolManager<XTask>;

    // A new task is dead until set up.
    XTask();
    virtual ~XTask() = default;
    XTask(const XTask&) = delete;
    XTask& operator=(const XTask&) = delete;

    // reset, then a new id.
    void setup(XTaskProgram program, bool findLabels = true);
    void reset(XTaskProgram program, bool findLabels = true);
    // The task's share of one heartbeat.
    void run();
    // Stops the children, then the task is dead.
    void kill();
    // Restarts this task object on another program; it stays live with the same id and scheduler.
    void gotoTask(XTaskProgram program, bool findLabels = false);

    void setFlagsEQ() { m_flags |= FLAGS_EQ; }
    void setFlagsNE() { m_flags &= ~FLAGS_EQ; }
    void setFlagsBool(bool value) { value ? setFlagsEQ() : setFlagsNE(); }
    void ifTrue(bool value) { setFlagsBool(value); }
    bool isFlagsEQ() const { return (m_flags & FLAGS_EQ) != 0; }
    // Wall-clock milliseconds.
    double getTime() const;

    // The sub-task list's operations.
    std::shared_ptr<XTask> addTask(XTaskProgram program, bool findLabels = true);
    std::shared_ptr<XTask> changeTask(const std::shared_ptr<XTask>& oldTask, XTaskProgram program,
                                      bool findLabels = true);
    bool isTask(const std::shared_ptr<XTask>& task) const;
    void removeTask(const std::shared_ptr<XTask>& task) override;
    void removeAllTasks();
    std::shared_ptr<XTask> addEmptyTask();
    static XTaskProgram getEmptyTaskX();
    void gotoLogic(const std::function<void()>& logic);

    XTaskOwner* getParent() const { return m_parent; }
    void setParent(XTaskOwner* parent) { m_parent = parent; }
    Pool* getPool() const { return m_pool; }
    void setPool(Pool* pool) { m_pool = pool; }
    XTaskManager* getManager() const { return m_manager; }
    void setManager(XTaskManager* manager);

    int32_t get_id() const { return m_id; }
    bool isDead() const { return m_isDead; }
    int32_t stackDepth() const { return m_stackPtr; }
    double ticks() const { return m_ticks; }
    // Changes at every reset and kill: a holder that remembered it knows whether it still has the same run.
    uint64_t generation() const { return m_generation; }

    std::string tag;

protected:
    // Extension hooks for codes from XTask_OPCODES up: read operands at m_taskIndex; the label scan needs the
    // position after the code's operands.
    virtual int32_t findMoreLabels(int32_t code, int32_t position);
    virtual bool evalMoreInstructions(int32_t code);

    void findLabels();
    // One step; false ends this run.
    bool evalInstructions();
    double evalNumber();
    void callLabel();
    bool execTask();
    std::unique_ptr<XTaskSubManager> createXTaskSubManager();

    const XTaskElement& elementAt(int32_t index) const;
    std::string textAt(int32_t index) const;
    int32_t labelPosition(const std::string& name, const char* what) const;
    int32_t stackAt(const std::vector<int32_t>& array, int32_t depth) const;
    void setStackAt(std::vector<int32_t>& array, int32_t depth, int32_t value);
    void reportEnd();

    XTaskProgram m_taskList;
    int32_t m_taskIndex = 0;
    std::unordered_map<std::string, int32_t> m_labels;
    double m_ticks = 0;
    std::vector<int32_t> m_stack;
    std::vector<int32_t> m_loop;
    int32_t m_stackPtr = 0;
    XTaskOwner* m_parent = nullptr;
    int32_t m_flags = 0;
    std::shared_ptr<XTask> m_subTask;
    uint64_t m_subTaskGeneration = 0;
    double m_time = 0;
    bool m_WAIT1000 = false;
    bool m_isDead = true;
    int32_t m_id = 0;
    Pool* m_pool = nullptr;
    XTaskManager* m_manager = nullptr;
    std::unique_ptr<XTaskSubManager> m_XTaskSubManager;
    uint64_t m_generation = 0;
};

} // namespace qv::task
