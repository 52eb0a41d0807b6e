// Reading and writing a drill document against a plain XML parse and indented save of the same text.
// Prints both medians and their ratio (target: at most 2). The closing figures come from rounds that alternate
// the two measures, so that a slower or faster spell of the machine falls on both; the ratio is the median of the
// rounds' ratios.
#include "drill/DrillData.h"
#include "drill/XmlText.h"
#include "platform/Trace.h"

#include "DrillGenerator.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

const std::string& drillText() {
    static const std::string text = bench_support::generatedDrill();
    return text;
}

void roundTripOnce() {
    drill::DrillData::loadXml(drill::xml::parse(drillText()), "bench");
    benchmark::DoNotOptimize(drill::DrillData::getDrillXML());
}

void plainOnce() {
    const auto doc = drill::xml::parse(drillText());
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_indent | pugi::format_no_declaration);
    benchmark::DoNotOptimize(out.str());
}

void documentRoundTrip(benchmark::State& state) {
    for (auto _ : state) roundTripOnce();
}

void plainParseAndSave(benchmark::State& state) {
    for (auto _ : state) plainOnce();
}

// Microseconds per call over a batch.
template <class Work> double microsecondsEach(Work work, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / calls;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

BENCHMARK(documentRoundTrip)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainParseAndSave)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    platform::setTraceSink([](const std::string&) {});
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!reporter.medians.count("documentRoundTrip") || !reporter.medians.count("plainParseAndSave")) return 0;
    std::printf("sequential medians above: ratio %.2f\n",
                reporter.medians["documentRoundTrip"] / reporter.medians["plainParseAndSave"]);

    // About 20 ms of each per round; which goes first alternates. The first rounds only warm caches and the heap.
    constexpr int kWarmRounds = 3, kRounds = 41, kDocumentCalls = 30, kPlainCalls = 100;
    std::vector<double> document, plain, ratio;
    for (int round = 0; round < kWarmRounds + kRounds; ++round) {
        double d = 0, p = 0;
        if (round % 2) {
            p = microsecondsEach(plainOnce, kPlainCalls);
            d = microsecondsEach(roundTripOnce, kDocumentCalls);
        } else {
            d = microsecondsEach(roundTripOnce, kDocumentCalls);
            p = microsecondsEach(plainOnce, kPlainCalls);
        }
        if (round < kWarmRounds) continue;
        document.push_back(d);
        plain.push_back(p);
        ratio.push_back(d / p);
    }
    std::printf("drill text -> DrillData -> getDrillXML median: %.1f us\n", median(document));
    std::printf("plain pugixml parse + indented save median:  %.1f us\n", median(plain));
    std::printf("ratio: %.2f (target <= 2; median of %d alternating rounds, rounds %.2f to %.2f)\n", median(ratio),
                kRounds, *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
    return 0;
}
