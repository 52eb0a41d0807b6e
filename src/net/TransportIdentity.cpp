/*
 * Keeps one process-wide identity behind a mutex, so readers get a whole copy, never a
 * half-written one.
 */
#include "net/TransportIdentity.h"

#include <mutex>

namespace net {
namespace {
std::mutex g_mutex;
TransportIdentity g_identity;
} // namespace

TransportIdentity TransportIdentity::get() {
    std::lock_guard lock(g_mutex);
    return g_identity;
}

void TransportIdentity::set(TransportIdentity identity) {
    std::lock_guard lock(g_mutex);
    g_identity = std::move(identity);
}

} // namespace net
