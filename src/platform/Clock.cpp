/*
 * Serves elapsed and wall time from the system clocks or, once the fake is on, from one shared
 * counter, so that both readings then step together.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>

namespace platform {

namespace {
const auto g_start = std::chrono::steady_clock::now();
std::atomic<bool> g_fake{false};
std::atomic<int64_t> g_fakeMs{0};
constexpr double kFakeEpochMs = 1767225600000.0; // 2026-01-01T00:00:00Z
} // namespace

int64_t Clock::msSinceStart() {
    if (g_fake) return g_fakeMs;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_start).count();
}

double Clock::nowMs() {
    // After advanceFake(1500) this gives 1767225601500 while msSinceStart gives 1500.
    if (g_fake) return kFakeEpochMs + double(g_fakeMs);
    return double(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count()) /
           1000.0;
}

void Clock::useFake(bool on) {
    // Cleared before the flag changes, so a thread that sees the fake clock come on does not read
    // an old count.
    g_fakeMs = 0;
    g_fake = on;
}

bool Clock::isFake() { return g_fake; }

void Clock::advanceFake(int64_t ms) {
    // Zero and negative steps are ignored: fake time does not run backwards.
    if (ms > 0) g_fakeMs += ms;
}

} // namespace platform
