// Form controls. "html view" builds a view of a 40 KB page of headings, paragraphs and nested lists (target: at
// most 80 ms); "colour panel first/later" opens a colour dot's panel the first time (building its 240 cells) and
// again (targets: at most 25 ms and 2 ms); "text area keystroke" types one character into a text area holding
// 10,000 characters: the edit, the bookkeeping, the scroll update and the redraw (target: median at most 10 ms).
// Redraws are one frame as the program runs it (renderFrame would also copy the whole stage out for the tests).
#include "common/keyboard/XKeyboardManager.h"
#include "common/ui/ColorPicker.h"
#include "common/ui/components/HtmlView.h"
#include "common/ui/components/form/TextArea.h"
#include "constants/ManifestResources.h"
#include "platform/Application.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "qv/signals/XSignalManager.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Scene {
    std::shared_ptr<platform::Application> app =
        platform::Application::create({.width = 1080, .height = 670, .backend = platform::BackendKind::Headless});
    qv::signals::XSignalManager signals;
    common::keyboard::XKeyboardManager hub{signals};

    Scene() {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        hub.setup(app->stage());
        platform::setTraceSink([](const std::string&) {});
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

std::string page() {
    std::string text;
    for (int section = 0; text.size() < 40 * 1024; ++section) {
        text += "<h2>Section " + std::to_string(section) + "</h2>";
        text += "<p>Players warm up in pairs, passing along the <b>touchline</b> and back, then switch sides.</p>";
        text += "<ol><li><p>Short passes</p><ul><li><p>Left foot</p></li><li><p>Right foot</p></li></ul></li>"
                "<li><p>Long passes</p></li></ol><hr/>";
    }
    return text;
}

void BM_HtmlView(benchmark::State& state) {
    scene();
    const std::string text = page();
    for (auto _ : state) benchmark::DoNotOptimize(common::ui::components::HtmlView::create(text, 587));
}

void BM_ColourPanelFirst(benchmark::State& state) {
    auto& s = scene();
    for (auto _ : state) {
        state.PauseTiming();
        auto dot = common::ui::ColorPicker::create(0xFF0000);
        dot->setX(100);
        dot->setY(100);
        s.app->stage().addChild(dot);
        state.ResumeTiming();
        dot->onOpenColorPicker();
        s.app->runFrames(1);
        state.PauseTiming();
        dot->selector()->onCloseColorPicker();
        s.app->stage().removeChild(dot);
        state.ResumeTiming();
    }
}

void BM_ColourPanelLater(benchmark::State& state) {
    auto& s = scene();
    auto dot = common::ui::ColorPicker::create(0xFF0000);
    dot->setX(100);
    dot->setY(100);
    s.app->stage().addChild(dot);
    dot->onOpenColorPicker();
    dot->selector()->onCloseColorPicker();
    for (auto _ : state) {
        dot->onOpenColorPicker();
        s.app->runFrames(1);
        state.PauseTiming();
        dot->selector()->onCloseColorPicker();
        state.ResumeTiming();
    }
    s.app->stage().removeChild(dot);
}

void BM_TextAreaKeystroke(benchmark::State& state) {
    auto& s = scene();
    auto area = common::ui::components::form::TextArea::create(400, 300);
    std::string text;
    while (text.size() < 10000) text += "Keep the ball moving and talk to each other. ";
    text.resize(10000);
    area->set_value(text);
    s.app->stage().addChild(area);
    s.app->stage().setFocus(area->textField());
    area->setCaretIndex(5000);
    s.app->runFrames(1);
    for (auto _ : state) {
        s.app->input().typeText("a");
        s.app->runFrames(1);
    }
    s.app->stage().removeChild(area);
}

} // namespace

BENCHMARK(BM_HtmlView)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ColourPanelFirst)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ColourPanelLater)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_TextAreaKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* name;
        const char* label;
        double target;
    } figures[] = {{"BM_HtmlView", "html view, 40 KB page", 80},
                   {"BM_ColourPanelFirst", "colour panel, first opening", 25},
                   {"BM_ColourPanelLater", "colour panel, later opening", 2},
                   {"BM_TextAreaKeystroke", "text area keystroke, 10,000 characters", 10}};
    for (const auto& f : figures) {
        const auto found = reporter.medians.find(f.name);
        if (found == reporter.medians.end()) continue;
        std::printf("%s: median %.2f ms (target at most %.0f ms)\n", f.label, found->second, f.target);
    }
    return 0;
}
