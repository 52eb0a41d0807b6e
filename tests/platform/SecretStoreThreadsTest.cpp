#include "platform/SecretServiceStore.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Workers sign in and out at once: every call is serialised, nothing is lost between keys.
void hammer(platform::SecretStore& store) {
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&store, w] {
            const std::string key = "token" + std::to_string(w);
            for (int i = 0; i < 50; ++i) {
                store.put(key, key + "-" + std::to_string(i));
                EXPECT_EQ(store.get(key), key + "-" + std::to_string(i));
            }
            store.remove(key);
        });
    }
    for (auto& t : workers) t.join();
    for (int w = 0; w < 4; ++w) EXPECT_EQ(store.get("token" + std::to_string(w)), std::nullopt);
}

} // namespace

TEST(SecretStoreThreads, CallsFromManyThreads) {
    platform::MemorySecretStore memory;
    hammer(memory);

    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = old ? old : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    {
        const auto quiet = testsupport::scopedTraceSink([](const std::string&) {});
        platform::SecretServiceStore fallback("com.example.test", "Test");
        // The first call finds no service; GLib's own threads are not instrumented, so it runs alone.
        EXPECT_EQ(fallback.get("probe"), std::nullopt);
        hammer(fallback);
        EXPECT_FALSE(fallback.persistent());
    }
    if (old) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
