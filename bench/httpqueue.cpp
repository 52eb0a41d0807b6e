// Small GETs over TLS on loopback against the fake web service: the web-service client's queue sending
// asynchronously (frames pumped without the frame-rate cap) and blocking from two threads, against a plain client
// (two threads, one TLS connection per request, no queue). The "req/s" counters and the printed ratios are the
// figures; the queue should reach at least 0.8 of the plain client's rate.
#include "api/API.h"
#include "platform/FrameBroadcast.h"
#include "platform/Stage.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TransportConfig.h"
#include "support/FakeService.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <thread>

namespace {

constexpr int kRequests = 200;
constexpr int kInFlight = 8;
std::map<std::string, double> g_rates;

testsupport::FakeService& fake() {
    static testsupport::FakeService& service = [] () -> testsupport::FakeService& {
        auto& f = testsupport::FakeService::get();
        f.addFault({{"action", "reply"}, {"status", 200}, {"body", R"({"ok":true})"}, {"times", -1}});
        platform::net::TransportConfig config;
        config.caBundlePath = f.caFile();
        platform::net::setTransportConfig(config);
        api::ClientServices services;
        api::API::setServices(services);
        return f;
    }();
    return service;
}

std::string url() { return fake().apiUrl() + "ping"; }

void report(benchmark::State& state, const char* name, double seconds) {
    const double rate = kRequests / seconds;
    state.counters["req/s"] = rate;
    g_rates[name] = rate;
}

void queueAsynchronous(benchmark::State& state) {
    const auto target = url();
    auto stage = platform::Stage::create(10, 10);
    for (auto _ : state) {
        int sent = 0;
        int done = 0;
        const auto start = std::chrono::steady_clock::now();
        while (done < kRequests) {
            while (sent < kRequests && sent - done < kInFlight) {
                api::APIRequest2::create(target, "GET", nullptr, std::nullopt, std::nullopt, false)
                    ->success([&](const platform::Json&) { ++done; })
                    ->error([&](const platform::Json&) { ++done; })
                    ->go();
                ++sent;
            }
            platform::FrameBroadcast::instance().broadcast([](const std::function<void()>& fn) { fn(); });
        }
        report(state, "queue, asynchronous", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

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
        runOnTwoThreads([&] {
            api::APIRequest2::create(target, "GET", nullptr, std::nullopt, std::nullopt, false)->goBlocked();
        });
        report(state, "queue, blocking", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void plainClient(benchmark::State& state) {
    const auto target = url();
    const auto ca = fake().caFile();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runOnTwoThreads([&] {
            platform::net::HttpClient client(target);
            platform::net::TlsSocket socket(ca, 20000);
            std::string body;
            client.perform(socket, "GET", std::nullopt, body);
            socket.close();
        });
        report(state, "plain client", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

BENCHMARK(plainClient)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(queueAsynchronous)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(queueBlocking)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double plain = g_rates["plain client"];
    for (const char* name : {"queue, asynchronous", "queue, blocking"}) {
        std::printf("%s: %.0f req/s, %.2f of the plain client's %.0f req/s\n", name, g_rates[name],
                    plain > 0 ? g_rates[name] / plain : 0.0, plain);
    }
    return 0;
}
