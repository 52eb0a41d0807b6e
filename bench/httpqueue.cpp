// Small GETs over TLS on loopback against the fake web service: the web-service client's queue sending
// asynchronously (frames pumped without the frame-rate cap) and blocking from two threads, against a plain client
// (two threads, one TLS connection per request, no queue). The "req/s" counters and the printed ratios are the
// figures; the queue should reach at least 0.8 of the plain client's rate. A request that fails is counted and
// printed: a rate made of failures means nothing.
#include "api/API.h"
#include "platform/FrameBroadcast.h"
#include "platform/Stage.h"
#include "platform/net/HttpClient.h"
#include "support/FakeService.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Each benchmark sends kRequests GETs per pass to the address from url(), then hands the elapsed
// seconds and failures to report(), which files them by name in g_rates and g_failures. The first
// url() call also sets up the fake service and the client's settings, so it comes before any
// request. main() reads both maps afterwards; the names it looks up must match those given to
// report(), or a rate reads as 0.
constexpr int kRequests = 200;
constexpr int kInFlight = 8;
std::map<std::string, double> g_rates;
std::map<std::string, int> g_failures;

// The client's settings, in memory.
class MemorySettings : public api::SettingsAccess {
public:
    // Asking contains() first keeps a read of an absent key from inserting it; such a key gives a
    // default Json. The result is returned by value, so it outlives the lock.
    platform::Json get(const std::string& key) override {
        std::lock_guard lock(mutex_);
        return values_.contains(key) ? values_[key] : platform::Json();
    }
    void put(const std::string& key, const platform::Json& value) override {
        std::lock_guard lock(mutex_);
        values_[key] = value;
    }
    void remove(const std::string& key) override {
        std::lock_guard lock(mutex_);
        values_.erase(key);
    }

private:
    std::mutex mutex_;
    platform::Json values_ = platform::Json::object();
};

// The lambda runs once, on the first call, so the reply rule and the client's services are
// installed a single time.
testsupport::FakeService& fake() {
    static testsupport::FakeService& service = [] () -> testsupport::FakeService& {
        auto& f = testsupport::FakeService::get();
        f.addFault({{"action", "reply"}, {"status", 200}, {"body", R"({"ok":true})"}, {"times", -1}});
        // The client takes its trust anchors from its settings, as the application's do, and sets the transport's.
        auto settings = std::make_shared<MemorySettings>();
        settings->put(api::API::CA_BUNDLE_KEY, f.caFile());
        api::ClientServices services;
        services.settings = settings;
        api::API::setServices(services);
        return f;
    }();
    return service;
}

std::string url() { return fake().apiUrl() + "ping"; }

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 200 requests in 0.5 s give a rate of 400. Each pass overwrites the rate, so main() prints the
// last one, while failures add up over the passes.
void report(benchmark::State& state, const char* name, double seconds, int failures) {
    const double rate = kRequests / seconds;
    state.counters["req/s"] = rate;
    state.counters["failed"] = failures;
    g_rates[name] = rate;
    g_failures[name] += failures;
}

void queueAsynchronous(benchmark::State& state) {
    const auto target = url();
    auto stage = platform::Stage::create(10, 10);
    for (auto _ : state) {
        int sent = 0;
        int done = 0;
        int failed = 0;
        const auto start = std::chrono::steady_clock::now();
        while (done < kRequests) {
            // Refills the window: the first round sends 8, and if 3 have finished by the next
            // round, 3 more go out.
            while (sent < kRequests && sent - done < kInFlight) {
                // The callbacks refer to this pass's locals. A failure must raise done too, or the
                // outer loop would not end.
                api::APIRequest2::create(target, "GET", nullptr, std::nullopt, std::nullopt, false)
                    ->success([&](const platform::Json&) { ++done; })
                    ->error([&](const platform::Json&) {
                        ++done;
                        ++failed;
                    })
                    ->go();
                ++sent;
            }
            platform::FrameBroadcast::instance().broadcast([](const std::function<void()>& fn) { fn(); });
        }
        report(state, "queue, asynchronous", secondsSince(start), failed);
    }
}

// Makes 100 calls on each thread. kRequests has to stay even, because report() divides the full
// number by the time. request runs on both threads at once, so what it changes must be
// thread-safe, like the callers' atomic counters. Joining before the return keeps their captured
// locals alive.
void runOnTwoThreads(const std::function<void()>& request) {
    std::thread a([&] { for (int i = 0; i < kRequests / 2; ++i) request(); });
    std::thread b([&] { for (int i = 0; i < kRequests / 2; ++i) request(); });
    a.join();
    b.join();
}

void queueBlocking(benchmark::State& state) {
    const auto target = url();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::atomic<int> failed = 0;
        runOnTwoThreads([&] {
            failed += api::APIRequest2::create(target, "GET", nullptr, std::nullopt, std::nullopt, false)
                          ->goBlocked()
                          ->hasError();
        });
        report(state, "queue, blocking", secondsSince(start), failed);
    }
}

void plainClient(benchmark::State& state) {
    const auto target = url();
    const auto ca = fake().caFile();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::atomic<int> failed = 0;
        runOnTwoThreads([&] {
            // Built per call, so the threads share no connection and the handshake stays inside
            // the measured time.
            platform::net::HttpClient client(target);
            platform::net::TlsSocket socket(ca, 20000);
            std::string body;
            failed += client.perform(socket, "GET", std::nullopt, body).status != 200;
            socket.close();
        });
        report(state, "plain client", secondsSince(start), failed);
    }
}

} // namespace

// Wall time is used because requests run on other threads, which the benchmark thread's CPU time
// would leave out.
BENCHMARK(plainClient)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(queueAsynchronous)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(queueBlocking)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark left out by a command-line filter reads as 0 here, and the ratio then prints as
    // 0.00 instead of dividing by zero. 450 against 500 req/s prints 0.90.
    const double plain = g_rates["plain client"];
    for (const char* name : {"queue, asynchronous", "queue, blocking"}) {
        std::printf("%s: %.0f req/s, %.2f of the plain client's %.0f req/s\n", name, g_rates[name],
                    plain > 0 ? g_rates[name] / plain : 0.0, plain);
    }
    int failures = 0;
    for (const auto& [name, count] : g_failures) {
        if (count > 0) std::printf("%s: %d failed requests: the figures above are not valid\n", name.c_str(), count);
        failures += count;
    }
    return failures > 0 ? 1 : 0;
}
