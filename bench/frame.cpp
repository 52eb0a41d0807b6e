// Frame cost on the headless stage: 200 vector sprites over a 4096 x 3072 bitmap scaled to a 1920 x 1080 stage.
// Prints the median time of one frame pass when one sprite moved (as in a drag), when the whole window is redrawn
// (resize, scene change), and when nothing changed (no drawing at all).
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Sprite.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

struct Scene {
    std::shared_ptr<Application> app;
    std::vector<std::shared_ptr<Sprite>> sprites;

    Scene() {
        app = Application::create({.width = 1920, .height = 1080, .backend = BackendKind::Headless});
        auto data = std::make_shared<BitmapData>(4096, 3072, false, 0xFF2E7D32);
        for (int i = 0; i < 64; ++i)
            data->fillRect({double(i * 64), double(i * 48), 64, 48}, 0xFFFFFFFF - uint32_t(i) * 0x030201);
        auto field = Bitmap::create(data, "auto", true);
        field->setScaleX(1920.0 / 4096.0);
        field->setScaleY(1080.0 / 3072.0);
        app->stage().addChild(field);
        for (int i = 0; i < 200; ++i) {
            auto s = Sprite::create();
            Graphics& g = s->graphics();
            g.lineStyle(2, 0x1E2A38);
            g.beginFill(0xF2C14E);
            g.drawRoundRect(-30, -20, 60, 40, 12);
            g.endFill();
            g.beginFill(0xC0392B, 0.8);
            g.drawCircle(0, 0, 12);
            g.endFill();
            s->setX(60 + (i % 20) * 92);
            s->setY(60 + (i / 20) * 100);
            s->setRotation(i * 7);
            app->stage().addChild(s);
            sprites.push_back(s);
        }
        // Settle: the first frames rasterise and resample what is kept afterwards.
        app->renderFrame();
        app->renderFrame();
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_ChangedFrame(benchmark::State& state) {
    Scene& s = scene();
    int step = 0;
    for (auto _ : state) {
        auto& sprite = s.sprites[size_t(step) % s.sprites.size()];
        sprite->setX(sprite->x() + ((step / 200) % 2 ? -3 : 3));
        ++step;
        s.app->runFrames(1);
    }
}

void BM_FullRedraw(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.app->stage().addDamage({0, 0, 1920, 1080});
        s.app->runFrames(1);
    }
}

void BM_UnchangedFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) s.app->runFrames(1);
}

} // namespace

BENCHMARK(BM_ChangedFrame)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
