/*
 * Hands queued loaders to two worker threads, which sleep on a semaphore holding one permit per
 * added loader. A worker takes the front loader, runs its attempts and reports the end through
 * requestComplete or breakRequest. The mutex guards the queue and the two socket slots, through
 * which shutdown reaches a socket in use. Loader hooks are called without the mutex, so they may
 * call back into the queue.
 */
#include "net/NativeURLLoaderQueue.h"

#include "net/BaseNativeURLLoader.h"
#include "platform/Trace.h"
#include "platform/net/TransportConfig.h"
#include "utils/SyncClock.h"

#include <optional>

namespace net {

NativeURLLoaderQueue& NativeURLLoaderQueue::get_instance() {
    static NativeURLLoaderQueue queue;
    return queue;
}

// The threads start at once; they are declared last, so the members they use are already built.
NativeURLLoaderQueue::NativeURLLoaderQueue()
    : _worker1([this] { threadRun1(); }), _worker2([this] { threadRun2(); }) {}

NativeURLLoaderQueue::~NativeURLLoaderQueue() {
    shutdown();
    // A thread still joinable when destroyed would end the process, so both are joined after the
    // shutdown.
    _worker1.join();
    _worker2.join();
}

void NativeURLLoaderQueue::threadRun1() { process(_socket1); }

void NativeURLLoaderQueue::threadRun2() { process(_socket2); }

void NativeURLLoaderQueue::add(std::shared_ptr<BaseNativeURLLoader> loader, bool front) {
    {
        std::unique_lock lock(_mutex);
        // Tested under the mutex, so a loader cannot enter the queue after shutdown has emptied it
        // and wait for ever.
        if (isShutDown()) {
            lock.unlock();
            loader->breakRequest();
            return;
        }
        if (front) {
            _queue.push_front(std::move(loader));
        } else {
            _queue.push_back(std::move(loader));
        }
    }
    _lock.release();
}

void NativeURLLoaderQueue::shutdown() {
    std::deque<std::shared_ptr<BaseNativeURLLoader>> waiting;
    {
        std::lock_guard lock(_mutex);
        if (isShutDown()) return;
        platform::trace("Shutdown all Native URL Loader requests");
        _shutdown.store(true, std::memory_order_release);
        waiting.swap(_queue);
        int number = 1;
        for (Slot* slot : {&_socket1, &_socket2}) {
            if (*slot) {
                platform::trace("Shutdown socket " + std::to_string(number));
                (*slot)->shutdown();
                // Drops only the slot's share; serve holds its own, so the socket outlives the
                // call in progress.
                slot->reset();
            }
            ++number;
        }
    }
    // Cuts short a worker's pause between attempts.
    _wake.notify_all();
    for (const auto& loader : waiting) loader->breakRequest();
    // One permit for each worker, since both may be asleep with nothing queued.
    _lock.release(2);
}

void NativeURLLoaderQueue::process(Slot& slot) {
    while (!isShutDown()) {
        _lock.acquire();
        if (isShutDown()) break;
        std::shared_ptr<BaseNativeURLLoader> loader;
        {
            std::lock_guard lock(_mutex);
            if (!_queue.empty()) {
                loader = std::move(_queue.front());
                _queue.pop_front();
            }
        }
        // Every wake-up stands for one request added, so an empty queue here only follows a shutdown.
        if (loader && !serve(loader, slot)) break;
    }
    platform::trace("End thread");
}

bool NativeURLLoaderQueue::serve(const std::shared_ptr<BaseNativeURLLoader>& loader, Slot& slot) {
    for (;;) {
        // Read anew for each attempt, so a changed configuration reaches a retry.
        const auto config = platform::net::transportConfig();
        Slot socket;
        {
            std::lock_guard lock(_mutex);
            // Checking and filling the slot under one lock means shutdown either finds this socket
            // or prevents it from being made.
            if (!isShutDown()) {
                socket = std::make_shared<platform::net::TlsSocket>(config.caBundlePath, config.timings.ioTimeoutMs);
                slot = socket;
            }
        }
        if (!socket) break;
        // Three outcomes: empty when request threw, true when the exchange is over, false when it
        // is to be tried again.
        std::optional<bool> over;
        try {
            over = loader->request(*socket);
        } catch (const std::exception& e) {
            platform::trace(std::string("request(): ") + e.what());
        }
        socket->close();
        {
            std::lock_guard lock(_mutex);
            slot.reset();
        }
        // Comes before the outcome is looked at, so a request that finished during a shutdown is
        // still reported as broken.
        if (isShutDown()) break;
        if (!over) {
            // A loader that cannot run is broken; the worker goes on with the next one.
            loader->breakRequest();
            return true;
        }
        if (*over) {
            loader->requestComplete();
            return true;
        }
        if (!pauseBeforeRetry(config.timings.retryPauseMs)) break;
    }
    loader->breakRequest();
    return false;
}

bool NativeURLLoaderQueue::pauseBeforeRetry(int ms) {
    std::unique_lock lock(_mutex);
    // The clock takes seconds, so 500 ms is passed as 0.5. The result is false when shutdown ended
    // the wait.
    return !utils::SyncClock::get().waitFor(lock, _wake, ms / 1000.0, [this] { return isShutDown(); });
}

} // namespace net
