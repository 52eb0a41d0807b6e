// The session PDF request for a 12-drill session whose pitch pictures are cached: the whole request body (each
// picture as JPEG in Base64, the JSON document, the form encoding) from the session model; beside it the form
// encoding of the same document alone. Target: 300 ms.
#include "drill/DrillData.h"
#include "platform/BitmapData.h"
#include "platform/Json.h"
#include "platform/Trace.h"
#include "platform/net/Url.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/sessionPlanner/SessionPDFCreator.h"
#include "api/CreatePDF.h"

#include "MainScene.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace popups::sessionPlanner;

// Measures how long a session takes to become the body of a PDF request. One creator, built once
// over a session with cached pictures, serves both benchmarks and the closing size count. The
// first benchmark goes from the model through the document and its JSON text to the encoded form
// on each iteration; the second prepares the text beforehand and times the last step alone. Their
// ratio shows how much of the work lies before the encoding.
constexpr int kDrills = 12;

std::shared_ptr<SessionPDFCreator>& creator() {
    static std::shared_ptr<SessionPDFCreator> made = [] {
        // Called for its setup alone, before the models and the picture cache are touched; the
        // returned scene is not needed.
        bench::mainScene("sessionpdf");
        auto model = SessionModel::create();
        model->name = "Pressing in pairs";
        model->objective = "Win the ball back within five seconds of losing it";
        model->layout = "2";
        auto cache = DrillPitchImageCache::get_instance();
        for (int i = 0; i < kDrills; ++i) {
            const std::string n = std::to_string(i + 1);
            auto entry = DrillVOModel::create("Drills/bench" + n + ".drl");
            entry->drillData = drill::DrillData::create("bench" + n);
            auto& training = *entry->drillData->notes->training;
            training.title->text = "Drill " + n + ": rondo 4 v 2";
            training.description->text = "Four attackers keep the ball from two defenders in a 10 x 10 m square.";
            training.coachingPoints->text = "Open body shape, first touch away from pressure.";
            entry->imagePNGColorPath = "/bench/pdf/" + n + "_Color.png";
            // A pitch with stripes and a few shapes, so the JPEG encoder has real work.
            cache->cacheDrillPitch(*entry->imagePNGColorPath, [i](int w, int h) {
                auto bitmap = std::make_shared<platform::BitmapData>(w, h, false, 0xFF4CAF50);
                // Stripes 60 wide start every 120 pixels: a picture 600 wide gets five, at 0, 120,
                // 240, 360 and 480.
                for (int x = 0; x < w; x += 120) bitmap->fillRect({double(x), 0, 60, double(h)}, 0xFF43A047);
                // Eight squares step from 10 % to 80 % of the width. Their height depends on (k +
                // i) % 5 and so lies between 20 % and 40 %: for i = 3 and k = 4 the remainder is
                // 2, giving 30 %. Drills five apart therefore get equal pictures. The largest
                // colour product, 0xF979F8 at k = 7, still fits below the alpha byte.
                for (int k = 0; k < 8; ++k)
                    bitmap->fillRect({w * (0.1 + 0.1 * k), h * (0.2 + 0.05 * ((k + i) % 5)), 40, 40},
                                     0xFF000000u | (0x1F2F3Fu * (k + 1)));
                return bitmap;
            });
            // The four flags are stored for this one layout type; other layouts' selections stay
            // as the entry was created.
            entry->selectedNotes[LayoutType::Notes2] = {false, true, true, false};
            model->drillVOModels.push_back(entry);
        }
        return SessionPDFCreator::create(model);
    }();
    return made;
}

void BM_RequestBody(benchmark::State& state) {
    auto& c = *creator();
    for (auto _ : state) {
        // The document is built anew on every iteration, so work done inside document() counts
        // each time, while the creator and its model are reused.
        const auto body = platform::net::encodeVariables({{utils::CreatePDF::FIELD, platform::writeJson(c.document(1))}});
        benchmark::DoNotOptimize(body.data());
    }
}
BENCHMARK(BM_RequestBody)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_FormEncodingOnly(benchmark::State& state) {
    // Built outside the loop, which keeps the pictures and the JSON text out of this figure. The
    // argument is the same 1 as in the whole-body benchmark, so both encode the same document.
    const auto text = platform::writeJson(creator()->document(1));
    for (auto _ : state) {
        const auto body = platform::net::encodeVariables({{utils::CreatePDF::FIELD, text}});
        benchmark::DoNotOptimize(body.data());
    }
}
BENCHMARK(BM_FormEncodingOnly)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    platform::setTraceSink([](const std::string&) {});
    // Forces the session and its pictures into being before the first measurement.
    creator();
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double whole = reporter.medians["BM_RequestBody"];
    const double form = reporter.medians["BM_FormEncodingOnly"];
    // Builds the body once more after the run, through the same calls as the benchmark, just to
    // learn its length.
    const auto size = platform::net::encodeVariables(
                          {{utils::CreatePDF::FIELD, platform::writeJson(creator()->document(1))}})
                          .size();
    std::printf("session PDF request, %d drills: body built from the model median %.1f ms (target <= 300), %zu bytes\n",
                kDrills, whole, size);
    // A whole of 200 ms over an encoding of 10 ms would print 20.0; without a baseline time the
    // ratio is 0.
    std::printf("baseline: form encoding of the finished document median %.2f ms; whole / encoding = %.1f\n", form,
                form > 0 ? whole / form : 0.0);
    return 0;
}
