/*
 * Keeps one process-wide configuration behind a mutex and hands out copies, so a later change
 * leaves a caller's copy alone.
 */
#include "platform/net/TransportConfig.h"

#include <mutex>

namespace platform::net {
namespace {
std::mutex g_mutex;
TransportConfig g_config;
} // namespace

TransportConfig transportConfig() {
    std::lock_guard lock(g_mutex);
    return g_config;
}

void setTransportConfig(TransportConfig config) {
    std::lock_guard lock(g_mutex);
    g_config = std::move(config);
}

} // namespace platform::net
