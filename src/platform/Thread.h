#pragma once

#include <functional>
#include <string>
#include <thread>

namespace platform {

// A named worker thread. An exception escaping fn is handed to the main thread as an uncaught error.
// The destructor joins.
class Thread {
public:
    Thread(std::string name, std::function<void()> fn);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void join();
    bool joinable() const { return thread_.joinable(); }

private:
    std::thread thread_;
};

} // namespace platform
