#pragma once

#include "platform/net/Timings.h"

#include <string>

namespace platform::net {

// What every HTTPS exchange of the process uses: the trust anchors' file and the waits. The application sets it
// from its settings at start; tests point it at their own CA and shorten the waits. Any thread.
struct TransportConfig {
    std::string caBundlePath = "/etc/ssl/certs/ca-certificates.crt";
    Timings timings;
};

TransportConfig transportConfig();
void setTransportConfig(TransportConfig config);

} // namespace platform::net
