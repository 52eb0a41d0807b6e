#include "platform/Process.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string waitForText(const std::string& path) {
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Arguments arrive one by one and verbatim: no shell ever sees them.
TEST(ProcessTest, ArgumentsArriveVerbatim) {
    testsupport::TempHome home;
    const std::string out = home.path() + "/out";
    const std::vector<std::string> arguments{"-c", "printf '%s|' \"$@\" > \"$0\"", out + ".tmp", "a b", "$(touch x)", ";", "-n"};
    ASSERT_TRUE(platform::startProcess("sh", arguments));
    // sh -c runs its script with $0 = the file; the rest are the positional arguments.
    const std::string text = waitForText(out + ".tmp");
    EXPECT_EQ(text, "a b|$(touch x)|;|-n|");
    EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST(ProcessTest, AMissingProgramIsReported) {
    EXPECT_FALSE(platform::startProcess("vellora-no-such-program", {"x"}));
}
