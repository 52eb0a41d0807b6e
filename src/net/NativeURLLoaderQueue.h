#pragma once

#include "platform/net/TlsSocket.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>

namespace net {

class BaseNativeURLLoader;

// The loaders waiting for one of two transport workers. Each worker makes a new TLS socket for every attempt;
// `shutdown` ends what runs, what waits and whatever comes later. Requests from worker threads join the front.
class NativeURLLoaderQueue {
public:
    // The process's queue, made on first use; shut down at quit (or when the process ends).
    static NativeURLLoaderQueue& get_instance();

    NativeURLLoaderQueue();
    ~NativeURLLoaderQueue();
    NativeURLLoaderQueue(const NativeURLLoaderQueue&) = delete;
    NativeURLLoaderQueue& operator=(const NativeURLLoaderQueue&) = delete;

    void add(std::shared_ptr<BaseNativeURLLoader> loader, bool front = false);
    void shutdown();

private:
    using Slot = std::shared_ptr<platform::net::TlsSocket>;
    void threadRun1();
    void threadRun2();
    void process(Slot& slot);
    // One loader through its attempts; false when the queue shut down meanwhile.
    bool serve(const std::shared_ptr<BaseNativeURLLoader>& loader, Slot& slot);
    bool pauseBeforeRetry(int ms);
    bool isShutDown() const { return _shutdown.load(std::memory_order_acquire); }

    std::counting_semaphore<> _lock{0};
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<BaseNativeURLLoader>> _queue;
    Slot _socket1;
    Slot _socket2;
    std::atomic<bool> _shutdown{false};
    std::thread _worker1;
    std::thread _worker2;
};

} // namespace net
