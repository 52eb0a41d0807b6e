// Lays out and draws 500 labels of 20 characters each into a bitmap. The figure is the "median" row's
// per_label: the median time (seconds) to lay out and draw one label.
#include "platform/BitmapData.h"
#include "platform/FontRegistry.h"
#include "platform/RenderContext.h"
#include "platform/TextField.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int Labels = 500;

std::string labelText(int i) {
    std::string s = "Player " + std::to_string(1000 + i) + " passes left";
    // Cuts rather than pads here: "Player 1000 passes left" has 23 characters and becomes "Player
    // 1000 passes l".
    s.resize(20, '.');
    return s;
}

void labels(benchmark::State& state) {
    platform::FontRegistry::registerFont("Arial", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    platform::BitmapData target(1920, 1080, true, 0xFFFFFFFF);
    cairo_t* cr = cairo_create(target.surface());
    platform::TextFormat format("Arial", 12, 0x202020);
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < Labels; ++i) {
            auto label = platform::TextField::create();
            label->setDefaultTextFormat(format);
            label->setAutoSize("left");
            // Adding `round` shifts the texts by one each pass, so a label position does not
            // repeat the text it had in the pass before.
            label->setText(labelText(i + round));
            platform::RenderContext ctx{cr};
            cairo_save(cr);
            // Ten columns by fifty rows: label 499 lands at x 1710, y 1029, inside the 1920 by
            // 1080 bitmap. Save and restore keep the offsets from adding up.
            cairo_translate(cr, (i % 10) * 190, (i / 10) * 21);
            label->renderOwnContent(ctx);
            cairo_restore(cr);
            benchmark::DoNotOptimize(label->width());
        }
        ++round;
    }
    cairo_destroy(cr);
    // The inverted rate is time divided by labels: one pass of 500 in 10 ms gives 0.00002 s.
    state.counters["per_label"] = benchmark::Counter(double(Labels) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// Nine repetitions supply the median; single runs are not reported.
BENCHMARK(labels)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
