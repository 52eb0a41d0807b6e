#pragma once

#include "platform/SecretStore.h"

#include <atomic>
#include <chrono>
#include <functional>

typedef struct _GCancellable GCancellable;
typedef struct _GError GError;

namespace platform {

// libsecret (Secret Service, default collection). When the service cannot be reached or a call fails, the store
// keeps working from memory for the rest of the run and says so once.
class SecretServiceStore : public SecretStore {
public:
    SecretServiceStore(std::string applicationId, std::string applicationName,
                       std::chrono::milliseconds callLimit = std::chrono::seconds(10));
    bool put(const std::string& key, const std::string& value) override;
    std::optional<std::string> get(const std::string& key) override;
    bool remove(const std::string& key) override;
    bool persistent() const override { return !fallback_; }

private:
    // Runs one libsecret call under the time limit; false (and the switch to memory) when it failed.
    bool call(const std::function<bool(GCancellable*, GError**)>& fn);
    void switchToMemory(const std::string& reason);

    std::string schemaName_;
    std::string applicationName_;
    std::chrono::milliseconds callLimit_;
    std::mutex mutex_;
    std::atomic<bool> fallback_{false};
    MemorySecretStore memory_;
};

} // namespace platform
