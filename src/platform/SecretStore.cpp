/*
 * Keeps values in a mutex-guarded map for the in-memory store, and picks the store the program
 * uses from two environment variables.
 */
#include "platform/SecretStore.h"

#include "platform/SecretServiceStore.h"

#include <cstdlib>
#include <string_view>

namespace platform {

bool MemorySecretStore::put(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    // An existing value for the key is replaced.
    values_[key] = value;
    return true;
}

std::optional<std::string> MemorySecretStore::get(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Returned as a copy, so the caller holds nothing inside the map once the lock is released.
    return it->second;
}

bool MemorySecretStore::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
    return true;
}

std::unique_ptr<SecretStore> SecretStore::create(const std::string& applicationId,
                                                 const std::string& applicationName) {
    const char* forced = std::getenv("VELLORA_SECRET_STORE");
    const char* backend = std::getenv("VELLORA_BACKEND");
    // Both comparisons are exact, so "Memory" does not match. The service is not contacted here;
    // an unreachable one shows only at the first call.
    if ((forced && std::string_view(forced) == "memory") || (backend && std::string_view(backend) == "headless"))
        return std::make_unique<MemorySecretStore>();
    return std::make_unique<SecretServiceStore>(applicationId, applicationName);
}

} // namespace platform
