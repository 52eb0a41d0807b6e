/*
 * Puts the in-memory store and the service store through the same sequence of calls, the latter
 * with no service to reach, so that a caller sees the same results from both. Environment
 * variables steer each case, and ScopedEnv restores them when the test ends.
 */
#include "platform/SecretServiceStore.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Keeps the name as a bare pointer, so it must outlive the object; string literals do. The old
    // value is copied before setenv, which may invalidate what getenv returned.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was not set is removed again, since an empty value is not the same as none.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

void exercise(platform::SecretStore& store) {
    EXPECT_EQ(store.get("accessToken"), std::nullopt);
    EXPECT_TRUE(store.put("accessToken", "tok-123"));
    EXPECT_TRUE(store.put("accessToken", "tok-456"));
    EXPECT_EQ(store.get("accessToken"), "tok-456");
    EXPECT_TRUE(store.remove("accessToken"));
    // The key is already gone, and removing it again still counts as success.
    EXPECT_TRUE(store.remove("accessToken"));
    EXPECT_EQ(store.get("accessToken"), std::nullopt);
}

} // namespace

TEST(SecretStore, MemoryStoreAndItsSelection) {
    platform::MemorySecretStore memory;
    exercise(memory);
    EXPECT_FALSE(memory.persistent());
    ScopedEnv forced("VELLORA_SECRET_STORE", "memory");
    EXPECT_NE(dynamic_cast<platform::MemorySecretStore*>(platform::SecretStore::create("id", "App").get()), nullptr);
}

TEST(SecretStore, UnreachableServiceFallsBackToMemoryWithoutFiles) {
    const fs::path home = fs::temp_directory_path() / ("secret-home-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    // Nothing creates this socket path, so connecting to the bus fails.
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home / "no-bus").string());
    ScopedEnv display("DISPLAY", "");
    ScopedEnv h("HOME", home.string());
    ScopedEnv data("XDG_DATA_HOME", (home / "data").string());
    ScopedEnv config("XDG_CONFIG_HOME", (home / "config").string());
    ScopedEnv runtime("XDG_RUNTIME_DIR", (home / "run").string());

    std::vector<std::string> lines;
    {
        const auto sink = testsupport::scopedTraceSink([&](const std::string& l) { lines.push_back(l); });
        platform::SecretServiceStore store("com.example.test", "Test");
        exercise(store);
        EXPECT_FALSE(store.persistent());
        EXPECT_TRUE(store.put("refreshToken", "very-secret"));
        EXPECT_EQ(store.get("refreshToken"), "very-secret");
    }

    // One warning covers all the store calls above, not one per call.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("will not persist"), std::string::npos) << lines[0];
    // Both values written by exercise() start with this prefix, so neither reached the trace.
    EXPECT_EQ(lines[0].find("tok-"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(home)) << "the fallback wrote into the home folder";
    fs::remove_all(home);
}
