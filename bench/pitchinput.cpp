// Working on a pitch of 100 objects on the headless stage: the time of one pointer move while a selection
// rectangle spans all of them ("rectangle") and while all of them are dragged ("drag"), each with the next
// frame's render. Target for both: at most 8 ms per move (a quarter of the 33 ms frame).
#include "editor/pitch/FakeItems.h"
#include "editor/pitch/PitchArea.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Input.h"
#include "platform/Stage.h"

#include <benchmark/benchmark.h>

using editor::pitch::PitchArea;

namespace {

struct Pitch {
    std::shared_ptr<platform::Application> app =
        platform::Application::create({.width = 789, .height = 592, .backend = platform::BackendKind::Headless});
    std::shared_ptr<PitchArea> canvas;

    Pitch() {
        platform::Assets::setRoot(VELLORA_BUILD_DIR);
        PitchArea::setObjectFactory(std::make_shared<pitch_test::FakeFactory>());
        canvas = PitchArea::create();
        canvas->resize(789, 592);
        app->stage().addChild(canvas);
        for (int i = 0; i < 100; ++i) {
            const auto item = pitch_test::FakeItem::create(i % 2 ? "cone" : "player");
            canvas->addPitchObject(item);
            canvas->setPitchObjectPosition(item, {100 + 6.0 * i, 150 + 3.0 * i});
        }
        app->runFrames(2);
        app->renderFrame();
    }
};

void BM_RectangleMove(benchmark::State& state) {
    Pitch p;
    auto& input = p.app->input();
    input.mouseDown(50, 100);
    int i = 0;
    for (auto _ : state) {
        input.mouseMove(720 + (i++ % 2), 560);
        p.app->runFrames(1);
        benchmark::DoNotOptimize(p.app->renderFrame());
    }
    input.mouseUp(720, 560);
    state.counters["selected"] = double(p.canvas->getSelectedObjects()->size());
}

void BM_DragMove(benchmark::State& state) {
    Pitch p;
    for (const auto& o : p.canvas->pitchObjects()) p.canvas->selectObject(o);
    const auto first = p.canvas->pitchObjects().front()->displayObject();
    auto& input = p.app->input();
    input.mouseDown(first->x(), first->y());
    int i = 0;
    for (auto _ : state) {
        input.mouseMove(first->x() + (i++ % 2 ? 3 : -3), first->y());
        p.app->runFrames(1);
        benchmark::DoNotOptimize(p.app->renderFrame());
    }
    input.mouseUp(first->x(), first->y());
}

} // namespace

BENCHMARK(BM_RectangleMove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragMove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30)->Repetitions(3)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
