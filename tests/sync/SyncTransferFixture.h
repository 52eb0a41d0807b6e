#pragma once

#include "SyncFixture.h"

#include "journal/CloudDatabaseEvent.h"

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sync_test {

// A signed-in drills engine whose transfer steps a test runs one by one, with the journal's UPLOAD and DOWNLOAD
// events, the fake's writes and the fssp.log lines read back as short texts.
class SyncTransfer : public SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        login();
        engine = makeEngine("Drills");
        for (const char* type : kEventTypes) {
            listeners_.push_back(journal().addEventListener(type, [this](utils::CloudDatabaseEvent& e) {
                events_.push_back(e.type() + " " + e.filePath + " " + std::to_string(e.cloudId));
            }));
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < listeners_.size(); ++i) journal().removeEventListener(kEventTypes[i], listeners_[i]);
        SyncFixture::TearDown();
    }

    utils::StandardFileSystem& store() { return storeOf(engine); }
    utils::CloudDatabase& journal() { return *engine->database(); }
    std::int64_t rootId() { return store().get_cloudParentFolderId(); }

    static utils::FileSystem::Entry entry(const std::string& path, bool folder = false, std::int64_t cloudId = -1) {
        return utils::transfer::makeEntry(-1, -1, folder, path, cloudId);
    }
    std::optional<utils::FileSystemCloudAction> action(const std::string& path) {
        return journal().getLastCloudActionAction2(path);
    }
    std::int64_t cloudId(const std::string& path, bool folder = false) {
        const auto rows = journal().getCloudActions2(path);
        return rows.empty() || rows.back().folder != folder ? -1 : rows.back().cloudId;
    }
    // The second device's new drill; its cloud id.
    std::int64_t createDocument(std::int64_t folderId, const std::string& name, const std::string& xml) {
        return deviceB({{"op", "createDocument"}, {"folderId", folderId}, {"name", name}, {"xml", xml}})
            .get<std::int64_t>();
    }

    // "METHOD target" of every request but the reads since the last call; the recorder starts afresh.
    std::vector<std::string> writes() {
        std::vector<std::string> out;
        for (const auto& r : fake().requests()) {
            if (r["method"] != "GET") out.push_back(r["method"].get<std::string>() + " " + r["target"].get<std::string>());
        }
        fake().control("DELETE", "/requests");
        return out;
    }
    // Runs `step` off the main thread while the fake holds the reply to the request whose target matches `target`
    // (the service has handled it); returns once that request has reached the fake. release() lets the reply go.
    std::future<void> whileHeld(const std::string& target, std::function<void()> step) {
        fake().addFault({{"action", "hold"}, {"path", target}, {"name", "transfer"}, {"after", true}});
        auto running = std::async(std::launch::async, std::move(step));
        EXPECT_TRUE(waitUntil([&] { return sent(target); }));
        return running;
    }
    void release() { fake().control("POST", "/faults/release", {{"name", "transfer"}}); }
    bool sent(const std::string& targetPart) {
        for (const auto& r : fake().requests()) {
            if (r["target"].get<std::string>().find(targetPart) != std::string::npos) return true;
        }
        return false;
    }

    // Ends the session the steps ran in as the transfer phase's plan does (endSession(true)); whether it ended well:
    // an upload or a download that failed makes it a failure, which the worker retries after its back-off.
    bool sessionEndsWell() {
        onWorker([&] { engine->endSession(true); });
        return engine->failedSessionsInARow() == 0;
    }

    // The events raised so far, "TYPE path cloudId"; the list starts afresh.
    std::vector<std::string> events() {
        journal().enterFrameHandler();
        return std::exchange(events_, {});
    }
    static std::string up(const std::string& path, std::int64_t id) {
        return "UPLOAD " + path + " " + std::to_string(id);
    }
    static std::string down(const std::string& path) { return "DOWNLOAD " + path + " -1"; }

    // fssp.log lines of one label without their time and detail text: "UPLOAD A/x.drl: SUCCESS".
    std::vector<std::string> logged(const std::string& label) {
        std::vector<std::string> out;
        const std::string text = fssp(), marker = " [FSSP] " + label + " ";
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
            const auto start = at + 8;
            const auto end = std::min(text.find(", cloud timestamp", start), text.find('\n', start));
            out.push_back(text.substr(start, end - start));
        }
        return out;
    }

    std::shared_ptr<utils::FileSystem> engine;

private:
    // The transfer steps raise these two; removals come from the journal itself.
    static constexpr const char* kEventTypes[] = {utils::CloudDatabaseEvent::UPLOAD,
                                                  utils::CloudDatabaseEvent::DOWNLOAD};
    std::vector<platform::ListenerId> listeners_;
    std::vector<std::string> events_;
};

} // namespace sync_test
