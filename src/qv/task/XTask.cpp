/*
 * Interprets a task program, a flat list in which instruction codes, their operands and plain
 * functions follow one another. Each run() is one beat: it takes off 256 ticks and, once at most
 * 128 are left, evaluates instructions until one of them has to wait or the task ends. Calls and
 * loops share one stack of program positions; a stack pointer below zero marks a finished program,
 * which the next run() reports to the parent or manager. EXEC starts a child task and holds this
 * one on the same instruction until the child is gone.
 */
#include "qv/task/XTask.h"

#include "platform/Numbers.h"
#include "qv/task/XTaskManager.h"
#include "qv/type/XType.h"

#include <cmath>
#include <limits>

namespace qv::task {
namespace {

using type::XType;

bool isCallable(const XTaskElement& e) {
    return std::holds_alternative<XTaskStep>(e) || std::holds_alternative<XTaskFunction>(e);
}

// An element in code position: absent reads as 0 (CALL); only whole numbers are codes.
int32_t codeOf(const XTaskElement& e) {
    if (std::holds_alternative<std::monostate>(e)) return XTask::CALL;
    if (const auto* i = std::get_if<int32_t>(&e)) return *i;
    if (const auto* d = std::get_if<double>(&e)) {
        // Accepts 3.0 as 3 and rejects 3.5. NaN fails the first test and infinity the second, so
        // the cast only sees values that fit.
        if (std::trunc(*d) == *d && std::abs(*d) <= std::numeric_limits<int32_t>::max()) return int32_t(*d);
    }
    throw XType::createError("Invalid instruction code");
}

// Drops the fraction and clamps, because casting a double outside the int32_t range is undefined:
// 2.9 gives 2, 1e12 gives the largest int32_t. The negated comparison also catches NaN, which
// becomes 0.
int32_t truncated(double value) {
    if (!(value > std::numeric_limits<int32_t>::min())) return std::isnan(value) ? 0 : std::numeric_limits<int32_t>::min();
    if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

// elementAt() returns a reference to this for an index outside the program, so it has to outlive
// the call.
const XTaskElement absent;

} // namespace

XTask::XTask() : m_stack(8, 0), m_loop(8, 0), m_XTaskSubManager(createXTaskSubManager()) {}

std::unique_ptr<XTaskSubManager> XTask::createXTaskSubManager() {
    return std::make_unique<XTaskSubManager>();
}

void XTask::setup(XTaskProgram program, bool findLabels) {
    reset(std::move(program), findLabels);
    // A new id marks a new run and stops a run() loop still in progress on this object. reset()
    // alone keeps the id, so after gotoTask() that loop carries on in the new program.
    m_id = ++g_id;
}

void XTask::reset(XTaskProgram program, bool findLabels) {
    m_taskList = std::move(program);
    m_taskIndex = 0;
    XType::removeAllKeys(m_labels);
    for (int i = 0; i < 8; ++i) m_stack[size_t(i)] = m_loop[size_t(i)] = 0;
    m_stackPtr = 0;
    // One beat's 256 ticks leave 128, just low enough for the first run() to start evaluating at
    // once.
    m_ticks = 384;
    m_flags = -2;
    m_subTask.reset();
    m_parent = nullptr;
    m_WAIT1000 = false;
    m_isDead = false;
    tag.clear();
    ++m_generation;
    if (findLabels) this->findLabels();
}

void XTask::kill() {
    removeAllTasks();
    m_subTask.reset();
    m_isDead = true;
    // Lets an EXEC that waits on this task see that its child is over, even if the same object is
    // soon set up for another program.
    ++m_generation;
}

void XTask::gotoTask(XTaskProgram program, bool findLabels) {
    kill();
    reset(std::move(program), findLabels);
    setManager(m_manager);
}

void XTask::run() {
    if (m_isDead) return;
    // A step may have this task removed and the last outside reference dropped; this one keeps the
    // object alive until run() returns.
    const auto self = shared_from_this();
    if (m_stackPtr < 0) {
        reportEnd();
        return;
    }
    m_ticks -= 256;
    if (m_ticks > 128) return;
    // A step may end this task and have the pool lend it out again: that new run waits for its own beat.
    const int32_t id = m_id;
    while (!m_isDead && m_id == id)
        if (!evalInstructions()) break;
}

void XTask::reportEnd() {
    const auto self = shared_from_this();
    XTaskOwner* scheduler = m_manager;
    // Removal by the parent is what makes isTask() false in its execTask(), which ends the wait
    // there. Without a parent the manager removes the task, and without either it kills itself.
    if (m_parent && m_parent != scheduler) m_parent->removeTask(self);
    else if (scheduler) scheduler->removeTask(self);
    else kill();
}

double XTask::getTime() const {
    return XType::getNowDate();
}

std::shared_ptr<XTask> XTask::addTask(XTaskProgram program, bool findLabels) {
    return m_XTaskSubManager->addTask(std::move(program), findLabels);
}

std::shared_ptr<XTask> XTask::changeTask(const std::shared_ptr<XTask>& oldTask, XTaskProgram program,
                                         bool findLabels) {
    return m_XTaskSubManager->changeTask(oldTask, std::move(program), findLabels);
}

bool XTask::isTask(const std::shared_ptr<XTask>& task) const {
    return m_XTaskSubManager->isTask(task);
}

void XTask::removeTask(const std::shared_ptr<XTask>& task) {
    m_XTaskSubManager->removeTask(task);
}

void XTask::removeAllTasks() {
    m_XTaskSubManager->removeAllTasks();
}

std::shared_ptr<XTask> XTask::addEmptyTask() {
    return m_XTaskSubManager->addEmptyTask();
}

XTaskProgram XTask::getEmptyTaskX() {
    return XTaskSubManager::getEmptyTaskX();
}

void XTask::gotoLogic(const std::function<void()>& logic) {
    m_XTaskSubManager->gotoLogic(logic);
}

void XTask::setManager(XTaskManager* manager) {
    m_manager = manager;
    m_XTaskSubManager->setManager(manager);
}

// By default an unknown code has no operands, matching evalMoreInstructions(), which reads none.
// An override of one that handles operands needs the other to step over the same number, or the
// label scan takes an operand for a code.
int32_t XTask::findMoreLabels(int32_t, int32_t position) {
    return position;
}

bool XTask::evalMoreInstructions(int32_t) {
    return true;
}

const XTaskElement& XTask::elementAt(int32_t index) const {
    if (!m_taskList || index < 0 || size_t(index) >= m_taskList->size()) return absent;
    return (*m_taskList)[size_t(index)];
}

// Labels are compared as text, so a label given as the number 5 and a jump to the string "5" meet.
std::string XTask::textAt(int32_t index) const {
    const XTaskElement& e = elementAt(index);
    if (const auto* s = std::get_if<std::string>(&e)) return *s;
    if (const auto* i = std::get_if<int32_t>(&e)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&e)) return platform::formatNumber(*d);
    if (std::holds_alternative<std::monostate>(e)) return "null";
    if (const auto* n = std::get_if<std::shared_ptr<XNumber>>(&e)) return *n ? platform::formatNumber((*n)->get_value()) : "null";
    return isCallable(e) ? "<function>" : "<task list>";
}

int32_t XTask::labelPosition(const std::string& name, const char* what) const {
    const auto it = m_labels.find(name);
    if (it == m_labels.end()) throw XType::createError(std::string(what) + ": unable to find label: " + name);
    return it->second;
}

int32_t XTask::stackAt(const std::vector<int32_t>& array, int32_t depth) const {
    return depth >= 0 && size_t(depth) < array.size() ? array[size_t(depth)] : 0;
}

void XTask::setStackAt(std::vector<int32_t>& array, int32_t depth, int32_t value) {
    if (depth < 0) return;
    if (size_t(depth) >= array.size()) array.resize(size_t(depth) + 1, 0);
    array[size_t(depth)] = value;
}

// Walks the program without running it, so each step must match the length evalInstructions()
// consumes: one element for functions, RETN, NEXT and POP, two for the other built-in codes. A
// label maps to the position after its name: LABEL at 4 with its name at 5 is stored as 6.
void XTask::findLabels() {
    const int32_t size = m_taskList ? int32_t(m_taskList->size()) : 0;
    for (int32_t p = 0; p < size;) {
        const XTaskElement& e = elementAt(p);
        if (isCallable(e)) {
            ++p;
            continue;
        }
        const int32_t code = codeOf(e);
        if (code == LABEL) {
            const std::string name = textAt(p + 1);
            if (m_labels.contains(name)) throw XType::createError("duplicate label: " + name);
            m_labels[name] = p + 2;
            p += 2;
        } else if (code == RETN || code == NEXT || code == POP) {
            p += 1;
        } else if (code >= 0 && code < XTask_OPCODES) {
            p += 2;
        } else {
            p = findMoreLabels(code, p + 1);
        }
    }
}

// Consumes one element whatever it holds; text, functions, a null XNumber and a missing operand
// count as 0.
double XTask::evalNumber() {
    const XTaskElement& e = elementAt(m_taskIndex++);
    if (const auto* i = std::get_if<int32_t>(&e)) return *i;
    if (const auto* d = std::get_if<double>(&e)) return *d;
    if (const auto* n = std::get_if<std::shared_ptr<XNumber>>(&e)) return *n ? (*n)->get_value() : 0;
    return 0;
}

void XTask::callLabel() {
    const std::string name = textAt(m_taskIndex++);
    // The index is already past the label name here, so RETN resumes at the instruction after the
    // call.
    setStackAt(m_stack, m_stackPtr++, m_taskIndex);
    m_taskIndex = labelPosition(name, "call");
}

bool XTask::execTask() {
    if (!m_subTask) {
        const auto* program = std::get_if<XTaskProgram>(&elementAt(m_taskIndex));
        if (!program || !*program) throw XType::createError("EXEC needs a task list");
        const auto child = addTask(*program, true);
        m_subTask = child;
        // Taken before the child runs: if it is killed or reset during that first run, the numbers
        // differ and the wait ends.
        m_subTaskGeneration = child->generation();
        child->tag = tag;
        child->setManager(m_manager);
        child->m_parent = this;
        child->run();
        // Steps back from the operand to the EXEC code, so the next evaluation comes in again and
        // checks on the child.
        --m_taskIndex;
        return true;
    }
    if (m_subTask->generation() == m_subTaskGeneration && isTask(m_subTask)) {
        // Offsets the 256 that the next run() takes off: with 100 ticks now, 356 becomes 100 again
        // and the check repeats one beat later.
        m_ticks += 256;
        --m_taskIndex;
        return false;
    }
    m_subTask.reset();
    ++m_taskIndex;
    return true;
}

// Evaluates one element and returns true to go on within this beat, false to stop until the next.
// The index moves past the element before a callback runs, so a gotoTask() made inside a plain
// function keeps its start at position 0.
bool XTask::evalInstructions() {
    // Keeps the program alive should a callback restart this task on another one.
    const XTaskProgram program = m_taskList;
    if (!program || m_taskIndex < 0 || size_t(m_taskIndex) >= program->size())
        throw XType::createError("task " + std::to_string(m_id) + " ran past the end of its program");
    const XTaskElement& e = (*program)[size_t(m_taskIndex++)];
    if (const auto* step = std::get_if<XTaskStep>(&e)) {
        (*step)();
        return true;
    }
    if (const auto* fn = std::get_if<XTaskFunction>(&e)) {
        (*fn)(*this);
        return true;
    }
    const auto callOperand = [&] {
        const XTaskElement& operand = elementAt(m_taskIndex++);
        if (const auto* step = std::get_if<XTaskStep>(&operand)) (*step)();
        else if (const auto* fn = std::get_if<XTaskFunction>(&operand)) (*fn)(*this);
        else throw XType::createError("Instruction operand is not a function");
    };
    switch (const int32_t code = codeOf(e)) {
    case CALL: callLabel(); return true;
    case CALL_EQ:
    case CALL_NE:
        if (isFlagsEQ() == (code == CALL_EQ)) callLabel();
        else ++m_taskIndex;
        return true;
    case RETN:
        // At the outermost level the pointer drops to -1 and the beat ends; the next run() then
        // reports the end. Deeper down it returns to the saved position.
        if (m_stackPtr-- <= 0) return false;
        m_taskIndex = stackAt(m_stack, m_stackPtr);
        return true;
    case LOOP:
        setStackAt(m_loop, m_stackPtr, truncated(evalNumber()));
        setStackAt(m_stack, m_stackPtr++, m_taskIndex);
        return true;
    case NEXT: {
        // The count is tested after the body: LOOP 3 goes 2, 1, 0 and makes three passes, while a
        // count of 0 or less still makes one.
        const int32_t left = stackAt(m_loop, m_stackPtr - 1) - 1;
        setStackAt(m_loop, m_stackPtr - 1, left);
        if (left > 0) m_taskIndex = stackAt(m_stack, m_stackPtr - 1);
        else --m_stackPtr;
        return true;
    }
    case WAIT:
    // From 128 ticks, WAIT 512 gives 640; the next beat leaves 384 and idles, the one after leaves
    // 128 and goes on.
    case WAITX: m_ticks += evalNumber(); return m_ticks <= 128;
    case LABEL: {
        const std::string name = textAt(m_taskIndex++);
        // Needed when the program was not scanned beforehand: a label then becomes known once
        // execution passes it. A scanned label keeps its entry.
        m_labels.try_emplace(name, m_taskIndex);
        return true;
    }
    case GOTO: m_taskIndex = labelPosition(textAt(m_taskIndex), "goto"); return true;
    case BEQ:
    case BNE: {
        // Looked up before the flag is tested, so an unknown label throws even when the branch
        // isn't taken.
        const int32_t target = labelPosition(textAt(m_taskIndex++), "goto");
        if (isFlagsEQ() == (code == BEQ)) m_taskIndex = target;
        return true;
    }
    case FLAGS:
    case FUNC: callOperand(); return true;
    case EXEC: return execTask();
    case EXEC_EQ:
    case EXEC_NE:
        // Tested again on every beat of waiting; once the flag no longer matches, the wait is
        // dropped and the program moves past the operand.
        if (isFlagsEQ() == (code == EXEC_EQ)) return execTask();
        m_subTask.reset();
        ++m_taskIndex;
        return true;
    case WAIT1000:
        // The first visit only notes the time, so at least one beat passes even for a wait of 0.
        // Later visits read the operand afresh, so a changed XNumber alters a wait in progress,
        // and step back two elements while time remains.
        if (!m_WAIT1000) {
            m_time = getTime();
            m_ticks += 256;
            --m_taskIndex;
            m_WAIT1000 = true;
            return false;
        }
        if (m_time + evalNumber() > getTime()) {
            m_ticks += 256;
            m_taskIndex -= 2;
            return false;
        }
        m_WAIT1000 = false;
        return true;
    case UNTIL:
        callOperand();
        // Shares the stack level opened by LOOP but ignores its count: the flag alone, read after
        // the operand has run, decides between leaving and another pass.
        if (isFlagsEQ()) --m_stackPtr;
        else m_taskIndex = stackAt(m_stack, m_stackPtr - 1);
        return true;
    case POP: --m_stackPtr; return true;
    default: return evalMoreInstructions(code);
    }
}

} // namespace qv::task
