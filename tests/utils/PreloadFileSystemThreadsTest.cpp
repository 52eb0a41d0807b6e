#include "sync/PreloadFileSystem.h"

#include "platform/Application.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "support/TempHome.h"
#include "documentstore/StandardFileSystem.h"
#include "utils/ThreadsUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using utils::PreloadFileSystem;
using utils::ThreadsUtil;

// A gate that worker threads wait at while it is shut; the main thread never waits.
class Gate {
public:
    void shut() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void pass() {
        if (ThreadsUtil::get_isMainThread()) return;
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        --waiting_;
    }
    bool someoneWaiting() {
        std::lock_guard lock(mutex_);
        return waiting_ > 0;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int waiting_ = 0;
};

// A store whose cloud listings wait at a gate and are counted.
class GatedStore : public utils::StandardFileSystem {
public:
    GatedStore(const std::string& base, Gate& gate) : StandardFileSystem(base, "Drills", ".drl"), gate_(gate) {}
    void preloadListCloudFolderBlocked(const std::optional<std::string>& path) override {
        ++listings;
        gate_.pass();
        StandardFileSystem::preloadListCloudFolderBlocked(path);
    }
    std::atomic<int> listings{0};

private:
    Gate& gate_;
};

class PreloadFileSystemThreads : public ::testing::Test {
protected:
    void SetUp() override {
        app = platform::Application::create({.backend = platform::BackendKind::Headless});
        app->stage().addEventListener(platform::Event::ENTER_FRAME, [] { ThreadsUtil::enterFrameHandler(); });
        library = settings::ApplicationSettings::get_LIBRARY_PATH();
        drills = std::make_shared<GatedStore>(library + "/Drills", listingGate);
        sessions = std::make_shared<GatedStore>(library + "/Sessions", listingGate);
        preloader().setServices({[this](bool check) { return obtain(drills, check); },
                                 [this](bool check) { return obtain(sessions, check); },
                                 [this] { return notice.load(); }});
    }
    void TearDown() override {
        listingGate.open();
        obtainGate.open();
        preloader().cancel();
        framesUntil([] { return !preloader().isPreloading(); });
        preloader().setServices({});
    }
    static PreloadFileSystem& preloader() { return PreloadFileSystem::get_instance(); }
    PreloadFileSystem::Store obtain(const std::shared_ptr<GatedStore>& store, bool check) {
        ++obtained;
        if (check) ++checkedNames;
        obtainGate.pass();
        if (failObtain && !ThreadsUtil::get_isMainThread()) throw std::runtime_error("no store");
        return store;
    }
    void framesUntil(const std::function<bool()>& done) {
        while (!done()) {
            app->runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void preloadAndWait() {
        preloader().startPreloadInternal(true);
        framesUntil([] { return !preloader().isPreloading(); });
    }
    // A wait's callback: counts calls and notes whether each ran on the main thread.
    PreloadFileSystem::StoreCallback counting() {
        return [this](PreloadFileSystem::Store store) {
            ++calls;
            onMain = onMain && ThreadsUtil::get_isMainThread();
            got = store;
        };
    }

    testsupport::TempHome home;
    std::shared_ptr<platform::Application> app;
    std::string library;
    Gate listingGate, obtainGate;
    std::shared_ptr<GatedStore> drills, sessions;
    std::atomic<int> obtained{0}, checkedNames{0}, calls{0};
    std::atomic<bool> onMain{true}, notice{false}, failObtain{false};
    PreloadFileSystem::Store got;
};

TEST_F(PreloadFileSystemThreads, EveryRowOfTheWaitTable) {
    // Nothing preloaded: obtained directly.
    preloader().drillsWait(counting());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, drills);
    EXPECT_TRUE(drills->get_needsSync());

    // Preloaded: handed out once, then obtained directly again.
    preloadAndWait();
    EXPECT_TRUE(preloader().filesystemsFastLoad());
    const int before = obtained;
    preloader().drillsWait(counting());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(obtained, before);
    EXPECT_FALSE(preloader().drillsFastLoad());
    preloader().drillsWait(counting());
    EXPECT_EQ(obtained, before + 1);

    // The store is held but a listing runs: the callback waits for that step, later steps are skipped.
    listingGate.shut();
    drills->listings = 0;
    sessions->listings = 0;
    store::Store::get_instance()->put("last_file_path", "Warm-ups");
    preloader().startPreloadInternal(true);
    framesUntil([&] { return listingGate.someoneWaiting(); });
    preloader().drillsWait(counting());
    EXPECT_EQ(calls, 3);
    listingGate.open();
    framesUntil([&] { return calls == 4 && !preloader().isPreloading(); });
    EXPECT_EQ(drills->listings, 1); // the last folder's listing was skipped
    EXPECT_EQ(sessions->listings, 0);

    // The store is not obtained yet: the wait obtains it itself at once.
    obtainGate.shut();
    preloader().startPreloadInternal(true);
    framesUntil([&] { return obtainGate.someoneWaiting(); });
    preloader().drillsWait(counting());
    EXPECT_EQ(calls, 5);
    obtainGate.open();
    framesUntil([] { return !preloader().isPreloading(); });
    EXPECT_FALSE(preloader().drillsFastLoad()); // a cancelled preload keeps nothing
    app->runFrames(2);
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(onMain);
}

TEST_F(PreloadFileSystemThreads, CancelErrorsAndBothStores) {
    listingGate.shut();
    preloader().startPreloadInternal(true);
    framesUntil([&] { return listingGate.someoneWaiting(); });
    preloader().cancel();
    listingGate.open();
    framesUntil([] { return !preloader().isPreloading(); });
    EXPECT_FALSE(preloader().drillsFastLoad() || preloader().sessionsFastLoad());

    failObtain = true; // an error on the preload thread still ends the preload
    preloader().startPreloadInternal(true);
    framesUntil([] { return !preloader().isPreloading(); });
    EXPECT_FALSE(preloader().drillsFastLoad());
    failObtain = false;

    bool both = false;
    preloader().fileSystemsWait([&](PreloadFileSystem::FileSystems stores) {
        both = stores.drills == drills && stores.sessions == sessions;
        ++calls;
    });
    EXPECT_TRUE(both);
    EXPECT_EQ(calls, 1);

    preloadAndWait();
    const int before = obtained;
    preloader().startPreloadInternal(false); // both held: nothing starts
    EXPECT_FALSE(preloader().isPreloading());
    EXPECT_EQ(obtained, before);
}

TEST_F(PreloadFileSystemThreads, SignInAndActivationStartPreloads) {
    // With the listings held, a preload that starts stays in progress until the gate opens.
    const auto finish = [&] {
        listingGate.open();
        framesUntil([] { return !preloader().isPreloading(); });
        listingGate.shut();
    };
    listingGate.shut();
    preloader().init(app->stage());
    const auto settings = store::Store::get_instance();
    settings->put("isLoggedIn", true); // a change: "mutation"
    EXPECT_TRUE(preloader().isPreloading());
    finish();
    EXPECT_EQ(obtained, 2);

    settings->put("isLoggedIn", true); // unchanged: "refresh", which no longer counts
    EXPECT_FALSE(preloader().isPreloading());

    // Activation marks both roots for name repair; a notice row on top keeps the preload back.
    notice = true;
    app->stage().dispatchEvent(platform::Event(platform::Event::ACTIVATE));
    EXPECT_FALSE(preloader().isPreloading());
    EXPECT_TRUE(preloader().checkDrillsFileNames());
    EXPECT_FALSE(preloader().checkDrillsFileNames());
    notice = false;
    checkedNames = 0;
    app->stage().dispatchEvent(platform::Event(platform::Event::ACTIVATE));
    EXPECT_TRUE(preloader().isPreloading());
    finish();
    EXPECT_EQ(checkedNames, 2);

    settings->put("isLoggedIn", false);
    EXPECT_FALSE(preloader().isPreloading());
}

} // namespace
