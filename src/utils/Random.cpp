/*
 * Draws uniform doubles from a generator seeded once per thread, without locking.
 */
#include "utils/Random.h"

#include <random>

namespace utils {

double randomUnit() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

} // namespace utils
