/*
 * Checks reading and setting file times in whole seconds, on real files in a temporary home. One
 * test works on an existing file and expects an empty error log; the other uses a missing path and
 * shows which calls give only a failure value and which one also logs.
 */
#include "documents/FileSystemNativeExtensions.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using utils::FileSystemNativeExtensions;

// A log that was never created reads as an empty string, so comparing with "" covers both no file
// and no lines.
std::string fseLog(const testsupport::TempHome& home) {
    std::ifstream in(home.library() + "/fse.log");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(FileSystemNativeExtensions, ReadsAndSetsTimesKeepingTheAccessTime) {
    testsupport::TempHome home;
    std::filesystem::create_directories(home.library());
    const std::string file = home.path() + "/a.drl";
    std::ofstream(file) << "x";
    // The access time comes first and the modification time second. The odd 789 ms in the access
    // time prove below that it is kept to the nanosecond and not cut to whole seconds.
    timespec times[2]{{123456, 789000000}, {5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    EXPECT_TRUE(FileSystemNativeExtensions::setTimestamp(file, 1700000000));
    EXPECT_EQ(FileSystemNativeExtensions::getTimestamp(file), 1700000000);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_atim.tv_sec, 123456);
    EXPECT_EQ(st.st_atim.tv_nsec, 789000000);
    EXPECT_EQ(FileSystemNativeExtensions::getTimestamp(home.path()), FileSystemNativeExtensions::getTimestampQuiet(home.path()));
    EXPECT_EQ(fseLog(home), "");
}

TEST(FileSystemNativeExtensions, FailuresAnswerWithoutThrowing) {
    testsupport::TempHome home;
    std::filesystem::create_directories(home.library());
    const std::string missing = home.path() + "/missing.drl";

    // Failure is a nonzero status here but false from setTimestamp, so the two answers must not be
    // tested alike.
    EXPECT_EQ(FileSystemNativeExtensions::nativeSetTimestamp(missing, 5), 1);
    EXPECT_FALSE(FileSystemNativeExtensions::setTimestamp(missing, 5));
    EXPECT_EQ(FileSystemNativeExtensions::getTimestampQuiet(missing), -1);
    EXPECT_EQ(fseLog(home), ""); // neither writes a log line

    EXPECT_EQ(FileSystemNativeExtensions::getTimestamp(missing), -1);
    const std::string log = fseLog(home);
    EXPECT_NE(log.find(" [FSE] getTimestamp(): An error occured: '" + missing + "': No such file or directory\n"),
              std::string::npos)
        << log;
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \[FSE\] )"))) << log;
}

} // namespace
