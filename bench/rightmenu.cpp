// The right panel's five sections built with their stack, and one frame of a collapse (restack and render).
// Prints both medians (targets: at most 150 ms to build, at most 6 ms per collapse frame).
#include "common/keyboard/XKeyboardManager.h"
#include "constants/ManifestResources.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Trace.h"
#include "qv/signals/XSignalManager.h"
#include "rightmenu/EquipmentSlideIn.h"
#include "rightmenu/FormationsSlideIn.h"
#include "rightmenu/PlayersSlideIn.h"
#include "rightmenu/SessionSlideIn.h"
#include "rightmenu/ToolsSlideIn.h"
#include "rightmenu/common/SlideInContainer.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

constexpr double kSectionWidth = 270;

// Made once and shared by both benchmarks. The libraries are registered before the application
// exists, and the keyboard hub is set up after it because it needs the stage.
std::shared_ptr<platform::Application>& app() {
    static auto made = [] {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        for (const char* library : {"assets", "items", "tools", "players"})
            platform::Assets::registerLibrary(library,
                                              (std::filesystem::path(VELLORA_BUILD_DIR) / "lib" / library).string());
        auto application =
            platform::Application::create({.width = 320, .height = 670, .backend = platform::BackendKind::Headless});
        // The font-size lists take keys through the keyboard hub.
        static qv::signals::XSignalManager signals;
        // Both objects are static so that they outlive this lambda. signals is declared before
        // hub, which means it is built first and destroyed last, and the hub can rely on it
        // throughout.
        static common::keyboard::XKeyboardManager hub{signals};
        hub.setup(application->stage());
        return application;
    }();
    return made;
}

// The panel as the right panel builds it: five sections, stacked, collapsed.
std::shared_ptr<rightmenu::common::SlideInContainer> panel() {
    using namespace rightmenu;
    auto stack = rightmenu::common::SlideInContainer::create(kSectionWidth);
    // The order counts: BM_CollapseFrame takes the tools section as child 2 of the stack. Moving a
    // section here means changing that index.
    stack->addTabs({PlayersSlideIn::create(kSectionWidth, 500), EquipmentSlideIn::create(kSectionWidth, 550),
                    ToolsSlideIn::create(kSectionWidth, 500), SessionSlideIn::create(kSectionWidth, 300),
                    FormationsSlideIn::create(kSectionWidth, 500)});
    // Runs after the tabs are added, since it lays out the ones the stack holds.
    stack->alignTabs();
    return stack;
}

void BM_SectionsBuilt(benchmark::State& state) {
    auto& a = app();
    for (auto _ : state) {
        // Building the sections is inside the timed part along with their first frame. Removing
        // the stack is not, and it leaves the shared stage free for the next repetition.
        auto stack = panel();
        a->stage().addChild(stack);
        benchmark::DoNotOptimize(a->renderFrame());
        state.PauseTiming();
        a->stage().removeChild(stack);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SectionsBuilt)->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_CollapseFrame(benchmark::State& state) {
    auto& a = app();
    auto stack = panel();
    a->stage().addChild(stack);
    // Lets the new panel run for 12 frames before the clock matters, so that its first drawing
    // does not count as part of a collapse.
    a->runFrames(12);
    // The cast gives null if child 2 is not a SlideIn, and the loop uses the pointer without
    // checking it.
    const auto tools = std::dynamic_pointer_cast<rightmenu::common::SlideIn>(stack->getChildAt(2));
    bool expand = true;
    for (auto _ : state) {
        state.PauseTiming();
        // The first pass expands the section, as the panel starts collapsed, and the next one
        // collapses it. Eight iterations therefore time four steps in each direction.
        tools->set_minimized(!expand);
        expand = !expand;
        a->runFrames(1); // the transition starts
        state.ResumeTiming();
        a->runFrames(1); // one step: the stack restacks
        // The measured time is thus one run frame plus one explicit render, with the change of
        // state and its starting frame left out.
        benchmark::DoNotOptimize(a->renderFrame());
    }
    // The stage is shared, so a stack left here would be drawn in the next repetition's frames as
    // well.
    a->stage().removeChild(stack);
}
BENCHMARK(BM_CollapseFrame)->Iterations(8)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Traces are silenced before the benchmarks run, and so before app() first loads anything.
    platform::setTraceSink([](const std::string&) {});
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The keys must match the benchmark function names, which is how the reporter's medians are
    // looked up.
    std::printf("five sections with their stack built + first frame median: %.1f ms (target <= 150)\n",
                reporter.medians["BM_SectionsBuilt"]);
    std::printf("one collapse frame (restack + render) median: %.2f ms (target <= 6)\n",
                reporter.medians["BM_CollapseFrame"]);
    return 0;
}
