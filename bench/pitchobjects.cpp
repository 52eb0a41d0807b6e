// A full pitch of objects built from records and drawn once, and one step of a turning 3-D goal.
// Prints both medians (targets: at most 100 ms for the pitch, at most 8 ms for a goal step).
#include "components/editor/equipments/Cone.h"
#include "components/editor/equipments/Disc.h"
#include "components/editor/equipments/Football.h"
#include "components/editor/equipments/Goal.h"
#include "components/editor/equipments/Goal3D.h"
#include "components/editor/equipments/Hurdle.h"
#include "components/editor/equipments/Ladder.h"
#include "components/editor/equipments/Pole.h"
#include "components/editor/equipments/Ring.h"
#include "components/editor/equipments/Wallman.h"
#include "components/editor/players/Goalkeeper.h"
#include "components/editor/players/Player.h"
#include "constants/ManifestResources.h"
#include "editor/editor/data/EquipmentData.h"
#include "editor/editor/data/PlayerData.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Trace.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace components::editor;

namespace {

// The function's static is filled on the first call and reused after that, so both benchmarks draw
// on one 789 x 592 stage and have to take their objects off it again. The manifest gets its root
// path before the application is created.
std::shared_ptr<platform::Application>& app() {
    static auto made = [] {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        return platform::Application::create(
            {.width = 789, .height = 592, .backend = platform::BackendKind::Headless});
    }();
    return made;
}

// Spreads the looks by taking remainders of the index. For i = 9 the angle is 1, the action 2, the
// gender 2, the stripes 0 and the name "9". The type is compared through std::string because two
// char pointers would compare by address, not by text.
std::shared_ptr<editor::editor::data::PlayerData> person(const char* type, int i) {
    auto r = type == std::string("goalkeeper") ? std::make_shared<editor::editor::data::GoalKeeperData>()
                                               : std::make_shared<editor::editor::data::PlayerData>();
    r->type = type;
    r->scale = 0.65;
    r->angle = i % 8;
    r->currAction = i % 8 + 1;
    r->gender = 1 + i % 2;
    r->shirtCol = 0x1E50DC;
    r->stripes = i % 3;
    r->playerName = std::to_string(i);
    return r;
}

// Adds 22 + 2 + 7 + 30 = 61 objects to the layer. The line printed in main has this 61 written
// out, so the two have to change together.
void fillPitch(platform::Sprite& layer) {
    int i = 0;
    // The shared counter i goes up after an object is placed, while person(..., i) is evaluated
    // before the call, so a figure's record and its place use the same number. Object 14 lands at
    // x = 20 + 742 % 740 = 22 and y = 40 + 518 = 558. The remainders keep x within 20 to 759 and y
    // within 40 to 559, inside the stage.
    const auto put = [&](const std::shared_ptr<base::PitchObject>& o) {
        o->set_position({20.0 + (i * 53) % 740, 40.0 + (i * 37) % 520});
        layer.addChild(o);
        ++i;
    };
    for (int n = 0; n < 22; ++n) put(players::Player::create(person("player", i)));
    for (int n = 0; n < 2; ++n) put(players::Goalkeeper::create(person("goalkeeper", i)));
    for (int n = 0; n < 7; ++n) put(players::Player::create(person("subPlayer", i)));
    // Cone is listed twice to make ten entries, so 30 turns go round the list three times and give
    // six cones and three of each other kind.
    const std::vector<std::function<std::shared_ptr<base::PitchObject>()>> kinds = {
        [] { return equipments::Football::create(); }, [] { return equipments::Cone::create(); },
        [] { return equipments::Disc::create(); },     [] { return equipments::Ring::create(); },
        [] { return equipments::Wallman::create(); },  [] { return equipments::Pole::create(); },
        [] { return equipments::Hurdle::create(); },   [] { return equipments::Ladder::create(); },
        [] { return equipments::Goal::create(); },     [] { return equipments::Cone::create(); }};
    for (int n = 0; n < 30; ++n) put(kinds[std::size_t(n) % kinds.size()]());
}

void BM_PitchBuiltAndDrawn(benchmark::State& state) {
    // Fetched before the loop, so that creating the application is not timed.
    auto& a = app();
    for (auto _ : state) {
        auto layer = platform::Sprite::create();
        a->stage().addChild(layer);
        fillPitch(*layer);
        benchmark::DoNotOptimize(a->renderFrame());
        // Teardown is kept off the clock. The layer leaves the stage first, its pitch objects are
        // disposed of while it still holds them, and the extra frame draws the stage without them
        // before the next repetition begins.
        state.PauseTiming();
        a->stage().removeChild(layer);
        for (const auto& child : layer->children())
            if (auto o = std::dynamic_pointer_cast<base::PitchObject>(child)) o->dispose();
        a->renderFrame();
        state.ResumeTiming();
    }
}
// One build per repetition gives 15 separate samples for the median, instead of one average over
// several builds.
BENCHMARK(BM_PitchBuiltAndDrawn)->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_Goal3DStep(benchmark::State& state) {
    auto& a = app();
    auto goal = equipments::Goal3D::create();
    goal->set_position({400, 300});
    a->stage().addChild(goal);
    // The goal's first frame is drawn ahead of the loop, which leaves the timed part with just a
    // change of angle and its redraw.
    a->renderFrame();
    int step = 0;
    for (auto _ : state) {
        // The increment comes first, so the first step already differs from the starting count of
        // 0. With four iterations a repetition goes through angles 1 to 4, and the next repetition
        // starts again with a new goal.
        goal->set_angle(++step % 144);
        benchmark::DoNotOptimize(a->renderFrame());
    }
    a->stage().removeChild(goal);
    goal->dispose();
}
BENCHMARK(BM_Goal3DStep)->Iterations(4)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // An empty sink swallows trace output, so that it neither mixes with the results nor costs
    // printing time. It is set before the benchmarks create the application.
    platform::setTraceSink([](const std::string&) {});
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The medians are looked up by benchmark function name, so renaming a function means changing
    // its key here too.
    std::printf("61 objects built from records + first frame median: %.1f ms (target <= 100)\n",
                reporter.medians["BM_PitchBuiltAndDrawn"]);
    std::printf("3-D goal angle step + frame median: %.2f ms (target <= 8)\n", reporter.medians["BM_Goal3DStep"]);
    return 0;
}
