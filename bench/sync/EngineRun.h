#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench_support {

// One engine run in a process of its own (the engine's state is per process): a signed-in drills engine over the
// library in `home` runs until it is idle with the work done. Upload: every item of the library is journalled with
// a cloud id (the parent counts the drills in the cloud); download: the library holds `drills` drills; reset (a
// library whose journal and settings went, its drills kept): both.
struct EngineRun {
    std::string phase;  // "upload", "download" or "reset"
    std::string home;
    std::string apiUrl;
    std::string caFile;
    std::string userName;
    std::string password;
    double pause = 0;
    int drills = 0;
    double timeoutSeconds = 600;

    // The first argument that makes this program an engine run, and the run from the arguments after it.
    static constexpr const char* kFlag = "--engine-run";
    static EngineRun fromArguments(const std::vector<std::string>& args);
    // In the parent: runs this program again as the engine run; its time in seconds, none when it did not settle.
    std::optional<double> measure() const;
    // In the child: runs, prints "seconds <s>" on success, returns the process's exit code.
    int runHere() const;
};

} // namespace bench_support
