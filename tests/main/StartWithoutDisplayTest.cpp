#include "ApplicationMain.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kArgs = "VELLORA_START_ARGS";

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    int code = -1;
    std::string out, err;
};

// Runs the program's entry in a process of this executable with the real window's backend, no display server and
// HOME at `home`; one argument at most (or none).
Outcome startWithoutDisplay(const std::string& home, const std::string& argument) {
    const fs::path logs = fs::path(home).parent_path();
    const std::string outFile = (logs / "out.txt").string(), errFile = (logs / "err.txt").string();
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "VELLORA_BACKEND" && name != "SDL_VIDEODRIVER" &&
            name != "HOME" && name != "USERPROFILE" && name != kArgs)
            entries.push_back(entry);
    }
    entries.push_back("HOME=" + home);
    entries.push_back(std::string(kArgs) + "=" + argument);
    // Made before the fork: between fork and exec only plain system calls run.
    std::vector<char*> environment;
    for (auto& entry : entries) environment.push_back(entry.data());
    environment.push_back(nullptr);
    std::string program = "/proc/self/exe", filter = "--gtest_filter=StartWithoutDisplayChild.Run";
    char* argv[] = {program.data(), filter.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execve(program.c_str(), argv, environment.data());
        ::_exit(127);
    }
    Outcome outcome;
    int status = 0;
    // A start that opened a window nobody sees never ends by itself.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = readAll(outFile);
    outcome.err = readAll(errFile);
    return outcome;
}

class StartWithoutDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vellora-nodisplay-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        home = folder + "/home";
        fs::create_directory(home);
    }
    void TearDown() override { fs::remove_all(folder); }
    bool homeEmpty() const { return fs::is_empty(home); }
    std::string folder, home;
};

} // namespace

// No display server: the start says so, ends with its own code and leaves HOME as it found it; --help and
// --version print and end at once, with or without a display.
TEST_F(StartWithoutDisplay, SaysSoAndWritesNothing) {
    const Outcome plain = startWithoutDisplay(home, "");
    EXPECT_EQ(plain.code, ApplicationMain::EXIT_NO_DISPLAY) << plain.err;
    EXPECT_NE(plain.err.find("vellora: cannot open the window: no display server"), std::string::npos) << plain.err;
    EXPECT_TRUE(homeEmpty()) << "a start without a window wrote into the home folder";
    fs::remove_all(home);
    fs::create_directory(home);

    struct Case {
        std::string argument, printed;
    };
    const std::string version = "Vellora " + platform::Application::meta("version").value_or("?") + "\n";
    for (const Case& c : {Case{"--help", "Usage: vellora [--NAME=VALUE ...]\n"}, Case{"--version", version}}) {
        SCOPED_TRACE(c.argument);
        const Outcome printed = startWithoutDisplay(home, c.argument);
        EXPECT_EQ(printed.code, 0) << printed.err;
        EXPECT_NE(printed.out.find(c.printed), std::string::npos) << printed.out;
        EXPECT_TRUE(homeEmpty());
    }
    EXPECT_NE(ApplicationMain::usage().find("--version"), std::string::npos);
}

// The other process of the test above; skipped when run on its own.
TEST(StartWithoutDisplayChild, Run) {
    const char* argument = std::getenv(kArgs);
    if (!argument) GTEST_SKIP() << "started by StartWithoutDisplay";
    // The test program's own start chose the headless stage: this process is the program started bare.
    ::unsetenv("VELLORA_BACKEND");
    std::string first = "vellora", second = argument;
    char* argv[] = {first.data(), second.data(), nullptr};
    std::fflush(nullptr);
    const int code = ApplicationMain::main(second.empty() ? 1 : 2, argv);
    std::fflush(nullptr);
    ::_exit(code);
}
