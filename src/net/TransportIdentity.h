#pragma once

#include <optional>
#include <string>

namespace net {

// The identity every web-service request carries ("app-version", "device-type-id"). The web-service client sets
// it when it starts; any thread reads it.
struct TransportIdentity {
    std::optional<std::string> appVersion;
    int deviceTypeId = 2;

    static TransportIdentity get();
    static void set(TransportIdentity identity);
};

} // namespace net
