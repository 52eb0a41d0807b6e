#include "ApplicationMain.h"

#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "support/TempHome.h"
#include "utils/LibraryLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using utils::LibraryLock;

namespace {

constexpr const char* kRole = "VELLORA_LIBRARY_LOCK_ROLE";

// A process of this executable that runs LibraryLockChild.Role in the given role, its output on a pipe.
struct Child {
    pid_t pid = -1;
    int output = -1;

    explicit Child(const std::string& role) {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        std::string program = "/proc/self/exe", filter = "--gtest_filter=LibraryLockChild.Role";
        std::string roleEntry = std::string(kRole) + "=" + role;
        // Made before the fork: between fork and exec only plain system calls run.
        std::vector<char*> environment;
        for (char** e = environ; *e; ++e) environment.push_back(*e);
        environment.push_back(roleEntry.data());
        environment.push_back(nullptr);
        char* argv[] = {program.data(), filter.data(), nullptr};
        pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            ::dup2(pipeEnds[1], STDERR_FILENO);
            ::execve(program.c_str(), argv, environment.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        output = pipeEnds[0];
    }
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (output != -1) ::close(output);
    }

    // Reads the output until it holds `text` or the pipe ends (or a hang bound passes).
    std::string readUntil(const std::string& text) {
        std::string out;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        char buffer[4096];
        while ((text.empty() || out.find(text) == std::string::npos) && std::chrono::steady_clock::now() < until) {
            pollfd p{output, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            const ssize_t n = ::read(output, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, std::size_t(n));
        }
        return out;
    }

    // The exit status (128 + signal for a killed child); a child still running after a hang bound is killed.
    int wait() {
        int status = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

// Every file and folder under a folder with its bytes and modification time.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        std::string state = std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            state += " " + bytes.str();
        }
        files[entry.path().string()] = state;
    }
    return files;
}

class LibraryLockTest : public ::testing::Test {
protected:
    void TearDown() override { LibraryLock::release(); }
    testsupport::TempHome home;
    std::string error;
};

TEST_F(LibraryLockTest, ASecondProcessOnTheLibraryExitsAndWritesNothing) {
    const std::string library = settings::ApplicationSettings::get_LIBRARY_PATH();
    ASSERT_EQ(LibraryLock::acquire(library, error), LibraryLock::Outcome::Held) << error;
    const auto store = store::Store::get_instance();
    store->put("coach.firstWindow", "open");
    const auto before = snapshot(home.path());

    Child second("start");
    const std::string said = second.readUntil("");
    EXPECT_EQ(second.wait(), ApplicationMain::EXIT_LIBRARY_IN_USE) << said;
    EXPECT_NE(said.find("already open with the library\n" + library), std::string::npos) << said;
    EXPECT_EQ(snapshot(home.path()), before) << "the second process changed the library";

    // The first process goes on as before.
    EXPECT_EQ(LibraryLock::acquire(library, error), LibraryLock::Outcome::Held);
    store->put("coach.firstWindow", "still open");
    std::ifstream stored(library + "/store.json");
    std::stringstream text;
    text << stored.rdbuf();
    EXPECT_NE(text.str().find("still open"), std::string::npos);
}

TEST_F(LibraryLockTest, AKilledHolderNeverBlocksTheNextStart) {
    const std::string library = settings::ApplicationSettings::get_LIBRARY_PATH();
    Child holder("hold");
    ASSERT_NE(holder.readUntil("held").find("held"), std::string::npos);
    EXPECT_EQ(LibraryLock::acquire(library, error), LibraryLock::Outcome::HeldElsewhere);
    ::kill(holder.pid, SIGKILL);
    EXPECT_EQ(holder.wait(), 128 + SIGKILL);
    EXPECT_EQ(LibraryLock::acquire(library, error), LibraryLock::Outcome::Held) << error;
}

} // namespace

// The other process of the tests above; skipped when run on its own.
TEST(LibraryLockChild, Role) {
    const char* role = std::getenv(kRole);
    if (!role) GTEST_SKIP() << "started by the library lock tests";
    if (std::string(role) == "start") {
        std::fflush(nullptr);
        ::_exit(ApplicationMain::create());
    }
    std::string error;
    if (LibraryLock::acquire(settings::ApplicationSettings::get_LIBRARY_PATH(), error) != LibraryLock::Outcome::Held) {
        std::printf("not held: %s\n", error.c_str());
        ::_exit(1);
    }
    std::printf("held\n");
    std::fflush(stdout);
    for (;;) ::pause();
}
