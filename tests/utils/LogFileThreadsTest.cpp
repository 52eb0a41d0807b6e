#include "utils/LogFile.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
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
            const std::string body(300 + 50 * t, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i) EXPECT_TRUE(utils::LogFile::append("api.log", body));
        });
    }
    for (auto& t : threads) t.join();
    std::ifstream in(home.library() + "/api.log");
    std::map<char, int> counts;
    for (std::string line; std::getline(in, line);) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.size(), 300u + 50u * static_cast<unsigned>(line[0] - 'a'));
        ASSERT_EQ(line.find_first_not_of(line[0]), std::string::npos);
        ++counts[line[0]];
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(counts[static_cast<char>('a' + t)], kLines);
}

TEST(LogFileThreads, ANameThatLeavesTheLibraryIsRefused) {
    testsupport::TempHome home;
    EXPECT_THROW(utils::LogFile::append("../escape.log", "x"), std::invalid_argument);
    EXPECT_THROW(utils::LogFile::append("", "x"), std::invalid_argument);
}
