#pragma once

#include <cstdint>

namespace platform {

// The program clock. Tests switch to a fake clock that moves only when told (the headless application does).
class Clock {
public:
    // Monotonic whole milliseconds since the program (or the fake clock) started.
    static int64_t msSinceStart();
    // Wall-clock milliseconds since 1970.
    static double nowMs();

    // Fake clock control: on = start at 0 ms (wall time 2026-01-01 00:00 UTC); off = real time again.
    static void useFake(bool on);
    static bool isFake();
    static void advanceFake(int64_t ms);
};

} // namespace platform
