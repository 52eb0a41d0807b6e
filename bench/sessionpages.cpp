// The session planner's page preview with a 12-drill session whose pitch pictures are cached: rebuilding the
// column of layout 1 (12 pages) and of layout 4 (3 pages) up to the next frame drawn, and one scroll frame over
// the 12 pages; beside them a frame of the same panel with nothing changed. Targets: 120 ms, 40 ms and 8 ms.
#include "drill/DrillData.h"
#include "platform/BitmapData.h"
#include "platform/Trace.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/RightPopup.h"
#include "popups/sessionPlanner/SessionModel.h"

#include "MainScene.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace popups::sessionPlanner;

// Times one shared preview panel with manually reported wall time. A fixture builds the session,
// its cached pictures and the popup once, and every benchmark then works on that same model, popup
// and scene. The rebuild helper is the measured unit of the two layout benchmarks, while the
// scroll and unchanged-frame benchmarks call it untimed to put layout 1 back in place. The medians
// gathered by the reporter are looked up by benchmark name at the end and printed against their
// targets.
constexpr int kDrills = 12;

struct Fixture {
    std::shared_ptr<SessionModel> model = SessionModel::create();
    std::shared_ptr<RightPopup> popup;
};

Fixture& fixture() {
    // The lambda runs on the first call only; main makes that call before any benchmark, so
    // building the session is in no measured time.
    static Fixture made = [] {
        Fixture f;
        auto& scene = bench::mainScene("sessionpages");
        auto cache = DrillPitchImageCache::get_instance();
        f.model->name = "Pressing in pairs";
        f.model->objective = "Win the ball back within five seconds of losing it";
        for (int i = 0; i < kDrills; ++i) {
            const std::string n = std::to_string(i + 1);
            auto entry = DrillVOModel::create("Drills/bench" + n + ".drl");
            entry->drillData = drill::DrillData::create("bench" + n);
            auto& training = *entry->drillData->notes->training;
            training.title->text = "Drill " + n + ": rondo 4 v 2";
            training.objective->text = "Keep possession under pressure.";
            training.description->text = "Four attackers keep the ball from two defenders in a 10 x 10 m square.";
            training.coachingPoints->text = "Open body shape, first touch away from pressure.";
            training.progression->text = "Two touches only.";
            entry->imagePNGColorPath = "/bench/pictures/" + n + "_Color.png";
            // The picture is cached under the very path the entry carries, so a lookup by the
            // entry's path meets it. The painter takes i by value because i belongs to the loop.
            cache->cacheDrillPitch(*entry->imagePNGColorPath, [i](int w, int h) {
                auto bitmap = std::make_shared<platform::BitmapData>(w, h, false, 0xFF4CAF50);
                // The block covers 30 % to 70 % of each side, and its colour differs per drill:
                // 0x203040 for the first, 0x406080 for the second. From i = 7 the product passes
                // 24 bits (0x1018200), but the extra bit falls in the alpha byte, which the OR has
                // already filled, so the block stays opaque.
                bitmap->fillRect({w * 0.3, h * 0.3, w * 0.4, h * 0.4}, 0xFF000000u | (0x203040u * (i + 1)));
                return bitmap;
            });
            f.model->drillVOModels.push_back(entry);
        }
        f.popup = RightPopup::create(470, 600);
        f.popup->onLogoLoaded(nullptr);
        scene.app->stage().addChild(f.popup);
        // Draws the new panel once here, so its first appearance is not charged to the first
        // rebuild.
        scene.app->renderFrame();
        return f;
    }();
    return made;
}

double ms(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The update, the picture polls' answer and the frame that shows them.
double rebuild(const char* layout) {
    auto& f = fixture();
    auto& app = *bench::mainScene("sessionpages").app;
    // The layout is set before the clock starts; only what the popup does with it is measured.
    f.model->layout = layout;
    const auto start = std::chrono::steady_clock::now();
    f.popup->updateFromModel(f.model);
    // Steps the app's clock by one poll interval inside the measured span, so polls due by then
    // can answer before the frame is drawn.
    app.advance(DrillPitchImageCache::POLL_MS);
    benchmark::DoNotOptimize(app.renderFrame());
    return ms(start);
}

void BM_RebuildLayout1(benchmark::State& state) {
    // SetIterationTime wants seconds and rebuild returns milliseconds: 60 ms goes in as 0.06.
    for (auto _ : state) state.SetIterationTime(rebuild("1") / 1000);
}
// One iteration per repetition makes the median one of 15 single rebuilds, not of averages over
// many.
BENCHMARK(BM_RebuildLayout1)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_RebuildLayout4(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(rebuild("4") / 1000);
}
BENCHMARK(BM_RebuildLayout4)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_ScrollFrame(benchmark::State& state) {
    auto& f = fixture();
    auto& app = *bench::mainScene("sessionpages").app;
    // Untimed, as its result is dropped. It runs again for each repetition, because the library
    // enters the function anew each time.
    rebuild("1");
    auto& scroll = *f.popup->sessionPDFPreview1->_scrollContainer;
    double y = 0;
    for (auto _ : state) {
        // Starting from 0, the first step scrolls to -120. With more iterations the 25th would
        // reach -3000 and the 26th return to 0; at one iteration per repetition each measures the
        // step to -120.
        y = y <= -3000 ? 0 : y - 120;
        const auto start = std::chrono::steady_clock::now();
        scroll.set_scrollY(y);
        benchmark::DoNotOptimize(app.renderFrame());
        state.SetIterationTime(ms(start) / 1000);
    }
}
BENCHMARK(BM_ScrollFrame)->UseManualTime()->Iterations(1)->Repetitions(30)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
    auto& app = *bench::mainScene("sessionpages").app;
    // Ends with a drawn frame of layout 1, the same state the scroll benchmark starts from, which
    // makes the two figures comparable.
    rebuild("1");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(app.renderFrame());
        state.SetIterationTime(ms(start) / 1000);
    }
}
BENCHMARK(BM_UnchangedFrame)->UseManualTime()->Iterations(1)->Repetitions(30)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    platform::setTraceSink([](const std::string&) {});
    fixture();
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The keys must match the registered function names, so renaming a benchmark means changing
    // its key here too.
    const double one = reporter.medians["BM_RebuildLayout1"];
    const double four = reporter.medians["BM_RebuildLayout4"];
    const double scroll = reporter.medians["BM_ScrollFrame"];
    const double plain = reporter.medians["BM_UnchangedFrame"];
    // The page counts in these texts are typed in, unlike the drill count; a change of kDrills
    // needs them adjusted.
    std::printf("session pages, %d drills, layout 1 (12 pages): rebuild to next frame median %.1f ms (target <= 120)\n",
                kDrills, one);
    std::printf("session pages, %d drills, layout 4 (3 pages): rebuild to next frame median %.1f ms (target <= 40)\n",
                kDrills, four);
    std::printf("session pages, layout 1: one scroll frame median %.2f ms (target <= 8)\n", scroll);
    // Both ratios print as 0 when there is no baseline time, which avoids a division by zero.
    std::printf("baseline: the same frame with nothing changed median %.2f ms; scroll / baseline = %.2f, "
                "layout 1 / baseline = %.1f\n",
                plain, plain > 0 ? scroll / plain : 0.0, plain > 0 ? one / plain : 0.0);
    return 0;
}
