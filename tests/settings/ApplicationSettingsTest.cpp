#include "settings/ApplicationSettings.h"

#include "platform/Error.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using settings::ApplicationSettings;

namespace {

namespace fs = std::filesystem;

class LibraryFolder : public ::testing::Test {
protected:
    testsupport::TempHome home;
};

TEST_F(LibraryFolder, HomeGivesTheFolderAndItsSubfolders) {
    EXPECT_EQ(ApplicationSettings::get_LIBRARY_PATH(), home.path() + "/Documents/Vellora");
    for (const char* sub : {"Drills", "Sessions", "Cache"}) EXPECT_TRUE(fs::is_directory(home.library() + "/" + sub));
}

TEST_F(LibraryFolder, UserProfileWinsOverHome) {
    const std::string profile = home.path() + "/profile";
    fs::create_directories(profile);
    setenv("USERPROFILE", profile.c_str(), 1);
    EXPECT_EQ(ApplicationSettings::get_LIBRARY_PATH(), profile + "/Documents/Vellora");
    EXPECT_TRUE(fs::is_directory(profile + "/Documents/Vellora/Drills"));
    EXPECT_FALSE(fs::exists(home.library()));
}

TEST_F(LibraryFolder, WithoutEitherVariableTheAccountsHomeIsUsedNeverTheWorkingFolder) {
    unsetenv("HOME");
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(ApplicationSettings::homeFolder(), account->pw_dir);
}

TEST_F(LibraryFolder, DeletedFoldersComeBackAndAFileInTheWayIsLeftAlone) {
    ApplicationSettings::get_LIBRARY_PATH();
    fs::remove_all(home.library() + "/Sessions");
    fs::remove_all(home.library() + "/Cache");
    std::ofstream(home.library() + "/Cache") << "not a folder";
    EXPECT_NO_THROW(ApplicationSettings::get_LIBRARY_PATH());
    EXPECT_TRUE(fs::is_directory(home.library() + "/Sessions"));
    EXPECT_TRUE(fs::is_regular_file(home.library() + "/Cache"));
}

TEST_F(LibraryFolder, AFolderThatCannotBeMadeIsNamedInTheError) {
    std::ofstream(home.path() + "/Documents") << "a file where the documents folder belongs";
    try {
        ApplicationSettings::get_LIBRARY_PATH();
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_NE(std::string(e.what()).find(home.library()), std::string::npos) << e.what();
    }
}

} // namespace
