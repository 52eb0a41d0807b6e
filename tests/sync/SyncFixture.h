#pragma once

#include "notifications/Notifications.h"
#include "support/ApiFixture.h"
#include "support/ScopedHook.h"
#include "support/TempHome.h"
#include "sync/FileSystem.h"
#include "documentstore/StandardFileSystem.h"

#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sync_test {

// Notices and alerts as they were queued, from any thread.
class NoticeRecorder : public notifications::NotificationSink {
public:
    void show(const std::string& message, double displayTime, double fadeIn, double fadeOut) override;
    void addAlert(const std::string& caption, const std::string& message) override;
    std::vector<std::string> notices();
    // The display times of the notices, in the same order.
    std::vector<double> displayTimes();
    // "caption: message" per alert.
    std::vector<std::string> alerts();

private:
    std::mutex mutex_;
    std::vector<std::string> notices_;
    std::vector<double> times_;
    std::vector<std::string> alerts_;
};

// The engine against the fake web service: a temporary library folder (HOME), the real journals, stores and cloud
// side, the fake with an account (signed in by login()), shortened waits, the real wall clock (file times are real),
// notices recorded. Engines made here, and those handed out by the accessors, are stopped and their journals closed
// at the end of each test.
class SyncFixture : public testsupport::ApiFixture {
protected:
    static constexpr const char* kCoach = "coach@example.com";
    static constexpr const char* kPassword = "Corner-fl4g";

    void SetUp() override;
    void TearDown() override;

    // Signs the user in (the account is made on first use) and clears the fake's recorder.
    void login(const std::string& userName = kCoach);

    // A fresh store over the root's folder ("Drills" or "Sessions") with its engine, not running. When signed in and
    // `startCloud` holds, the store's cloud start is made off the main thread, so the root's cloud folder is known.
    std::shared_ptr<utils::FileSystem> makeEngine(const std::string& root = "Drills", bool startCloud = true);
    // The same over a store the test made (one that acts in the middle of a session, say).
    std::shared_ptr<utils::FileSystem> makeEngine(const std::shared_ptr<utils::StandardFileSystem>& store,
                                                  bool startCloud = true);
    static utils::StandardFileSystem& storeOf(const std::shared_ptr<utils::FileSystem>& engine);

    // Waits, pumping the main thread, until the running engine is idle (no session, nothing asked, no retry armed).
    // A bound (a hang guard, not a time check) fails the test; the result says whether it became idle.
    bool waitIdle(const std::shared_ptr<utils::FileSystem>& engine);
    // The same for any condition.
    bool waitUntil(const std::function<bool()>& condition);
    // Runs fn on another thread and waits for it: the engine's blocking steps must not run on the main thread.
    template <class Fn>
    auto onWorker(Fn fn) {
        return std::async(std::launch::async, std::move(fn)).get();
    }

    // The second device: one operation of the fake's back door (POST /cloud) for the signed-in user; the reply.
    nlohmann::ordered_json deviceB(nlohmann::json operation);

    std::vector<std::string> notices() { return recorder->notices(); }
    std::vector<std::string> alerts() { return recorder->alerts(); }
    // The synchronisation log so far ("" when there is none).
    std::string fssp() const;
    // The settings store's file (store.json in the library folder).
    std::string settingsJson() const;

    // Library files, by path below the library folder ("Drills/Warm-ups/Rondo.drl"), on disk behind the stores.
    std::string library() const { return home.library(); }
    void put(const std::string& path, const std::string& text);
    std::optional<std::string> read(const std::string& path) const;
    bool exists(const std::string& path) const;
    void remove(const std::string& path);
    // A small valid drill document whose title is `title`.
    static std::string drill(const std::string& title);

    testsupport::TempHome home;
    std::shared_ptr<NoticeRecorder> recorder = std::make_shared<NoticeRecorder>();
    std::string userName = kCoach;

private:
    static void resetSharedState();

    std::vector<std::shared_ptr<utils::FileSystem>> engines_;
    utils::FileSystem::Timing savedTiming_;
    // The engine's notices reach the notification queue, as the application connects them.
    std::optional<testsupport::ScopedHook> noticeHandler_;
    std::vector<testsupport::ScopedHook> hooks_;
};

} // namespace sync_test
