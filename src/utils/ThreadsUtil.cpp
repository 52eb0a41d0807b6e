#include "utils/ThreadsUtil.h"

#include "platform/Application.h"
#include "platform/Error.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace utils {
namespace {

const std::thread::id g_mainThread = std::this_thread::get_id();
std::mutex g_tasksMutex;
std::vector<std::function<void()>> g_mainThreadTasks;

// The application's uncaught-error path (the crash kit listens there); without one, standard error.
void reportUncaught(std::exception_ptr error) {
    if (auto* app = platform::Application::current()) {
        app->reportUncaughtError(error);
        return;
    }
    const auto info = platform::describeException(error);
    std::fprintf(stderr, "Uncaught error: %s%s\n", info.message.c_str(), info.stack.c_str());
}

} // namespace

bool ThreadsUtil::get_isMainThread() {
    return std::this_thread::get_id() == g_mainThread;
}

void ThreadsUtil::runInMainThread(std::function<void()> fn) {
    if (get_isMainThread()) {
        fn();
        return;
    }
    {
        std::lock_guard lock(g_tasksMutex);
        g_mainThreadTasks.push_back(std::move(fn));
    }
    for (;;) {
        {
            std::lock_guard lock(g_tasksMutex);
            if (g_mainThreadTasks.empty()) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ThreadsUtil::enterFrameHandler() {
    for (size_t i = 0;; ++i) {
        std::function<void()> fn;
        {
            std::lock_guard lock(g_tasksMutex);
            if (i >= g_mainThreadTasks.size()) {
                g_mainThreadTasks.clear();
                return;
            }
            fn = std::move(g_mainThreadTasks[i]);
        }
        try {
            fn();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    }
}

} // namespace utils
