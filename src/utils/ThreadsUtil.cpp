#include "utils/ThreadsUtil.h"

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

void reportUncaught(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Uncaught error in a main-thread function: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Uncaught error in a main-thread function\n");
    }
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
