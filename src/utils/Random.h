#pragma once

namespace utils {

// A uniform number in [0, 1) from a per-thread generator (not for secrets).
double randomUnit();

} // namespace utils
