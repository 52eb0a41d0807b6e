#pragma once

// VELLORA_CRASH_POINT("name"): in builds with tests, the process ends at once (_exit, nothing flushed, no
// destructor run) when the environment variable VELLORA_CRASH_POINT names this point. It lets a test kill a
// child process between two steps that must survive an interruption, such as a cloud reply and the journal row
// that follows it. With VELLORA_CRASH_KILL set the process kills itself with SIGKILL there instead, as a power
// cut or the system would end it. Everywhere else it compiles to nothing.
#ifdef VELLORA_CRASH_POINTS

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace utils {

// The exit status of a process ended at a crash point.
inline constexpr int CRASH_POINT_EXIT_STATUS = 86;

inline void crashPoint(const char* name) {
    static const char* const armed = std::getenv("VELLORA_CRASH_POINT");
    if (!armed || std::strcmp(armed, name) != 0) return;
    if (std::getenv("VELLORA_CRASH_KILL")) ::kill(::getpid(), SIGKILL);
    ::_exit(CRASH_POINT_EXIT_STATUS);
}

} // namespace utils

#define VELLORA_CRASH_POINT(name) ::utils::crashPoint(name)
// A crash point for each step of an atomic write (platform::AtomicWriteOptions::onStep): "<prefix>-<step>".
#define VELLORA_CRASH_STEPS(prefix) [](const char* step) { ::utils::crashPoint((std::string(prefix "-") + step).c_str()); }

#else

#define VELLORA_CRASH_POINT(name) ((void)0)
#define VELLORA_CRASH_STEPS(prefix) nullptr

#endif
