/*
 * Gives benchmarks elapsed time, process memory and file contents.
 */
#pragma once

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Resident or peak resident memory in MB ("VmRSS:" / "VmHWM:").
inline double memoryMB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    // std::stod skips the blanks after the field name and stops at the unit, so a rest of "  2048
    // kB" gives 2048 / 1024 = 2 MB.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024.0;
    // Reached when no line starts with the field.
    return 0;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace bench
