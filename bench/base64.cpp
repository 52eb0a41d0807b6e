// Base64 throughput on an 8 MB buffer; the "bytes_per_second" column is the figure (of raw bytes, both ways).
#include "utils/Base64.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr size_t bufferSize = 8 * 1024 * 1024;

// Filled once and then shared; the fixed seed gives the same bytes in every run.
const std::vector<uint8_t>& buffer() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(bufferSize);
        std::mt19937 rng(7);
        for (auto& x : b) x = uint8_t(rng());
        return b;
    }();
    return bytes;
}

void encode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(utils::Base64::encodeByteArray(buffer()));
    // Ten iterations count as 83,886,080 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bufferSize));
}

void decode(benchmark::State& state) {
    // Encoded ahead of the loop, so that only decoding is timed.
    const std::string text = utils::Base64::encodeByteArray(buffer());
    for (auto _ : state) benchmark::DoNotOptimize(utils::Base64::decodeToByteArray(text));
    // Counts the decoded bytes, not the Base64 text, which is a third longer, so both rates
    // compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bufferSize));
}

} // namespace

BENCHMARK(encode)->Unit(benchmark::kMillisecond);
BENCHMARK(decode)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
