/*
 * Builds and takes down the surroundings in which real engines sync a temporary library with the
 * fake service. SetUp swaps process-wide hooks and timings for the test's own, and TearDown puts
 * them back once the engines have stopped. login records the user name that deviceB later adds to
 * its operations, and it has to come before makeEngine if the store is to make its cloud start.
 * makeEngine keeps each engine in engines_, the list TearDown stops. The waits pump the main
 * thread while an engine works on others, and the file helpers go straight to the disk.
 */
#include "SyncFixture.h"
#include "support/FileSystemProbe.h"

#include "api/API.h"
#include "platform/Clock.h"
#include "store/Store.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudStoreJournal.h"
#include "utils/Error.h"
#include "cloudclient/ReadyMadeFileSystem.h"
#include "cloudclient/RemoteFileSystem.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace sync_test {
namespace {

// TearDown closes the journals of these roots and resetSharedState clears their stored ids and
// timestamps; a root missing here would carry both into the next test.
constexpr const char* kRoots[] = {"Drills", "Sessions"};

// Nothing comes back only when the file cannot be opened; an empty file gives an empty string.
// Binary mode keeps the bytes as they are, so texts can be compared exactly.
std::optional<std::string> fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Both lists grow under one lock, so the display time at an index belongs to the notice at that
// index. The fade times are not kept.
void NoticeRecorder::show(const std::string& message, double displayTime, double, double) {
    std::lock_guard lock(mutex_);
    notices_.push_back(message);
    times_.push_back(displayTime);
}

void NoticeRecorder::addAlert(const std::string& caption, const std::string& message) {
    std::lock_guard lock(mutex_);
    alerts_.push_back(caption + ": " + message);
}

// Hands out a copy made under the lock, so a test can walk through it while engine threads go on
// adding.
std::vector<std::string> NoticeRecorder::notices() {
    std::lock_guard lock(mutex_);
    return notices_;
}

std::vector<double> NoticeRecorder::displayTimes() {
    std::lock_guard lock(mutex_);
    return times_;
}

std::vector<std::string> NoticeRecorder::alerts() {
    std::lock_guard lock(mutex_);
    return alerts_;
}

void SyncFixture::SetUp() {
    ApiFixture::SetUp();
    platform::Clock::useFake(false);
    utils::CloudStoreJournal::install();
    hooks_.push_back(testsupport::ScopedHook::restoring([] { utils::StoreJournal::setProvider({}); }));
    // Also done before the test, since state left by a test outside this fixture would otherwise
    // reach the first engine.
    resetSharedState();
    hooks_.push_back(testsupport::ScopedHook::viaSetter(&notifications::Notifications::setSink, recorder));
    hooks_.push_back(
        testsupport::ScopedHook::viaSetter(&utils::Error::setToasts, notifications::Notifications::errorToasts()));
    // The capture is evaluated as the lambda is made: the new handler is set right here and the
    // one before it is kept in `earlier`. Only the body, which sets that one again, waits for the
    // hook's end.
    noticeHandler_.emplace(testsupport::ScopedHook::restoring(
        [earlier = utils::FileSystem::setNoticeHandler([](const std::string& english, double displayTime) {
             notifications::Notifications::show(english, displayTime);
         })] { utils::FileSystem::setNoticeHandler(earlier); }));
    // Copied before the reference below changes the shared timing in place; TearDown writes the
    // copy back.
    savedTiming_ = utils::FileSystem::timing();
    auto& timing = utils::FileSystem::timing();
    timing.poll = 0.005;
    timing.pause = 0;
    timing.closePoll = 0.005;
    timing.retryFirst = 0.05;
    timing.retryMax = 0.2;
    timing.offlineRetry = 0.05;
    timing.localRetry = 0.05;
}

void SyncFixture::TearDown() {
    // Every engine is asked to stop before the first is waited for, so they wind down side by
    // side.
    for (const auto& engine : engines_) engine->set_stopRequested(true);
    // Waiting by pumping keeps the main thread's work going while the loops end.
    for (const auto& engine : engines_) waitUntil([&] { return probe(engine).loop.stopped(); });
    engines_.clear();
    utils::FileSystem::closeFileSystems();
    // The journals are process-wide: the next test must open its own library's.
    for (const char* root : kRoots) utils::CloudDatabase::getInstance(root)->close();
    // The normal waits return only now, so stopping the engines above still ran with the short
    // ones.
    utils::FileSystem::timing() = savedTiming_;
    noticeHandler_.reset();
    hooks_.clear();
    resetSharedState();
    ApiFixture::TearDown();
}

// Runs at both ends of a test, each time while ApiFixture is set up, because it needs the settings
// store. For "Drills" the timestamp key removed is "cloud.Drills.timestamp".
void SyncFixture::resetSharedState() {
    using utils::FileSystem;
    utils::FileSystemProbe::syncing = false;
    utils::fetch::Bookkeeping::clearShared();
    const auto settings = store::Store::get_instance();
    for (const char* root : kRoots) {
        utils::RemoteFileSystem::removeIdsCacheFromStore(root);
        settings->remove(std::string("cloud.") + root + ".timestamp");
    }
    utils::ReadyMadeFileSystem::resetRegistries();
}

void SyncFixture::login(const std::string& name) {
    userName = name;
    try {
        // Throws when the test signs in the same name again. An account that could not be made for
        // another reason shows up as a failed sign-in below.
        fake().addAccount(name, kPassword);
    } catch (const std::exception&) {
        // Already made in this test.
    }
    bool done = false;
    api::API::login(name, kPassword, [&](bool ok, const auto&) {
        EXPECT_TRUE(ok) << "sign-in of " << name;
        done = true;
    });
    // The callback sets `done` while the main thread is pumped, so a plain blocking wait here
    // could keep it from ever arriving.
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    settings->put("profile.cache.userAccount",
                  onWorker([] { return api::API::account.userInfo.getBlocked(); })->result);
    // Sign-in made requests of its own; without this they would be among those a test looks
    // through.
    fake().control("DELETE", "/requests");
}

// Any root other than "Drills" gets the sessions extension.
std::shared_ptr<utils::FileSystem> SyncFixture::makeEngine(const std::string& root, bool startCloud) {
    const std::string extension = root == "Drills" ? ".drl" : ".ses";
    return makeEngine(std::make_shared<utils::StandardFileSystem>(library() + "/" + root, root, extension), startCloud);
}

std::shared_ptr<utils::FileSystem> SyncFixture::makeEngine(const std::shared_ptr<utils::StandardFileSystem>& store,
                                                           bool startCloud) {
    // An engine made before login skips this step, and a later login does not make up for it.
    if (startCloud && api::API::get_loggedIn()) onWorker([&] { return store->startCloud(); });
    auto engine = std::make_shared<utils::FileSystem>(store);
    engines_.push_back(engine);
    return engine;
}

// A store of another type throws std::bad_cast here instead of giving a null pointer.
utils::StandardFileSystem& SyncFixture::storeOf(const std::shared_ptr<utils::FileSystem>& engine) {
    return dynamic_cast<utils::StandardFileSystem&>(*engine->store());
}

bool SyncFixture::waitUntil(const std::function<bool()>& condition) {
    // A hang guard only: generous, so a slow sanitizer build never trips it.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The condition is tried before the first pump, so one that already holds returns at once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > bound) {
            // Marks the test as failed but does not end it; the caller decides by the result
            // whether to go on.
            ADD_FAILURE() << "the awaited condition never held";
            return false;
        }
        pump(1);
    }
    return true;
}

bool SyncFixture::waitIdle(const std::shared_ptr<utils::FileSystem>& engine) {
    return waitUntil([&] { return engine->isIdle(); });
}

nlohmann::ordered_json SyncFixture::deviceB(nlohmann::json operation) {
    // Set on this function's own copy, replacing any user name the caller gave, so the operation
    // acts for the last login.
    operation["userName"] = userName;
    return fake().control("POST", "/cloud", operation);
}

std::string SyncFixture::fssp() const {
    return fileText(std::filesystem::path(library()) / utils::FileSystem::LOG_NAME).value_or("");
}

std::string SyncFixture::settingsJson() const {
    return fileText(std::filesystem::path(library()) / "store.json").value_or("");
}

void SyncFixture::put(const std::string& path, const std::string& text) {
    const auto full = std::filesystem::path(library()) / path;
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // when put returns.
    std::ofstream(full, std::ios::binary | std::ios::trunc) << text;
}

std::optional<std::string> SyncFixture::read(const std::string& path) const {
    return fileText(std::filesystem::path(library()) / path);
}

bool SyncFixture::exists(const std::string& path) const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(library()) / path, ec);
}

// Takes a folder with all it holds; a missing path is no error, and other failures are ignored
// too.
void SyncFixture::remove(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(library()) / path, ec);
}

// The title goes in unescaped, so it must not hold characters such as < or &.
std::string SyncFixture::drill(const std::string& title) {
    return "<dril field=\"0\" gender=\"0\"><thumbnail/><notes><training date=\"5/Jan/2025\"><title>" + title +
           "</title></training></notes></dril>";
}

} // namespace sync_test
