#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench_support {

// One engine run in a process of its own (the engine's state is per process): a signed-in drills engine over the
// library in `home` runs until it is idle with the work done. Upload: every item of the library is journalled with
// a cloud id (the parent counts the drills in the cloud); download: the library holds `drills` drills; reset (a
// library whose journal and settings went, its drills kept): both. A rename ("renamed there", "renamed here"): in
// a library in step with the cloud, the engine settles first; then the fake's request log is emptied, the folder
// `folder` is renamed to `folder` + " renamed" (by the other device through the fake, or here through the store),
// and the run ends once that folder stands here with every drill in it journalled and the engine has run one more
// session after it (the other device's move listed again). The time is that of the rename's part.
struct EngineRun {
    std::string phase;  // "upload", "download", "reset", "renamed there" or "renamed here"
    std::string home;
    std::string apiUrl;
    std::string caFile;
    std::string userName;
    std::string password;
    double pause = 0;
    int drills = 0;
    double timeoutSeconds = 600;
    std::string folder;   // a rename's folder

    // The first argument that makes this program an engine run, and the run from the arguments after it.
    static constexpr const char* kFlag = "--engine-run";
    static EngineRun fromArguments(const std::vector<std::string>& args);
    // In the parent: runs this program again as the engine run; its time in seconds, none when it did not settle.
    std::optional<double> measure() const;
    // In the child: runs, prints "seconds <s>" on success, returns the process's exit code.
    int runHere() const;
};

} // namespace bench_support
