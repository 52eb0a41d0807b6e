#pragma once

// VELLORA_CRASH_POINT("name"): in builds with tests, the process ends at once (_exit, nothing flushed, no
// destructor run) when the environment variable VELLORA_CRASH_POINT names this point. It lets a test kill a
// child process between two steps that must survive an interruption, such as a cloud reply and the journal row
// that follows it. Everywhere else it compiles to nothing.
#ifdef VELLORA_CRASH_POINTS

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace utils {

// The exit status of a process ended at a crash point.
inline constexpr int CRASH_POINT_EXIT_STATUS = 86;

inline void crashPoint(const char* name) {
    static const char* const armed = std::getenv("VELLORA_CRASH_POINT");
    if (armed && std::strcmp(armed, name) == 0) ::_exit(CRASH_POINT_EXIT_STATUS);
}

} // namespace utils

#define VELLORA_CRASH_POINT(name) ::utils::crashPoint(name)

#else

#define VELLORA_CRASH_POINT(name) ((void)0)

#endif
