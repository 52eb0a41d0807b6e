// Settings-store put of a changed small key while the store holds about 1 MB (a cached language list); the
// "median" row's time is the figure (target 15 ms wall). Beside it, the parts of that time: the JSON text of the
// same map alone, and the atomic write of that text with and without its flushes to disk.
#include "platform/AtomicFile.h"
#include "platform/Json.h"
#include "store/Store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Home {
    Home() {
        path = (std::filesystem::temp_directory_path() / "vellora-bench-XXXXXX").string();
        if (!mkdtemp(path.data())) std::abort();
        setenv("HOME", path.c_str(), 1);
        unsetenv("USERPROFILE");
    }
    ~Home() { std::filesystem::remove_all(path); }
    std::string path;
};

platform::Json languageList() {
    platform::Json languages = platform::Json::array();
    // Counts each entry's own text: dumping the growing list on every push made this quadratic.
    for (std::size_t i = 0, size = 2; size < (1u << 20); ++i) {
        platform::Json entry = {{"Code", "L" + std::to_string(i)},
                                {"Name", "Language number " + std::to_string(i)},
                                {"Texts", std::string(200, 'x')}};
        size += entry.dump().size() + 1;
        languages.push_back(std::move(entry));
    }
    return languages;
}

platform::Json heldMap() {
    platform::Json map = platform::Json::object();
    map["language.cache"] = languageList();
    map["counter"] = 0;
    return map;
}

void putWhileHoldingOneMegabyte(benchmark::State& state) {
    Home home;
    auto store = std::make_shared<store::Store>();
    store->put("language.cache", languageList());
    int n = 0;
    for (auto _ : state) store->put("counter", ++n);
}

void baselineJsonText(benchmark::State& state) {
    const platform::Json map = heldMap();
    for (auto _ : state) benchmark::DoNotOptimize(platform::writeJson(map));
}

void baselineAtomicWrite(benchmark::State& state, bool flush) {
    Home home;
    const std::string text = platform::writeJson(heldMap());
    const std::string file = home.path + "/plain.json";
    for (auto _ : state)
        if (!platform::writeFileAtomic(file, text, {.fsync = flush})) state.SkipWithError("write failed");
}

} // namespace

BENCHMARK(putWhileHoldingOneMegabyte)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(baselineJsonText)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(baselineAtomicWrite, flushed, true)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(baselineAtomicWrite, unflushed, false)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
