// Settings-store put of a changed small key while the store holds about 1 MB (a cached language list); the
// "median" row's time is the figure.
#include "store/Store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void putWhileHoldingOneMegabyte(benchmark::State& state) {
    std::string home = (std::filesystem::temp_directory_path() / "vellora-bench-XXXXXX").string();
    if (!mkdtemp(home.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("HOME", home.c_str(), 1);
    unsetenv("USERPROFILE");
    auto store = std::make_shared<store::Store>();
    platform::Json languages = platform::Json::array();
    for (int i = 0; languages.dump().size() < (1u << 20); ++i) {
        languages.push_back({{"Code", "L" + std::to_string(i)},
                             {"Name", "Language number " + std::to_string(i)},
                             {"Texts", std::string(200, 'x')}});
    }
    store->put("language.cache", languages);
    int n = 0;
    for (auto _ : state) store->put("counter", ++n);
    std::filesystem::remove_all(home);
}

} // namespace

BENCHMARK(putWhileHoldingOneMegabyte)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
