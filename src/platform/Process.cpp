/*
 * Spawns a child process with the caller's environment, then leaves its pid to a detached thread
 * whose waitpid keeps it from lingering as a zombie.
 */
#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {

bool startProcess(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> owned;
    owned.reserve(arguments.size() + 1);
    owned.push_back(program);
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of owned, which must stay unchanged until posix_spawnp
    // returns.
    for (auto& argument : owned) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Nobody waits for the result: a small thread only collects the child's exit.
    std::thread([pid] {
        int status = 0;
        // A signal may interrupt the wait, so only EINTR retries.
        while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace platform
