// Start-up cost of the fonts: ManifestResources::init (registering every font file) plus the first registered-name
// lookup of every font path. Registration is for the life of the process, so one cold run is the figure: the
// "fontsStartUp" row's time.
#include "constants/FontFiles.h"
#include "constants/FontPath.h"
#include "constants/ManifestResources.h"

#include <benchmark/benchmark.h>

namespace {

void fontsStartUp(benchmark::State& state) {
    for (auto _ : state) {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        for (const auto& font : constants::FontFiles::all())
            benchmark::DoNotOptimize(constants::FontPath(font.file).getName());
    }
}

} // namespace

BENCHMARK(fontsStartUp)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
