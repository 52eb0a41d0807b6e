/*
 * Checks the log writer under many threads, its refusal of names outside the library, the cutting
 * back of a log at its limit and the limits set for each log. Every writing thread has a letter of
 * its own, and the length of its run of letters follows from that letter. A reader can thus work
 * out from the first character what the line must look like, and a torn or mixed line shows up.
 */
#include "utils/LogFile.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

TEST(LogFileThreads, LinesFromManyThreadsArriveWhole) {
    testsupport::TempHome home;
    constexpr int kThreads = 8, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Thread 2, for example, writes 300 + 100 = 400 times "c"; differing lengths make a
            // mix-up of two lines visible.
            const std::string body(300 + 50 * t, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i) EXPECT_TRUE(utils::LogFile::append("api.log", body));
        });
    }
    for (auto& t : threads) t.join();
    std::ifstream in(home.library() + "/api.log");
    std::map<char, int> counts;
    for (std::string line; std::getline(in, line);) {
        ASSERT_FALSE(line.empty());
        // The line must be the body alone, so this also shows that append adds nothing but the
        // line end.
        ASSERT_EQ(line.size(), 300u + 50u * static_cast<unsigned>(line[0] - 'a'));
        ASSERT_EQ(line.find_first_not_of(line[0]), std::string::npos);
        ++counts[line[0]];
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(counts[static_cast<char>('a' + t)], kLines);
}

TEST(LogFileThreads, ANameThatLeavesTheLibraryIsRefused) {
    testsupport::TempHome home;
    // A bad name throws, unlike the normal outcome, which is a returned bool.
    EXPECT_THROW(utils::LogFile::append("../escape.log", "x"), std::invalid_argument);
    EXPECT_THROW(utils::LogFile::append("", "x"), std::invalid_argument);
}

TEST(LogFileThreads, ALogIsCutBackToItsLastWholeLinesOnceItReachesItsLimitWhileThreadsWrite) {
    testsupport::TempHome home;
    constexpr std::int64_t kLimit = 16 * 1024, kKeep = 8 * 1024;
    utils::LogFile::setLimit("fssp.log", utils::LogFile::Limit{kLimit, kKeep});
    // The threads write about 104,000 bytes in all: 1600 lines of 60 to 63 letters, up to three
    // digits and a line end. That is over six times the limit of 16,384, so the log is cut more
    // than once while they write.
    constexpr int kThreads = 4, kLines = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                EXPECT_TRUE(utils::LogFile::append("fssp.log", std::string(60 + t, char('a' + t)) + std::to_string(i)));
            }
        });
    }
    for (auto& t : threads) t.join();
    // The limit outlives the test, so it is withdrawn here; the table of limits further down
    // expects fssp.log at 50 MB.
    utils::LogFile::setLimit("fssp.log", std::nullopt);
    std::ifstream in(home.library() + "/fssp.log", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Well past the limit written, and never more than the limit kept; the last lines are there, whole.
    EXPECT_LT(std::int64_t(text.size()), kLimit);
    // A cut keeps whole lines, so a little less than kKeep may remain; half of it leaves room for
    // that.
    EXPECT_GT(std::int64_t(text.size()), kKeep / 2);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::istringstream lines(text);
    std::map<char, int> last;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_GT(line.size(), 60u) << line;
        const char c = line[0];
        // The number must start right after the letters: for "b" at 61. A line cut at its front
        // would have fewer letters and fail here.
        ASSERT_EQ(line.find_first_not_of(c), std::size_t(60 + (c - 'a'))) << line;
        last[c] = std::stoi(line.substr(std::size_t(60 + (c - 'a'))));
    }
    // The last line of some thread is among those kept.
    bool anyLast = false;
    // A thread that ended early may have had its last line cut away since, but the final line in
    // the log is the last of some thread, number 399.
    for (const auto& [c, i] : last) anyLast = anyLast || i == kLines - 1;
    EXPECT_TRUE(anyLast);
}

TEST(LogFileThreads, EveryLogHasTheLimitTheStartUpTrimsItTo) {
    constexpr std::int64_t MB = 1 << 20;
    const std::pair<const char*, std::pair<std::int64_t, std::int64_t>> cases[] = {
        {"fssp.log", {50 * MB, 25 * MB}}, {"api.log", {10 * MB, 5 * MB}}, {"sfs.log", {10 * MB, 5 * MB}},
        {"log.txt", {10 * MB, 5 * MB}},   {"fse.log", {10 * MB, 5 * MB}}};
    // In each row the part kept after a cut is half the limit.
    for (const auto& [name, sizes] : cases) {
        const auto limit = utils::LogFile::limitOf(name);
        EXPECT_EQ(limit.limitBytes, sizes.first) << name;
        EXPECT_EQ(limit.keepBytes, sizes.second) << name;
    }
}
