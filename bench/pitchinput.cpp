// Working on a pitch of 100 of the program's own objects (players, goalkeepers, substitutes, equipment and drawing
// tools, loaded from a drill) on the headless stage: the time of one pointer move while a selection rectangle
// spans all of them ("rectangle") and while all of them are dragged ("drag"), each with the next frame's render.
// Target for both: at most 8 ms per move (a quarter of the 33 ms frame). Baseline: one frame that redraws the
// whole stage with the same objects, nothing moved, the field and objects drawn afresh rather than from the bitmap
// the canvas keeps of them while they stay the same.
#include "constants/ManifestResources.h"
#include "drill/DrillData.h"
#include "editor/pitch/PitchArea.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Input.h"
#include "platform/Stage.h"
#include "platform/Xml.h"

#include <benchmark/benchmark.h>

#include <sstream>

using editor::pitch::PitchArea;

namespace {

// 22 players, 2 goalkeepers, 7 substitutes, 50 pieces of equipment and 19 drawings.
std::shared_ptr<drill::DrillData> hundredObjects() {
    std::ostringstream x;
    x << R"(<dril backType="blue_back" field="1" fieldZoom="1" grassType="vertical_horizontal" showGoals="true" showLines="true">)";
    x << R"(<players showName="true">)";
    for (int i = 0; i < 22; ++i) x << R"(<player childIndex=")" << i << R"(" xPos=")" << 10 + 3.5 * i << R"(" yPos=")" << 20 + 2 * i << R"("/>)";
    x << R"(</players><goalkeepers showName="true"><player xPos="50" yPos="5"/><player xPos="50" yPos="95"/></goalkeepers>)";
    x << R"(<subs showName="true">)";
    for (int i = 0; i < 7; ++i) x << R"(<sub xPos="96" yPos="10"/>)";
    x << R"(</subs><equipments>)";
    const char* kinds[] = {"ball", "cone", "disc", "hurdle", "pole"};
    for (int i = 0; i < 50; ++i)
        x << R"(<equipment type=")" << kinds[i % 5] << R"(" xPos=")" << 5 + 1.8 * i << R"(" yPos=")" << 40 + (i % 10) * 4 << R"("/>)";
    x << R"(</equipments><tools>)";
    for (int i = 0; i < 19; ++i)
        x << R"(<tool type="penStraight" xPos=")" << 40 + 30 * i << R"(" yPos="400" points="0,0,20,40"/>)";
    x << "</tools></dril>";
    const auto doc = platform::parseXml(x.str());
    return drill::DrillData::loadXml(doc.document_element(), "bench");
}

struct Pitch {
    std::shared_ptr<platform::Application> app =
        platform::Application::create({.width = 789, .height = 592, .backend = platform::BackendKind::Headless});
    std::shared_ptr<PitchArea> canvas;

    Pitch() {
        static const bool once = [] {
            constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
            return true;
        }();
        (void)once;
        platform::Assets::setRoot(VELLORA_BUILD_DIR);
        PitchArea::setObjectFactory(std::make_shared<editor::pitch::StandardPitchObjects>());
        canvas = PitchArea::create();
        canvas->resize(789, 592);
        app->stage().addChild(canvas);
        canvas->setDrillDataX(*hundredObjects());
        canvas->pitchAreaField()->flush();
        app->runFrames(2);
        app->renderFrame();
    }
};

void BM_RectangleMove(benchmark::State& state) {
    Pitch p;
    auto& input = p.app->input();
    input.mouseDown(2, 2);
    int i = 0;
    for (auto _ : state) {
        input.mouseMove(786 + (i++ % 2), 589);
        p.app->runFrames(1);
        benchmark::DoNotOptimize(p.app->renderFrame());
    }
    input.mouseUp(786, 589);
    state.counters["objects"] = double(p.canvas->pitchObjects().size());
    state.counters["selected"] = double(p.canvas->getSelectedObjects()->size());
}

void BM_DragMove(benchmark::State& state) {
    Pitch p;
    for (const auto& o : p.canvas->pitchObjects()) p.canvas->selectObject(o);
    // The selection is on screen before the press, as it is for a coach; the first move starts the drag.
    p.app->runFrames(1);
    p.app->renderFrame();
    const auto first = p.canvas->pitchObjects().front()->displayObject();
    const auto at = first->localToGlobal({0, 0});
    auto& input = p.app->input();
    input.mouseDown(at.x, at.y);
    p.app->runFrames(1);
    p.app->renderFrame();
    int i = 0;
    for (auto _ : state) {
        input.mouseMove(at.x + (i++ % 2 ? 3 : -3), at.y);
        p.app->runFrames(1);
        benchmark::DoNotOptimize(p.app->renderFrame());
    }
    input.mouseUp(at.x, at.y);
    state.counters["selected"] = double(p.canvas->getSelectedObjects()->size());
}

void BM_FullRedrawBaseline(benchmark::State& state) {
    Pitch p;
    // The field and objects' layer (the canvas's first child) is cached as a bitmap while it stays the same.
    p.canvas->getChildAt(0)->setCacheAsBitmap(false);
    for (auto _ : state) {
        p.app->stage().addDamage({0, 0, 789, 592});
        p.app->runFrames(1);
        benchmark::DoNotOptimize(p.app->renderFrame());
    }
}

} // namespace

BENCHMARK(BM_RectangleMove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragMove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullRedrawBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
