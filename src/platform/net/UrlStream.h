#pragma once

#include "platform/ByteArray.h"
#include "platform/EventDispatcher.h"
#include "platform/net/UrlRequest.h"

#include <cstddef>
#include <memory>
#include <thread>

namespace platform::net {

// One HTTPS request whose reply arrives as a stream of bytes, on a worker thread of its own. Events, all on the main
// thread and never inside load(): "open", "httpStatus" (before the body), "progress" for each received chunk and a
// last one right before "complete" (after the whole body, whatever the status), or "ioError" on a transport failure
// or after a long wait without a byte. close() cancels: no event follows it.
class UrlStream : public EventDispatcher {
public:
    static std::shared_ptr<UrlStream> create();
    ~UrlStream() override;

    // Loading again closes the previous request.
    void load(const UrlRequest& request);
    void close();
    bool connected() const;
    std::size_t bytesAvailable() const;
    // Moves `length` received bytes (0: all) into `target` at `offset`.
    void readBytes(ByteArray& target, std::size_t offset = 0, std::size_t length = 0);

private:
    struct Transfer;
    UrlStream() = default;
    using Weak = std::weak_ptr<EventDispatcher>;
    // Runs fn on the main thread unless the stream is gone or the transfer was closed meanwhile. The worker never
    // holds the stream itself, so the stream always ends on the main thread.
    static void deliver(const Weak& stream, const std::shared_ptr<Transfer>& transfer,
                        std::function<void(UrlStream&)> fn);
    static void run(Weak stream, std::shared_ptr<Transfer> transfer, UrlRequest request);

    std::shared_ptr<Transfer> transfer_;
    std::thread worker_;
};

} // namespace platform::net
