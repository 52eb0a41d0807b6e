#include "platform/HeadlessBackend.h"

#include "platform/Scheduler.h"

namespace platform {

void HeadlessBackend::wait(int timeoutMs, std::vector<InputEvent>&) {
    // Injected input is queued directly; only worker threads can wake us.
    if (timeoutMs > 0) Scheduler::instance().waitForPost(timeoutMs);
}

} // namespace platform
