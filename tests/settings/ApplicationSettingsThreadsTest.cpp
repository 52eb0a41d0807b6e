#include "settings/ApplicationSettings.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

TEST(LibraryFolderThreads, ThreadsCreatingTheSameFoldersAllSucceed) {
    testsupport::TempHome home;
    for (int round = 0; round < 20; ++round) {
        std::filesystem::remove_all(home.path() + "/Documents");
        std::atomic<int> failures = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([&] {
                try {
                    settings::ApplicationSettings::get_LIBRARY_PATH();
                } catch (...) {
                    ++failures;
                }
            });
        }
        for (auto& t : threads) t.join();
        EXPECT_EQ(failures, 0);
        EXPECT_TRUE(std::filesystem::is_directory(home.library() + "/Cache"));
    }
}
