#include "platform/Thread.h"

#include "platform/Scheduler.h"

#include <pthread.h>

namespace platform {

Thread::Thread(std::string name, std::function<void()> fn)
    : thread_([name = std::move(name), fn = std::move(fn)] {
          pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
          try {
              fn();
          } catch (...) {
              // Rethrown inside a posted function, so the main loop's entry point reports it.
              postToMainThread([e = std::current_exception()] { std::rethrow_exception(e); });
          }
      }) {}

Thread::~Thread() {
    if (thread_.joinable()) thread_.join();
}

void Thread::join() {
    if (thread_.joinable()) thread_.join();
}

} // namespace platform
