// The training and match notes window: opening it to its first full frame (the copy of the open drill and both
// page previews) beside one 12-times picture render; a keystroke into a full description box (diff, mirror, cut
// search, layout pass, a rendered frame; median of 21); a 5,000-character paste into a box with room for a few
// words; and the processor time of 3 s of frames with the window open and idle. Targets: 2 s, 8 ms, 40 ms, 2 %.
#include "Main.h"
#include "drill/DrillData.h"
#include "editor/pitch/PitchArea.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/InputEvent.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "platform/Xml.h"
#include "popups/EditorAccess.h"
#include "popups/export/DrillDataSource.h"
#include "popups/trainingMatchNotes/NotesColumns.h"
#include "popups/trainingMatchNotes/TrainingMatchNotes.h"
#include "support/BuildFonts.h"
#include "support/TempHome.h"

#include "Measure.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using bench::Clock;
using bench::msSince;
using popups::trainingMatchNotes::TrainingMatchNotes;

namespace {

struct Editor : popups::EditorAccess {
    std::shared_ptr<editor::pitch::PitchArea> canvas = editor::pitch::PitchArea::create();
    std::shared_ptr<editor::pitch::PitchArea> openPitchArea() override { return canvas; }
    void populateDrillData(drill::DrillData&) override {}
    bool saveOnlyIfFileExists(std::shared_ptr<utils::FileSystemInterface>, std::optional<std::string>) override {
        return false;
    }
    bool hasUnsavedChanges() const override { return false; }
    void markChanged() override {}
};

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    testsupport::TempHome home;
    testsupport::useBuildFonts();
    platform::setTraceSink([](const std::string&) {});
    auto app = platform::Application::create({.width = 1080, .height = 670, .backend = platform::BackendKind::Headless});
    auto main = Main::create();
    app->stage().addChild(main);
    app->runFrames(3);
    editor::pitch::PitchArea::setObjectFactory(std::make_shared<editor::pitch::StandardPitchObjects>());
    auto editor = std::make_shared<Editor>();
    const auto drill = drill::DrillData::loadXml(
        platform::parseXml(bench::readText(std::string(VELLORA_FIXTURES_DIR) + "/drl/full-b.drl")), "Drill");
    // The canvas is the current scene, as the editor is once the program has started: the start-up screen and
    // its animation are gone by the time the window can be opened.
    main->set_currentScene(editor->canvas);
    editor->canvas->resize(789, 592);
    editor->canvas->setDrillDataX(*drill);
    popups::EditorAccess::registerEditor(editor);
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) app->advance(33);
    };

    auto baselineSource = popups::export_::DrillDataSource::create("");
    baselineSource->loadDrillData([](std::shared_ptr<drill::DrillData>) {});
    auto start = Clock::now();
    baselineSource->renderPitchBitmap(12, 1100.0 / 3, 275, 9)->dispose();
    const double baseline = msSince(start);

    // The same idle frames before the window opens: the editor's own canvas and the scene.
    const double bare0 = cpuMs();
    frames(90);
    const double bare = cpuMs() - bare0;

    start = Clock::now();
    const auto popup = TrainingMatchNotes::create();
    managers::PopupManager::get_instance()->showPopup(popup);
    while (popup->initStep() != 2) frames(1);
    frames(1);
    app->renderFrame();
    const double open = msSince(start);
    std::printf("open to the first full frame: %.0f ms (one 12x picture render %.0f ms, ratio %.2f) (target <= 2000)\n",
                open, baseline, open / baseline);

    const auto& form = *popup->trainingNotes()->_form;
    const auto area = form._descriptionTextArea->textField();
    std::string full;
    for (int i = 0; full.size() < 560; ++i) full += "word" + std::to_string(i) + " ";
    area->setText(full.substr(0, 500));
    app->stage().setFocus(area);
    area->setSelection(area->length(), area->length());
    app->input().typeText(" ");
    frames(6);
    std::vector<double> keys;
    for (int i = 0; i < 21; ++i) {
        area->setSelection(area->length(), area->length());
        start = Clock::now();
        app->input().typeText("x");
        app->advance(0);
        app->renderFrame();
        keys.push_back(msSince(start));
        frames(5);
    }
    std::vector<double> renders;
    for (int i = 0; i < 21; ++i) {
        start = Clock::now();
        app->renderFrame();
        renders.push_back(msSince(start));
    }
    std::printf("a keystroke into a full description box: median %.2f ms (a rendered frame alone %.2f ms, "
                "ratio %.2f) (target <= 8)\n",
                median(keys), median(renders), median(keys) / median(renders));

    const auto objective = form._objectivesTextArea->textField();
    objective->setText("Win the ball");
    app->stage().setFocus(objective);
    objective->setSelection(objective->length(), objective->length());
    app->input().typeText(" ");
    frames(6);
    platform::Clipboard::setText(std::string(4990, 'a').replace(0, 0, "many words "));
    start = Clock::now();
    app->input().keyDown(SDLK_v, platform::Mod::Ctrl);
    app->advance(0);
    app->renderFrame();
    std::printf("a 5,000-character paste into a box with room for a few words: %.1f ms (target <= 40)\n",
                msSince(start));

    frames(10);
    const double cpu0 = cpuMs();
    for (int i = 0; i < 90; ++i) {
        app->advance(33);
        app->renderFrame();
    }
    const double cpu = cpuMs() - cpu0;
    const double quiet0 = cpuMs();
    frames(90);
    const double quiet = cpuMs() - quiet0;
    std::printf("idle with the window open, 3 s of frames: %.1f %% of one core with every frame rendered (the "
                "headless renderer redraws the whole stage), %.1f %% without rendering, against %.1f %% for the same frames "
                "before it opened (target <= 2 %%)\n",
                cpu / 3000 * 100, quiet / 3000 * 100, bare / 3000 * 100);

    managers::PopupManager::get_instance()->closePopup(popup);
    frames(2);
    popups::EditorAccess::registerEditor({});
    editor->canvas->cleanup();
    editor::pitch::PitchArea::setObjectFactory(nullptr);
    return 0;
}
