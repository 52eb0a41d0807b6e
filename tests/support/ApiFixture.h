#pragma once

#include "api/ClientServices.h"
#include "platform/Stage.h"
#include "support/ScopedHook.h"
#include "support/TransportFixture.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The settings store as a JSON object rewritten whole to store.json after every change, as the real one does.
class FileSettings : public api::SettingsAccess {
public:
    explicit FileSettings(std::filesystem::path file) : file_(std::move(file)) {}
    platform::Json get(const std::string& key) override;
    void put(const std::string& key, const platform::Json& value) override;
    void remove(const std::string& key) override;
    // "put key" and "remove key" in call order.
    std::vector<std::string> calls();

private:
    void write();
    std::mutex mutex_;
    std::filesystem::path file_;
    platform::Json values_ = platform::Json::object();
    std::vector<std::string> calls_;
};

// A secret store that fails every call.
class FailingSecretStore : public platform::SecretStore {
public:
    bool put(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> get(const std::string&) override { return std::nullopt; }
    bool remove(const std::string&) override { return false; }
    bool persistent() const override { return false; }
};

// The web-service client against the fake service: a library folder with store.json and api.log, a stage for the
// per-frame poll, functions posted to the main thread run by pump(), and the sign-out steps of higher layers
// recorded in `steps`.
class ApiFixture : public TransportFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames and posted functions until `done` holds (or a bound passes); returns whether it held.
    bool pumpUntil(const std::function<bool()>& done);
    // Runs frames and posted functions a few times.
    void pump(int passes = 3);
    std::string apiLog() const;
    std::string storeJson() const;
    std::vector<std::string> recordedSteps();
    std::vector<std::string> traces();

    std::filesystem::path folder;
    std::shared_ptr<FileSettings> settings;
    std::shared_ptr<platform::SecretStore> secrets;
    std::shared_ptr<platform::Stage> stage;
    api::ClientServices services;

private:
    // Posted functions, due timers, then one frame.
    void runPass();

    std::mutex stepsMutex_;
    std::vector<std::string> steps_;
    std::vector<std::string> traces_;
    std::optional<ScopedHook> traceSink_;
    std::optional<ScopedHook> services_;
};

} // namespace testsupport
