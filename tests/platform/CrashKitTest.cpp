/*
 * Drives CrashKit through direct calls, a real fatal signal and an error thrown in a click
 * handler, then reads the report files it leaves. The tests cover the order of the callbacks, the
 * removal of secrets, the cap on files per run and errors raised inside the handler itself. The
 * fixture gives each test its own folder, which the kit has to create. Reports are named after the
 * run id plus a running number, or end in "-fatal.txt" after a signal.
 */
#include "platform/Application.h"
#include "platform/CrashKit.h"
#include "platform/Error.h"
#include "support/Box.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CrashKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side out of each other's folders. The
        // path is only cleared here, not created, so files() has to accept a missing folder.
        dir_ = fs::temp_directory_path() / ("crashes-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        if (fs::exists(dir_))
            for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        // Directory order is unspecified, so names are sorted before tests compare them. The sort
        // is by text, which would put "-10" before "-2".
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

} // namespace

TEST_F(CrashKitTest, RunIdAndDefaultFolder) {
    platform::CrashKit kit("Vellora 4.0");
    // The time follows the given name without a separator, and apostrophes stand between hours,
    // minutes and seconds.
    EXPECT_TRUE(std::regex_match(kit.runId(), std::regex(R"(Vellora 4\.0\d{4}-\d\d-\d\d_\d\d'\d\d'\d\d)")))
        << kit.runId();
    const auto folder = testsupport::ScopedHook::viaSetter(&platform::CrashKit::setDataFolder, dir_.string());
    EXPECT_EQ(kit.crashFolder(), (dir_ / "Crashes").string());
}

TEST_F(CrashKitTest, WritesOneReportPerErrorWithHooksInOrder) {
    std::vector<std::string> calls;
    std::string seenReport;
    platform::CrashKit kit(
        "Run", dir_.string(), false, true,
        [&](platform::CrashKit& k) {
            // Two calls are recorded per finished crash, so half the count is the number of files
            // so far: 0 at the first error, 1 at the second.
            EXPECT_EQ(files().size(), calls.size() / 2) << "customData runs before the file is written";
            calls.push_back("custom");
            seenReport = k.reportText();
        },
        [&](platform::CrashKit&) { calls.push_back("post"); });
    kit.setActive(true);
    struct stat st {};
    ASSERT_EQ(::stat(dir_.c_str(), &st), 0);
    // The folder must exist once the kit is active, open to its owner alone, since reports can
    // hold private data.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The message carries a secret in the query and one after Bearer. In the report the address
    // must end at /api, and the second must read [removed].
    kit.handleError("Error: boom at https://host/api?token=abc123 with Bearer xyz.789",
                    "\nCalled from Editor::onClick (Editor.cpp line 12)");
    kit.handleError("second", "");
    EXPECT_EQ(calls, (std::vector<std::string>{"custom", "post", "custom", "post"}));
    ASSERT_EQ(files(), (std::vector<std::string>{kit.runId() + "-1.txt", kit.runId() + "-2.txt"}));

    const std::string first = read(dir_ / (kit.runId() + "-1.txt"));
    for (const char* part : {"System\n", "OS: Linux ", "Kernel: ", "Session\n", "Run id: ", "Start time: ",
                             "Crash\n", "Crash time: ", "Time since start: ", "https://host/api with Bearer [removed]",
                             "Stack:\nCalled from Editor::onClick (Editor.cpp line 12)"})
        EXPECT_NE(first.find(part), std::string::npos) << part << "\n" << first;
    EXPECT_EQ(first.find("abc123"), std::string::npos);
    EXPECT_EQ(first.find("xyz.789"), std::string::npos);
    // The callback overwrites this text each time, so it holds the report of the last error.
    EXPECT_NE(seenReport.find("second"), std::string::npos);
    ASSERT_EQ(::stat((dir_ / (kit.runId() + "-1.txt")).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(CrashKitTest, CrashInsideTheHandlerIsOneStderrLine) {
    // The callback reads this pointer by reference, so it must be filled in after the kit is built
    // and before the first error.
    platform::CrashKit* self = nullptr;
    platform::CrashKit kit("Run", dir_.string(), false, false, [&](platform::CrashKit&) {
        self->handleError("nested", "");
        throw std::runtime_error("custom data failed");
    });
    self = &kit;
    ::testing::internal::CaptureStderr();
    kit.handleError("outer", "");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(files().size(), 1u);
    EXPECT_NE(err.find("nested"), std::string::npos);
    EXPECT_NE(err.find("custom data failed"), std::string::npos);
    // One line comes from the nested call and one from the exception. Neither gets a file, and
    // neither keeps the outer error from getting its own.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2);
    EXPECT_EQ(read(dir_ / (kit.runId() + "-1.txt")).find("System\n"), std::string::npos);
    // The callback nests and throws again here, and the outer error must still be written.
    kit.handleError("later", "");
    EXPECT_EQ(files().size(), 2u) << "the guard is released after each crash";
}

TEST_F(CrashKitTest, FilesPerRunAreCappedAndLaterCrashesCounted) {
    platform::CrashKit kit("Run", dir_.string(), false, false);
    for (int i = 1; i <= platform::CrashKit::kMaxFilesPerRun + 3; ++i) kit.handleError("crash " + std::to_string(i), "");
    EXPECT_EQ(files().size(), static_cast<std::size_t>(platform::CrashKit::kMaxFilesPerRun));
    // The file name and message rely on a cap of 50, so a change to kMaxFilesPerRun needs a change
    // here. Crashes 51 to 53 get no file and are counted in this last one.
    const std::string last = read(dir_ / (kit.runId() + "-50.txt"));
    EXPECT_NE(last.find("Error: crash 50\n"), std::string::npos);
    EXPECT_NE(last.find("Further crashes in this run: 3"), std::string::npos);
}

TEST_F(CrashKitTest, FatalSignalLeavesAFatalFile) {
    std::string runId;
    {
        platform::CrashKit probe("Fatal");
        runId = probe.runId();
    }
    // The signal has to kill a process, so a child raises it and the parent examines what is left.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::CrashKit kit("Fatal", dir_.string());
        kit.setActive(true);
        // If the signal did not end the child, _exit(0) would, and the check on WIFSIGNALED would
        // then fail. _exit also keeps the child from running the rest of the test program.
        std::raise(SIGSEGV);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // After writing its file the kit must still let the process die of the same signal, so that
    // the parent sees the true cause.
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const auto names = files();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].ends_with("-fatal.txt"));
    const std::string text = read(dir_ / names[0]);
    EXPECT_NE(text.find("Run id: Fatal"), std::string::npos);
    EXPECT_NE(text.find("Signal: SIGSEGV\nStack:\n"), std::string::npos);
}

TEST_F(CrashKitTest, ClickHandlerErrorWritesOneFileAndTheStageDispatchesOn) {
    auto app = platform::Application::create({.width = 100, .height = 100, .backend = platform::BackendKind::Headless});
    // With this on, an error that escapes a listener reaches the stage as an "uncaughtError"
    // event, which is how the kit learns of it.
    app->stage().setUncaughtErrorEvents(true);
    int postCrash = 0, otherListeners = 0;
    platform::CrashKit kit("Run", dir_.string(), false, true, {}, [&](platform::CrashKit&) { ++postCrash; });
    kit.setActive(true);
    app->stage().addEventListener("uncaughtError", [&] { ++otherListeners; });

    auto button = testing_support::Box::create("button", {0, 0, 50, 50}, 0xFF00FF00);
    app->stage().addChild(button);
    int clicks = 0;
    button->addEventListener("click", [&] {
        // Odd clicks throw: the first makes the report, the second shows that dispatch goes on,
        // and the third comes after the kit is switched off.
        if (++clicks % 2 == 1) throw platform::Error("Button handler failed");
    });
    app->input().click(10, 10);
    app->runUntilIdle();
    app->input().click(10, 10);
    app->runUntilIdle();

    EXPECT_EQ(clicks, 2) << "the stage keeps dispatching after the crash";
    EXPECT_EQ(postCrash, 1);
    EXPECT_EQ(otherListeners, 0) << "the kit stops the event";
    ASSERT_EQ(files(), std::vector<std::string>{kit.runId() + "-1.txt"});
    const std::string report = read(dir_ / files()[0]);
    EXPECT_NE(report.find("Error: Button handler failed"), std::string::npos) << report;
    EXPECT_NE(report.find("Stack:\nCalled from "), std::string::npos) << report;
    EXPECT_NE(report.find("Video: headless"), std::string::npos) << report;

    // Once inactive, the kit must no longer take the event, so the third error goes to stderr and
    // adds no file.
    kit.setActive(false);
    ::testing::internal::CaptureStderr();
    app->input().click(10, 10);
    app->runUntilIdle();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(clicks, 3);
    EXPECT_NE(printed.find("Button handler failed"), std::string::npos) << "unhandled again: printed";
    EXPECT_EQ(files().size(), 1u);
}
