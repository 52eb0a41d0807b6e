// The translation call with the built-in English catalogue current, from one and from eight threads. The figure,
// ns per call on each thread, is the CPU column (every thread stays busy); with eight threads the Time column is
// the wall time divided by the calls of all threads.
#include "language/LanguageManager.h"
#include "macros/Lang.h"
#include "platform/Trace.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

constexpr std::array<const char*, 8> kKeys = {"73", "617", "10033", "25", "9945", "160", "20025", "28"};

void makeEnglishCurrent() {
    static const bool done = [] {
        // Nothing is cached in a fresh home, so the built-in catalogue is what the fallback offers.
        char folder[] = "/tmp/vellora-bench-XXXXXX";
        setenv("HOME", ::mkdtemp(folder), 1);
        platform::setTraceSink([](const std::string&) {});
        auto manager = language::LanguageManager::getInstance();
        manager->loadFallback();
        manager->loadMessages("EN", false);
        return true;
    }();
    (void)done;
}

void translate(benchmark::State& state) {
    makeEnglishCurrent();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(language::LanguageManager::t("English text", kKeys[i++ % kKeys.size()]));
    }
}

// The form call sites write, position record included.
void translateAtCallSite(benchmark::State& state) {
    makeEnglishCurrent();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            macros::Lang::t("English text", kKeys[i++ % kKeys.size()], {"editor.BottomBar", "createButtons"}));
    }
}

} // namespace

BENCHMARK(translate)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(translateAtCallSite)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_MAIN();
