/*
 * Installs a transport configuration with the fake's CA file, 5 s timeouts and a 10 ms retry pause
 * before each test.
 */
#include "support/TransportFixture.h"

#include "platform/net/TransportConfig.h"

namespace testsupport {

void TransportFixture::SetUp() {
    platform::net::TransportConfig config;
    config.caBundlePath = fake().caFile();
    config.timings.ioTimeoutMs = 5000;
    config.timings.replyTimeoutMs = 5000;
    config.timings.retryPauseMs = 10;
    platform::net::setTransportConfig(config);
    fake().reset();
}

} // namespace testsupport
