#pragma once

#include "qv/task/XNumber.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace qv::task {

class XTask;
class XTaskList;

// An inline step, called with no arguments where a code is expected.
using XTaskStep = std::function<void()>;
// The function operand of FLAGS, FUNC and UNTIL, called with the task.
using XTaskFunction = std::function<void(XTask&)>;
using XTaskProgram = std::shared_ptr<const XTaskList>;

// One element of a task program. The kinds stay distinct: absent, integer, floating number, text (a label), boxed
// number, callable, nested program (the operand of EXEC).
using XTaskElement = std::variant<std::monostate, int32_t, double, std::string, std::shared_ptr<XNumber>, XTaskStep,
                                  XTaskFunction, XTaskProgram>;

// A flat program: each instruction is a code followed by its operands.
class XTaskList : public std::vector<XTaskElement> {
public:
    using std::vector<XTaskElement>::vector;
};

inline XTaskProgram makeProgram(std::initializer_list<XTaskElement> elements) {
    return std::make_shared<const XTaskList>(elements);
}

} // namespace qv::task
