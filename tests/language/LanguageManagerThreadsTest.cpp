/*
 * Lets six workers translate without pause while the main thread switches between two languages
 * 300 times, and checks that each result is a whole value from one of them. The texts carry a
 * prefix naming their language and a suffix naming their key, so a mixed or damaged string matches
 * none of the accepted forms.
 */
#include "language/LanguageManager.h"

#include "platform/Trace.h"
#include "store/Store.h"
#include "support/TempHome.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using language::LanguageManager;
using platform::Json;

namespace {

constexpr int kKeys = 200;

Json language(const std::string& code, const std::string& prefix) {
    Json translations = Json::array();
    for (int k = 0; k < kKeys; ++k) {
        // Long enough to live on the heap: a torn read would show.
        translations.push_back({{"Key", std::to_string(k)}, {"Value", prefix + std::string(40, '.') + std::to_string(k)}});
    }
    return {{"Id", code}, {"Code", code}, {"Name", code}, {"Translations", translations}};
}

TEST(LanguageManagerThreads, WorkersSeeWholeValuesWhileTheMainThreadSwitches) {
    testsupport::TempHome home;
    LanguageManager::resetForTests();
    const auto quiet = testsupport::scopedTraceSink([](const std::string&) {});
    store::Store::get_instance()->put(LanguageManager::LANGUAGES_KEY, Json::array({language("AA", "a"), language("BB", "b")}));
    auto manager = LanguageManager::getInstance();
    manager->loadFallback();

    std::atomic<bool> stop{false};
    std::atomic<int> bad{0}, calls{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 6; ++w) {
        workers.emplace_back([&, w] {
            // The workers start at different keys and step by 7, which shares no factor with 200,
            // so a worker that runs long enough reaches each key.
            for (int i = w; !stop; i += 7) {
                const std::string key = std::to_string(i % kKeys);
                const std::string got = LanguageManager::t("english", key);
                const std::string tail = std::string(40, '.') + key;
                // "english" is accepted because a worker may ask before the first switch has
                // happened.
                if (got != "english" && got != "a" + tail && got != "b" + tail) ++bad;
                ++calls;
            }
        });
    }
    for (int round = 0; round < 300; ++round) {
        // Even rounds load AA and odd rounds BB, so no round asks for the language that is already
        // current, which would do nothing.
        manager->loadMessages(round % 2 ? "BB" : "AA");
    }
    while (calls < 2000) std::this_thread::yield();
    stop = true;
    // The workers must have ended before the cleanup below resets the state they read.
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(bad, 0);

    store::Store::get_instance()->remove(LanguageManager::LANGUAGES_KEY);
    LanguageManager::resetForTests();
}

} // namespace
