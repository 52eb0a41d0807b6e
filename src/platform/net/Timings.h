#pragma once

#include <cstddef>

namespace platform::net {

// The transport's waits. The product uses the defaults; tests shorten them.
struct Timings {
    int ioTimeoutMs = 20000;      // connect, handshake, each send and receive
    int replyTimeoutMs = 30000;   // each receive once the request is written
    int streamIdleMs = 120000;    // a URL stream's receives once its request is written
    int retryPauseMs = 300;       // between attempts that brought no status
    std::size_t maxBodyBytes = std::size_t(256) << 20;
};

} // namespace platform::net
