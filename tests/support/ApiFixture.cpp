/*
 * Runs the API client against the fake service, with its settings, log and trace lines captured
 * for the tests. SetUp fills the services and the service addresses before it installs them in the
 * client. The tests then drive the main thread by hand through pump and pumpUntil, which repeat
 * runPass. TearDown drains pending work, searches the captured text for secrets, and only then
 * removes the client's services and the folder.
 */
#include "support/ApiFixture.h"

#include "api/API.h"
#include "platform/Clock.h"
#include "platform/FrameBroadcast.h"
#include "platform/Scheduler.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {

platform::Json FileSettings::get(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Checking first keeps a read from adding an entry: an absent key gives a default Json and
    // values_ stays as it was.
    return values_.contains(key) ? values_[key] : platform::Json();
}

void FileSettings::put(const std::string& key, const platform::Json& value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
    calls_.push_back("put " + key);
    write();
}

void FileSettings::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
    calls_.push_back("remove " + key);
    write();
}

std::vector<std::string> FileSettings::calls() {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Takes no lock itself: put and remove call it while holding mutex_, which is not recursive. The
// temporary stream closes at the end of the statement, so the file is complete before the caller
// returns.
void FileSettings::write() { std::ofstream(file_, std::ios::trunc) << platform::writeJson(values_); }

void ApiFixture::SetUp() {
    TransportFixture::SetUp();
    char pattern[] = "/tmp/vellora-api-XXXXXX";
    folder = ::mkdtemp(pattern);
    settings = std::make_shared<FileSettings>(folder / "store.json");
    secrets = std::make_shared<platform::MemorySecretStore>();
    stage = platform::Stage::create(100, 100);
    services.settings = settings;
    services.secrets = secrets;
    services.appVersion = "4.4.1";
    // Holds its own copy of the path and opens the file in append mode for each call; the line is
    // written as given, with no newline added.
    services.appendApiLog = [file = folder / "api.log"](const std::string& line) {
        std::ofstream(file, std::ios::app) << line;
    };
    auto step = [this](const char* name) {
        // The name is kept as a bare pointer, so step must be given string literals or other text
        // that outlives the closure.
        return [this, name] {
            std::lock_guard lock(stepsMutex_);
            steps_.push_back(name);
        };
    };
    services.cancelPreload = step("cancelPreload");
    services.closeFileSystems = step("closeFileSystems");
    services.closeTopPopup = step("closeTopPopup");
    services.showLoginPopup = step("showLoginPopup");
    traceSink_.emplace(scopedTraceSink([this](const std::string& line) {
        std::lock_guard lock(stepsMutex_);
        traces_.push_back(line);
    }));
    // These go through put, so they also appear in store.json and at the head of the settings'
    // calls().
    settings->put(api::API::API_URL_KEY, fake().apiUrl());
    settings->put(api::API::CA_BUNDLE_KEY, fake().caFile());
    settings->put(api::API::PDF_HOST_KEY, fake().baseUrl("pdf"));
    api::API::resetForTests();
    services_.emplace(ScopedHook::viaSetter(&api::API::setServices, services));
}

void ApiFixture::TearDown() {
    // Lets work still queued run while the services and the trace sink are in place, so its output
    // is searched too.
    pump();
    traceSink_.reset();
    // No token or password the service saw may have reached a log, the settings file or the diagnostic output.
    std::string output = apiLog() + storeJson();
    for (const auto& line : traces()) output += line + "\n";
    for (const auto& secret : fake().control("GET", "/secrets")) {
        EXPECT_EQ(output.find(secret.get<std::string>()), std::string::npos) << "a secret leaked";
    }
    api::API::resetForTests();
    services_.reset();
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void ApiFixture::pump(int passes) {
    for (int i = 0; i < passes; ++i) runPass();
}

bool ApiFixture::pumpUntil(const std::function<bool()>& done) {
    // The condition is tested before each pass, so one that already holds runs none. With the 2 ms
    // sleep in a pass, 3000 passes wait at least 6 seconds.
    for (int pass = 0; pass < 3000 && !done(); ++pass) runPass();
    // Asked once more so that a condition met by the last pass counts; done must therefore bear
    // repeated calls.
    return done();
}

void ApiFixture::runPass() {
    const auto run = [](const std::function<void()>& fn) { fn(); };
    platform::Scheduler::instance().runPosted(run);
    platform::Scheduler::instance().fireDue(platform::Clock::msSinceStart(), run);
    platform::FrameBroadcast::instance().broadcast([](const std::function<void()>& fn) { fn(); });
    // Gives other threads time to work between passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

std::string ApiFixture::apiLog() const {
    std::ifstream in(folder / "api.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ApiFixture::storeJson() const {
    std::ifstream in(folder / "store.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ApiFixture::traces() {
    std::lock_guard lock(stepsMutex_);
    return traces_;
}

std::vector<std::string> ApiFixture::recordedSteps() {
    std::lock_guard lock(stepsMutex_);
    return steps_;
}

} // namespace testsupport
