#pragma once

#include <memory>

namespace qv::task {

class XTask;

// Whom a finished task reports its end to: its parent task or the scheduler.
class XTaskOwner {
public:
    virtual void removeTask(const std::shared_ptr<XTask>& task) = 0;

protected:
    ~XTaskOwner() = default;
};

} // namespace qv::task
