// Form controls. "html view" builds a view of a 40 KB page of headings, paragraphs and nested lists (target: at
// most 80 ms); "colour panel first/later" opens a colour dot's panel the first time (building its 240 cells) and
// again (targets: at most 25 ms and 2 ms); "text area keystroke" types one character into a text area holding
// 10,000 characters: the edit, the bookkeeping, the scroll update and the redraw (target: median at most 10 ms).
// Redraws are one frame as the program runs it (renderFrame would also copy the whole stage out for the tests).
// Baselines, printed as ratios: the page's texts in bare fields, and a frame redrawing the open panel.
#include "common/keyboard/XKeyboardManager.h"
#include "common/ui/ColorPicker.h"
#include "common/ui/components/HtmlView.h"
#include "common/ui/components/form/TextArea.h"
#include "constants/ManifestResources.h"
#include "platform/Application.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/Trace.h"
#include "qv/signals/XSignalManager.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// The page's sections, each as its parts: heading, paragraph, then the list items' texts.
const char* const kParagraph =
    "Players warm up in pairs, passing along the <b>touchline</b> and back, then switch sides.";
const char* const kItems[] = {"Short passes", "Left foot", "Right foot", "Long passes"};

std::string page() {
    std::string text;
    for (int section = 0; text.size() < 40 * 1024; ++section) {
        text += "<h2>Section " + std::to_string(section) + "</h2>";
        text += std::string("<p>") + kParagraph + "</p>";
        text += std::string("<ol><li><p>") + kItems[0] + "</p><ul><li><p>" + kItems[1] + "</p></li><li><p>" + kItems[2] +
                "</p></li></ul></li><li><p>" + kItems[3] + "</p></li></ol><hr/>";
    }
    return text;
}

void BM_HtmlView(benchmark::State& state) {
    scene();
    const std::string text = page();
    for (auto _ : state) benchmark::DoNotOptimize(common::ui::components::HtmlView::create(text, 587));
}

// Baseline: the text engine's floor for the page: each heading, paragraph and list item text in a wrapped field
// of the view's width, measured and stacked in one sprite (no parse, no labels, no nesting).
void Baseline_PageTextFields(benchmark::State& state) {
    scene();
    const std::string text = page();
    int sections = 0;
    for (std::size_t at = text.find("<h2>"); at != std::string::npos; at = text.find("<h2>", at + 1)) ++sections;
    std::vector<std::string> texts;
    for (int section = 0; section < sections; ++section) {
        texts.push_back("Section " + std::to_string(section));
        texts.push_back(kParagraph);
        for (const char* item : kItems) texts.push_back(item);
    }
    const platform::TextFormat format(common::ui::components::HtmlView::create("", 587)->XHTML_PARAGRAPH_TEXTFORMAT);
    for (auto _ : state) {
        auto page = platform::Sprite::create();
        double y = 0;
        for (const std::string& t : texts) {
            auto field = platform::TextField::create();
            field->setSelectable(false);
            field->setWordWrap(true);
            field->setMultiline(true);
            field->setDefaultTextFormat(format);
            field->setHtmlText(t);
            field->setWidth(587);
            field->setHeight(field->textHeight() + 10);
            field->setY(y);
            y += field->height();
            page->addChild(field);
        }
        benchmark::DoNotOptimize(page);
    }
}

// A colour dot on the stage, where the panel opens beside it.
std::shared_ptr<common::ui::ColorPicker> placedPicker(Scene& s) {
    auto dot = common::ui::ColorPicker::create(0xFF0000);
    dot->setX(100);
    dot->setY(100);
    s.app->stage().addChild(dot);
    return dot;
}

void BM_ColourPanelFirst(benchmark::State& state) {
    auto& s = scene();
    for (auto _ : state) {
        state.PauseTiming();
        auto dot = placedPicker(s);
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
    auto dot = placedPicker(s);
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

// Baseline: one frame redrawing the open panel after it moved by a pixel, without opening it.
void Baseline_ColourPanelFrame(benchmark::State& state) {
    auto& s = scene();
    auto dot = placedPicker(s);
    dot->onOpenColorPicker();
    s.app->runFrames(1);
    const auto panel = dot->selector();
    double step = 1;
    for (auto _ : state) {
        panel->setX(panel->x() + step);
        step = -step;
        s.app->runFrames(1);
    }
    panel->onCloseColorPicker();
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
BENCHMARK(Baseline_PageTextFields)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ColourPanelFirst)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ColourPanelLater)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Baseline_ColourPanelFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);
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
    const std::map<std::string, std::pair<const char*, const char*>> baselines = {
        {"BM_HtmlView", {"Baseline_PageTextFields", "its text in bare fields"}},
        {"BM_ColourPanelLater", {"Baseline_ColourPanelFrame", "a frame redrawing the open panel"}}};
    for (const auto& f : figures) {
        const auto found = reporter.medians.find(f.name);
        if (found == reporter.medians.end()) continue;
        std::printf("%s: median %.2f ms (target at most %.0f ms)", f.label, found->second, f.target);
        const auto base = baselines.find(f.name);
        if (base != baselines.end()) {
            const auto b = reporter.medians.find(base->second.first);
            if (b != reporter.medians.end() && b->second > 0)
                std::printf(", %.2f x its baseline, %s %.2f ms", found->second / b->second, base->second.second, b->second);
        }
        std::printf("\n");
    }
    return 0;
}
