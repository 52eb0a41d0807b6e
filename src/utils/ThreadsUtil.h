#pragma once

#include <functional>

namespace utils {

// Hands work from worker threads to the main thread, whose frame loop drains the queue once a frame.
class ThreadsUtil {
public:
    // True on the thread that started the program.
    static bool get_isMainThread();
    // On the main thread: runs fn at once. Elsewhere: queues fn and returns once the main thread has emptied the
    // queue, polling every 10 ms. The main thread must never wait for a thread that may be in here.
    static void runInMainThread(std::function<void()> fn);
    // The per-frame drain, attached to the frame loop at start-up. A function queued during the drain runs in the
    // same drain; one that throws goes to the uncaught-error path and the rest still run.
    static void enterFrameHandler();
};

} // namespace utils
