// The settings window with 40 languages on offer: from construction to its first frame drawn (the run's first,
// then the median of later ones), beside a plain three-tab popup of the same size shown and drawn the same way.
// Target: 150 ms.
#include "language/FallbackLanguage2.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Trace.h"
#include "popups/Popup.h"
#include "popups/settings/Settings.h"
#include "store/Store.h"

#include "MainScene.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// Compares opening the settings window with opening a bare popup that has the same size and number
// of tabs. A list of languages is put in the store first, then one settings window is timed on its
// own before the benchmark library starts. The benchmarks then repeat the same steps for both
// windows: construct, show, draw, report the time, and close everything so that each opening
// starts without a popup.
constexpr int kLanguages = 40;

bench::MainScene& scene() { return bench::mainScene("settings"); }

// English first, then 39 more with a few texts each; every fifth is a CJK code so both font paths are drawn.
void offerLanguages() {
    auto records = platform::Json::array();
    auto english = language::FallbackLanguage2::getEN().front();
    english["Name"] = "English";
    records.push_back(english);
    for (int i = 1; i < kLanguages; ++i) {
        // Of the 39 made-up languages seven are CJK: 10, 20 and 30 get ZH, and 5, 15, 25 and 35
        // get JA. Codes therefore repeat, while the Ids count on from 2. The others have a code of
        // their own, such as L7.
        const bool cjk = i % 5 == 0;
        const std::string code = cjk ? (i % 10 == 0 ? "ZH" : "JA") : "L" + std::to_string(i);
        records.push_back({{"Id", i + 1},
                           {"Code", code},
                           {"Name", cjk ? "日本語 " + std::to_string(i) : "Language " + std::to_string(i)},
                           {"Translations", {{{"Key", "9987"}, {"Value", "Account " + std::to_string(i)}},
                                             {{"Key", "10108"}, {"Value", "Info " + std::to_string(i)}}}}});
    }
    // The list must be in the store before the manager is asked to load, so that it is there when
    // the manager looks for it.
    store::Store::get_instance()->put(language::LanguageManager::LANGUAGES_KEY, records);
    auto manager = language::LanguageManager::getInstance();
    manager->loadFallback();
    manager->loadMessages("EN");
}

double showAndDraw(const std::function<std::shared_ptr<popups::Popup>()>& make) {
    auto& s = scene();
    const auto start = std::chrono::steady_clock::now();
    // The factory is called inside the timed span, so construction counts along with showing and
    // drawing.
    managers::PopupManager::get_instance()->showPopup(make());
    benchmark::DoNotOptimize(s.app->renderFrame());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Closes popups one by one until none is current, then draws a frame, so that clearing the screen
// is not charged to the next opening.
void closeAll() {
    auto* popups = managers::PopupManager::get_instance();
    while (popups->currentPopup()) popups->closePopup();
    scene().app->renderFrame();
}

std::shared_ptr<popups::Popup> makeSettings() { return popups::settings::Settings::create(); }

std::shared_ptr<popups::Popup> makePlainTabs() {
    popups::Popup::Options options;
    options.showFooter = false;
    // The tab list is optional and must be given a value before tabs can be pushed into it.
    options.tabs.emplace();
    for (const char* id : {"account", "language", "about"}) {
        popups::PopupTabDescriptor tab;
        tab.id = tab.title = id;
        options.tabs->push_back(std::move(tab));
    }
    return popups::Popup::create(popups::settings::Settings::WIDTH, popups::settings::Settings::HEIGHT,
                                 std::move(options));
}

void run(benchmark::State& state, std::shared_ptr<popups::Popup> (*make)()) {
    for (auto _ : state) {
        state.SetIterationTime(showAndDraw(make) / 1000);
        // The reported time is the one set by hand above; pausing also keeps the closing out of
        // the library's own timers.
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
}

void BM_SettingsOpenedAndDrawn(benchmark::State& state) { run(state, makeSettings); }
BENCHMARK(BM_SettingsOpenedAndDrawn)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_PlainTabsOpenedAndDrawn(benchmark::State& state) { run(state, makePlainTabs); }
BENCHMARK(BM_PlainTabsOpenedAndDrawn)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    platform::setTraceSink([](const std::string&) {});
    scene();
    offerLanguages();
    // Taken before any benchmark opens the window, so costs that arise only once fall into this
    // figure and not into the later median. It comes after the languages are in place, and the
    // window is closed before the run starts.
    const double firstMs = showAndDraw(makeSettings);
    closeAll();
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double settings = reporter.medians["BM_SettingsOpenedAndDrawn"];
    const double plain = reporter.medians["BM_PlainTabsOpenedAndDrawn"];
    std::printf("settings popup, %d languages, first of the run: construction to first frame %.1f ms (target <= 150)\n",
                kLanguages, firstMs);
    std::printf("settings popup, %d languages, later median: %.1f ms (target <= 150)\n", kLanguages, settings);
    // The size in this text is typed in, while the popup takes its size from the settings window's
    // constants; a change there needs this text changed as well.
    std::printf("baseline: plain 1000 x 600 three-tab popup median %.1f ms; settings / baseline = %.2f\n", plain,
                plain > 0 ? settings / plain : 0.0);
    return 0;
}
