#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// Where sign-in tokens live. Any thread: calls are serialised. Values never reach a file, log or error text.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual bool put(const std::string& key, const std::string& value) = 0;
    virtual std::optional<std::string> get(const std::string& key) = 0;
    // True unless the store failed; removing an absent key succeeds.
    virtual bool remove(const std::string& key) = 0;
    // False when values last only for this run.
    virtual bool persistent() const = 0;

    // The desktop's Secret Service; memory only with VELLORA_SECRET_STORE=memory or on the headless backend.
    static std::unique_ptr<SecretStore> create(const std::string& applicationId, const std::string& applicationName);
};

// Values for this run only: the stand-in for tests and for desktops without a Secret Service.
class MemorySecretStore : public SecretStore {
public:
    bool put(const std::string& key, const std::string& value) override;
    std::optional<std::string> get(const std::string& key) override;
    bool remove(const std::string& key) override;
    bool persistent() const override { return false; }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> values_;
};

} // namespace platform
