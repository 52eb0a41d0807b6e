// Reading and writing a drill document against a plain XML parse and indented save of the same text.
// Prints both medians and their ratio (target: at most 4).
#include "drill/DrillData.h"
#include "drill/XmlText.h"
#include "platform/Trace.h"

#include "DrillGenerator.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <sstream>

namespace {

const std::string& drillText() {
    static const std::string text = bench_support::generatedDrill();
    return text;
}

void documentRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        drill::DrillData::loadXml(drill::xml::parse(drillText()), "bench");
        benchmark::DoNotOptimize(drill::DrillData::getDrillXML());
    }
}

void plainParseAndSave(benchmark::State& state) {
    for (auto _ : state) {
        const auto doc = drill::xml::parse(drillText());
        std::ostringstream out;
        doc.save(out, "\t", pugi::format_indent | pugi::format_no_declaration);
        benchmark::DoNotOptimize(out.str());
    }
}

BENCHMARK(documentRoundTrip)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainParseAndSave)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    platform::setTraceSink([](const std::string&) {});
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double document = reporter.medians["documentRoundTrip"];
    const double plain = reporter.medians["plainParseAndSave"];
    std::printf("drill text -> DrillData -> getDrillXML median: %.1f us\n", document);
    std::printf("plain pugixml parse + indented save median:  %.1f us\n", plain);
    std::printf("ratio: %.2f (target <= 4)\n", plain > 0 ? document / plain : 0.0);
    return 0;
}
