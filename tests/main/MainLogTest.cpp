/*
 * Checks how Main trims log files and when its timer refreshes an access token. The log tests put
 * real files under a temporary home, call Main::truncateLog and compare the returned path, the
 * file on disk and the trace lines collected by the fixture's sink. The token test swaps in a fake
 * client with a settable clock, calls the timer function directly and counts the refreshes. Both
 * parts are table driven, so state left by one case has to be reset before the next.
 */
#include "Main.h"

#include "platform/Trace.h"
#include "support/TempHome.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr std::int64_t MB = 1 << 20;

class LogTrimming : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(home.library());
        // Cuts the trace prefix up to and including the first ": ", so the tests compare from
        // "truncateLog(): " onwards. The sink writes into this fixture's lines.
        hooks.push_back(testsupport::scopedTraceSink(
            [this](const std::string& line) { lines.push_back(line.substr(line.find(": ") + 2)); }));
    }
    // The sink captures this, so it is dropped while lines still exists.
    void TearDown() override { hooks.clear(); }
    // A sparse file of the given size with markers where the kept tail would start and at the end.
    std::string makeLog(const std::string& name, std::int64_t size, std::int64_t keep) {
        const std::string path = home.library() + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Sets the length without writing data, so a 60 MB log costs next to no disk where sparse
        // files are supported.
        EXPECT_EQ(::ftruncate(fd, size), 0);
        // For 10 MB with 5 MB kept, the marker goes to offset 5 MB, the first byte that must
        // survive.
        EXPECT_EQ(::pwrite(fd, "TAIL", 4, size - keep), 4);
        EXPECT_EQ(::pwrite(fd, "END", 3, size - 3), 3);
        ::close(fd);
        return path;
    }
    // A file shorter than n leaves NUL bytes at the end of the result, so a comparison fails
    // instead of reading garbage.
    static std::string head(const std::string& path, std::size_t n) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(n, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(n));
        return bytes;
    }

    testsupport::TempHome home;
    std::vector<std::string> lines;
    std::vector<testsupport::ScopedHook> hooks;
};

// limit and keep are in MB as truncateLog takes them; size and after are in bytes.
struct TrimCase {
    const char* name;
    int limit, keep;
    std::int64_t size;
    std::int64_t after; // expected size
};

// The limit itself counts as too large: exactly 10 MB is cut to 5 MB, while one byte less is left
// alone.
TEST_F(LogTrimming, TrimsAtTheLimitToTheExactTail) {
    const std::vector<TrimCase> cases = {
        {"api.log", 10, 5, 10 * MB, 5 * MB},
        {"api.log", 10, 5, 10 * MB - 1, 10 * MB - 1},
        {"fssp.log", 50, 25, 60 * MB, 25 * MB},
        {"fssp.log", 50, 25, 40 * MB, 40 * MB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size));
        lines.clear();
        const std::string path = makeLog(c.name, c.size, c.keep * MB);
        EXPECT_EQ(Main::truncateLog(c.name, c.limit, c.keep), path);
        EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(path)), c.after);
        if (c.after < c.size) {
            EXPECT_EQ(head(path, 4), "TAIL");
            // Stops here on a wrong count, because the lines are indexed next.
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0], "truncateLog(): " + path + ": larger than or as big as " + std::to_string(c.limit) + " MB / " +
                                    std::to_string(c.size) + " Bytes");
            // Only the start is compared; what follows the last slash is left open.
            EXPECT_TRUE(lines[1].starts_with("truncateLog(): " + path + ": truncated to " + std::to_string(c.keep) + " MB /" +
                                             std::to_string(c.after) + " Bytes / "))
                << lines[1];
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{"truncateLog(): " + path + ": smaller than " +
                                                      std::to_string(c.limit) + " MB / " + std::to_string(c.size) +
                                                      " Bytes"});
        }
    }
}

TEST_F(LogTrimming, AMissingFileIsOnlyReported) {
    const auto path = Main::truncateLog("sfs.log");
    EXPECT_EQ(path, home.library() + "/sfs.log");
    EXPECT_EQ(lines, std::vector<std::string>{"truncateLog(): file does not exist: " + *path});
    EXPECT_FALSE(fs::exists(*path));
}

// With a plain file where the Documents folder belongs, the library folder cannot be reached. No
// path is known then, which is why the message has an empty slot between its two colons.
TEST_F(LogTrimming, AnUnreachableLibraryGivesNull) {
    fs::remove_all(home.path() + "/Documents");
    std::ofstream(home.path() + "/Documents") << "a file in the folder's place";
    EXPECT_EQ(Main::truncateLog("api.log"), std::nullopt);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("truncateLog(): : an error occurred: ")) << lines[0];
}

// refresh() only counts and leaves the token times alone, so a due token stays due until the test
// changes the values.
class FakeTokenClient : public TokenRefreshClient {
public:
    bool get_loggedIn() override { return loggedIn; }
    bool get_offline() override { return offline; }
    std::int64_t get_localTimestamp() override { return now; }
    std::int64_t get_accessTokenTime() override { return time; }
    std::int64_t get_accessTokenExpiration() override { return lifetime; }
    void refresh() override { ++refreshes; }

    bool loggedIn = true, offline = false;
    std::int64_t now = 0, time = 1000, lifetime = 3600;
    int refreshes = 0;
};

struct RefreshCase {
    bool loggedIn, offline;
    std::int64_t now, time, lifetime;
    int refreshes;
};

// A refresh is due once now - time reaches three quarters of the lifetime, rounded down. For 3600
// that is 2700, so 3699 - 1000 = 2699 is too early and 3700 is due. A lifetime of 0 is due from
// the moment of issue, and being offline or signed out suppresses the refresh.
TEST(TokenRefresh, RefreshesOnceThreeQuartersOfTheLifetimePassed) {
    testsupport::TempHome home;
    const auto main = Main::create();
    const std::vector<RefreshCase> cases = {
        {true, false, 3699, 1000, 3600, 0},
        {true, false, 3700, 1000, 3600, 1},
        {true, false, 999999, 1000, 3600, 1},
        {true, false, 1000 + 748, 1000, 999, 0}, // floor(749.25) = 749
        {true, false, 1000 + 749, 1000, 999, 1},
        {true, true, 999999, 1000, 3600, 0},
        {false, false, 999999, 1000, 3600, 0},
        {true, false, 999, 1000, 0, 0},
        {true, false, 1000, 1000, 0, 1},
        // Past 2038: 32-bit seconds would have wrapped.
        {true, false, 4102444800 + 2700, 4102444800, 3600, 1},
        {true, false, 4102444800 + 2699, 4102444800, 3600, 0},
    };
    // One client serves the whole table: its contents are overwritten per case, which also sets
    // the counter back to 0, while the installed pointer stays the same.
    auto client = std::make_shared<FakeTokenClient>();
    const auto installed = testsupport::ScopedHook::viaSetter(&Main::setTokenRefreshClient, client);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.now) + " " + std::to_string(c.lifetime));
        *client = FakeTokenClient();
        client->loggedIn = c.loggedIn;
        client->offline = c.offline;
        client->now = c.now;
        client->time = c.time;
        client->lifetime = c.lifetime;
        main->apiRefreshTimerFunc();
        EXPECT_EQ(client->refreshes, c.refreshes);
    }
}

} // namespace
