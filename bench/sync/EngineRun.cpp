#include "sync/EngineRun.h"

#include "api/API.h"
#include "platform/Clock.h"
#include "platform/FrameBroadcast.h"
#include "platform/Scheduler.h"
#include "platform/SecretStore.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "platform/net/TransportConfig.h"
#include "store/Store.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudStoreJournal.h"
#include "sync/FileSystem.h"
#include "utils/LogFile.h"
#include "utils/ThreadsUtil.h"

#include "support/FakeService.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

namespace bench_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The settings the application gives the web client: the settings store of the library.
class StoreSettings : public api::SettingsAccess {
public:
    platform::Json get(const std::string& key) override { return store::Store::get_instance()->get(key); }
    void put(const std::string& key, const platform::Json& value) override { store::Store::get_instance()->put(key, value); }
    void remove(const std::string& key) override { store::Store::get_instance()->remove(key); }
};

// One pass of the main thread's frame work: posted functions, due timers, the frame broadcast, waiting workers.
void pumpOnce() {
    const auto run = [](const std::function<void()>& fn) { fn(); };
    platform::Scheduler::instance().runPosted(run);
    platform::Scheduler::instance().fireDue(platform::Clock::msSinceStart(), run);
    platform::FrameBroadcast::instance().broadcast(run);
    utils::ThreadsUtil::enterFrameHandler();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Asks `done` once per pass and never again after it said yes: a stateful check may say yes only once.
bool pumpUntil(const std::function<bool()>& done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (done()) return true;
        if (Clock::now() >= end) return false;
        pumpOnce();
    }
}

void connectServices(const EngineRun& run) {
    platform::net::TransportConfig config;
    config.caBundlePath = run.caFile;
    platform::net::setTransportConfig(config);
    const auto settings = std::make_shared<StoreSettings>();
    settings->put(api::API::API_URL_KEY, run.apiUrl);
    settings->put(api::API::CA_BUNDLE_KEY, run.caFile);
    api::ClientServices services;
    services.settings = settings;
    services.secrets = std::make_shared<platform::MemorySecretStore>();
    services.appVersion = "4.4.1";
    services.appendApiLog = [](const std::string& entry) {
        utils::LogFile::append("api.log", entry.ends_with('\n') ? entry.substr(0, entry.size() - 1) : entry);
    };
    api::API::setServices(services);
    utils::CloudStoreJournal::install();
}

void signIn(const EngineRun& run) {
    bool done = false, ok = false;
    api::API::login(run.userName, run.password, [&](bool success, const std::optional<std::string>&) {
        ok = success;
        done = true;
    });
    if (!pumpUntil([&] { return done; }, 30) || !ok) throw std::runtime_error("sign-in failed");
    // The account record the application keeps after signing in (the user id owns the stored folder ids).
    auto info = std::async(std::launch::async, [] { return api::API::account.userInfo.getBlocked()->result; });
    pumpUntil([&] { return info.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30);
    store::Store::get_instance()->put("profile.cache.userAccount", info.get());
}

// Relative paths ("Folder 01/Drill 0001.drl") of every item under the drills folder.
std::vector<fs::path> localItems(const std::string& root, bool drillsOnly) {
    std::vector<fs::path> items;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const bool drill = entry.is_regular_file() && entry.path().extension() == ".drl";
        if (drill || (!drillsOnly && entry.is_directory())) items.push_back(fs::relative(entry.path(), root));
    }
    return items;
}

// Every local item journalled with a cloud id (the journal's paths with or without a leading slash).
bool allJournalled(const std::string& root) {
    const auto journal = utils::CloudDatabase::getInstance("Drills");
    for (const auto& item : localItems(root, false)) {
        const std::string path = item.generic_string();
        if (journal->getLastCloudActionCloudId2(path) == -1 && journal->getLastCloudActionCloudId2("/" + path) == -1) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<double> EngineRun::measure() const {
    const std::vector<std::string> args{"/proc/self/exe",       kFlag,         phase,
                                        home,                   apiUrl,        caFile,
                                        userName,               password,      std::to_string(pause),
                                        std::to_string(drills), std::to_string(timeoutSeconds), folder};
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1);
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The child keeps its own time limit; this one only guards against a child that hangs outside its loop.
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds + 60);
    std::string reply;
    for (pollfd ready{out[0], POLLIN, 0};;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        if (::poll(&ready, 1, int(left)) <= 0) continue;
        char buffer[256];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        reply.append(buffer, std::size_t(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    double seconds = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(reply.c_str(), "seconds %lf", &seconds) != 1) {
        return std::nullopt;
    }
    return seconds;
}

EngineRun EngineRun::fromArguments(const std::vector<std::string>& a) {
    if (a.size() != 10) throw std::invalid_argument("an engine run takes 10 arguments");
    return {a[0], a[1], a[2], a[3], a[4], a[5], std::stod(a[6]), std::stoi(a[7]), std::stod(a[8]), a[9]};
}

int EngineRun::runHere() const {
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("USERPROFILE");
    platform::setTraceSink([](const std::string&) {});
    auto stage = platform::Stage::create(100, 100);
    connectServices(*this);
    signIn(*this);
    const std::string root = home + "/Documents/Vellora/Drills";
    const bool upload = phase == "upload";
    // After a reset: every item journalled with a cloud id again, and the drills neither lost nor doubled.
    const bool reset = phase == "reset";
    const auto complete = [&] {
        if (reset) return allJournalled(root) && int(localItems(root, true).size()) == drills;
        return upload ? allJournalled(root) : int(localItems(root, true).size()) == drills;
    };

    utils::FileSystem::timing().pause = pause;
    const bool rename = phase == "renamed there" || phase == "renamed here";
    // A rename's engine fetches in every session it is asked for, as one past the throttle's ten minutes would.
    if (rename) utils::FileSystem::timing().fetchThrottle = 0;
    auto start = Clock::now();
    const auto store = utils::FileSystem::getDrillsFileSystem();
    const auto engine = utils::FileSystem::engineOf("Drills");
    if (!store || !engine) throw std::runtime_error("no drills engine");
    // Idle for a while on end, not just between two sessions.
    const auto idleAWhile = [&] {
        int idle = 0;
        return pumpUntil([&] { return (idle = engine->isIdle() ? idle + 1 : 0) >= 100; }, timeoutSeconds);
    };
    if (rename) {
        const std::string renamed = folder + " renamed";
        if (!pumpUntil([&] { return engine->isIdle() && allJournalled(root); }, timeoutSeconds) || !idleAWhile())
            throw std::runtime_error("the library never settled before the rename");
        auto& fake = testsupport::FakeService::get();
        fake.control("DELETE", "/requests");
        start = Clock::now();
        if (phase == "renamed there") {
            const auto journal = utils::CloudDatabase::getInstance("Drills");
            auto cloudFolder = journal->getLastCloudActionCloudId2(folder);
            if (cloudFolder == -1) cloudFolder = journal->getLastCloudActionCloudId2("/" + folder);
            fake.control("POST", "/cloud",
                         {{"op", "renameFolder"}, {"userName", userName}, {"id", cloudFolder}, {"name", renamed}});
        } else if (!store->renameItem(folder, renamed)) {
            throw std::runtime_error("the rename here failed");
        }
        store->set_needsSync(true);
        const auto moved = [&] {
            return engine->isIdle() && fs::is_directory(root + "/" + renamed) && !fs::exists(root + "/" + folder) &&
                   allJournalled(root);
        };
        if (!pumpUntil(moved, timeoutSeconds)) {
            std::fprintf(stderr, "engine %s: the rename never settled within %.0f s\n", phase.c_str(), timeoutSeconds);
            return 3;
        }
        // The other device's next session, and this one's: the move listed again.
        store->set_needsSync(true);
        if (!idleAWhile()) return 3;
        std::printf("seconds %.6f\n", std::chrono::duration<double>(Clock::now() - start).count());
        std::fflush(stdout);
        std::_Exit(0);
    }
    // The time is read when the engine is seen idle; the completeness check after it runs again only once the
    // engine was busy since, or 20 ms later.
    double seconds = -1;
    bool busySinceCheck = true;
    Clock::time_point lastCheck;
    const auto settled = [&] {
        if (!engine->isIdle()) {
            busySinceCheck = true;
            return false;
        }
        const auto now = Clock::now();
        if (!busySinceCheck && now - lastCheck < std::chrono::milliseconds(20)) return false;
        busySinceCheck = false;
        lastCheck = now;
        if (!complete()) return false;
        seconds = std::chrono::duration<double>(now - start).count();
        return true;
    };
    if (!pumpUntil(settled, timeoutSeconds)) {
        std::fprintf(stderr, "engine %s: not settled within %.0f s (idle: %d)\n", phase.c_str(), timeoutSeconds,
                     int(engine->isIdle()));
        return 3;
    }
    std::printf("seconds %.6f\n", seconds);
    std::fflush(stdout);
    // The measurement is taken; the workers are not waited for.
    std::_Exit(0);
}

} // namespace bench_support
