/*
 * Checks choosing a free file name, trimming names and creating the folders above a file, all but
 * the trimming on real files. The fixture gives each test an empty folder of its own and removes
 * it afterwards. The tests plant files and folders there to force a name clash or a failure.
 */
#include "utils/FileUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using utils::FileUtil;

namespace {

class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side apart; the removal
        // that follows clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("fileutil-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code passed in, a failed clean-up does not throw and so cannot fail a test
        // that passed.
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void touch(const std::string& name) const { std::ofstream(path(name)) << "x"; }

    fs::path dir_;
};

} // namespace

TEST_F(FileUtilTest, UniqueNamesAreBuiltFromTheOriginal) {
    EXPECT_EQ(FileUtil::getUniqueFilename(path("Drill.jpg")), path("Drill.jpg"));
    touch("Drill.jpg");
    EXPECT_EQ(FileUtil::getUniqueFilename(path("Drill.jpg")), path("Drill (1).jpg"));
    touch("Drill (1).jpg");
    touch("Drill (2).jpg");
    // Numbers 1 and 2 are both taken, so the count goes on to 3.
    EXPECT_EQ(FileUtil::getUniqueFilename(path("Drill.jpg")), path("Drill (3).jpg"));
    touch("Notes");
    EXPECT_EQ(FileUtil::getUniqueFilename(path("Notes")), path("Notes (1)"));
    touch(" Plan .txt");
    // Blanks at either end of the stem are dropped before the number is added, so " Plan " becomes
    // "Plan (1)".
    EXPECT_EQ(FileUtil::getUniqueFilename(path(" Plan .txt")), path("Plan (1).txt"));
    fs::create_directory(path("Folder"));
    EXPECT_EQ(FileUtil::getUniqueFilename(path("Folder")), path("Folder (1)"));
}

TEST_F(FileUtilTest, UniqueNameOfABareNameStaysBare) {
    // A bare name is looked up in the process's current folder, which all tests share; it is put
    // back before the result is checked.
    const auto cwd = fs::current_path();
    fs::current_path(dir_);
    touch("Drill.jpg");
    const std::string result = FileUtil::getUniqueFilename("Drill.jpg");
    fs::current_path(cwd);
    EXPECT_EQ(result, "Drill (1).jpg");
}

TEST_F(FileUtilTest, CandidatesAreNormalised) {
    // The folder must exist for the path to be valid as written, since the system walks through
    // "sub" before it goes back up.
    fs::create_directory(path("sub"));
    touch("a.txt");
    const std::string messy = dir_.string() + "/sub/..//./a.txt";
    EXPECT_EQ(FileUtil::getUniqueFilename(messy), path("a (1).txt"));
}

TEST(FileUtil, ValidNames) {
    // Blanks and dots are stripped from the end in any mix, as in "Drill. . ", but only blanks
    // from the start: "..hidden" stays. Tabs do not count as blanks, and a name of blanks alone
    // becomes empty.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"  My Drill. . ", "My Drill"}, {"..hidden", "..hidden"}, {"   ", ""}, {"\tTab\t", "\tTab\t"}, {"a.b", "a.b"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileUtil::getValidName(c.in), c.out) << c.in;
}

TEST_F(FileUtilTest, CreatesMissingFoldersTopDown) {
    FileUtil::createPathToFile(path("b/c/file.xml"));
    EXPECT_TRUE(fs::is_directory(path("b/c")));
    EXPECT_FALSE(fs::exists(path("b/c/file.xml")));
    FileUtil::createPathToFile("file.xml"); // no folder: nothing happens
}

TEST_F(FileUtilTest, AFailureNamesTheFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    fs::create_directory(path("locked"));
    // Without write permission nothing can be created inside, so the first missing level already
    // fails.
    fs::permissions(path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    try {
        FileUtil::createPathToFile(path("locked/x/y/file.xml"));
        ADD_FAILURE() << "no error";
    } catch (const fs::filesystem_error& e) {
        // Folders are made from the top, so the error names "locked/x" and not the deeper
        // "locked/x/y".
        EXPECT_EQ(e.path1().string(), path("locked/x"));
    }
}

TEST_F(FileUtilTest, AFileInTheWayFails) {
    // A regular file where a folder is needed makes the call throw.
    touch("plain");
    EXPECT_THROW(FileUtil::createPathToFile(path("plain/x/file.xml")), fs::filesystem_error);
}
