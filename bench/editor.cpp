// The editor's start and save: process start to the first frame showing the editor (headless), beside a bare
// start of the same executable, with the times the start passes its stages and its processor time; once with the
// web service out of reach (a refused port: the language list falls back after the network layer's attempts and
// pauses, as on a machine without a network) and once with the fake web service answering; the save of a
// 100-object drill split into its steps, and the time until its colour preview is on disk; peak resident memory
// after the start and after one save. Each start is a fresh process on a library that has seen the program before.
// --save-only: only the save's figures. --save-frames [N] [PAUSE]: N saves (50) one after another, every frame from
// each save until its preview is on disk, at the window's frame rate: longest, 99th percentile, count over 33 ms,
// the saves with a frame over 33 ms; the first save PAUSE ms (0) after the drill is opened, the frames running
// meanwhile, as a coach looks at a drill before saving it. Every child maps large blocks as the program does.

#include "DrillGenerator.h"

#include "ApplicationMain.h"
#include "DocumentClass.h"
#include "Editor.h"
#include "Main.h"
#include "constants/ManifestResources.h"
#include "drill/DrillData.h"
#include "drill/PreviewWriter.h"
#include "editor/pitch/PicturesOverFrames.h"
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "platform/Xml.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "support/FakeService.h"
#include "sync/FileSystem.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double memoryMB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024.0;
    return 0;
}

void say(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) < 0) std::_Exit(2);
}

std::shared_ptr<Editor> shownEditor() {
    const auto main = Main::get_instance();
    return main ? std::dynamic_pointer_cast<Editor>(main->get_currentScene()) : nullptr;
}

// The language list's way through the start, as marks the parent times: asked for, each failed attempt, loaded.
// The trace lines still go to standard output, as the program's do.
void markLanguageSteps(int fd) {
    platform::setTraceSink([fd, attempts = std::make_shared<std::atomic<int>>(0)](const std::string& line) {
        if (line.find("Language Manager: loadLanguageList()") != std::string::npos) say(fd, "list asked");
        else if (line.find("Attempt failed") != std::string::npos) say(fd, "attempt " + std::to_string(++*attempts));
        else if (line.find("onLanguagesLoaded()") != std::string::npos && line.find("Installing") == std::string::npos)
            say(fd, "languages loaded");
        const std::string text = line + "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    });
}

// Every frame from a save until its preview is on disk and a few after, over many saves: their distribution, and
// each save's longest frame. Reported as lines "frames" with all frame times and "longest" with each save's.
void saveFrames(int fd, platform::Application& app, int saves, int pauseMs) {
    const auto editor = shownEditor();
    const auto drill = drill::DrillData::create("bench");
    drill->parse(platform::parseXml(bench_support::generatedDrill()).document_element());
    editor->setDrillData(*drill);
    app.runFrames(2);
    for (const auto end = Clock::now() + std::chrono::milliseconds(pauseMs); Clock::now() < end;) {
        const auto frame = Clock::now();
        app.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, 33 - int(msSince(frame)))));
    }
    const auto store = utils::FileSystem::getDrillsFileSystem();
    std::ostringstream frames, longest, saveTimes;
    frames << "frames";
    longest << "longest";
    saveTimes << "saves";
    for (int run = 0; run < saves; ++run) {
        // The save and the frame it stands in, timed together: a click on the save button runs it in a frame.
        auto t = Clock::now();
        editor->save(store, std::string("bench.drl"));
        saveTimes << ' ' << msSince(t);
        app.runFrames(1);
        double slowest = msSince(t);
        frames << ' ' << slowest;
        auto onDisk = std::async(std::launch::async, [] { drill::PreviewWriter::waitIdle(); });
        int after = 0;
        while (editor::pitch::PicturesOverFrames::pending() > 0 ||
               onDisk.wait_for(std::chrono::seconds(0)) != std::future_status::ready || after++ < 3) {
            const auto frame = Clock::now();
            app.runFrames(1);
            const double ms = msSince(frame);
            frames << ' ' << ms;
            slowest = std::max(slowest, ms);
            // Frames back to back would run ahead of the workers; the window's loop waits for its next frame.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, 33 - int(ms))));
        }
        longest << ' ' << slowest;
    }
    say(fd, frames.str());
    say(fd, longest.str());
    say(fd, saveTimes.str());
}

// The program's own start, up to the first rendered frame with the editor as the scene; then, when asked, the
// timed steps of a save and the peak memory.
int startChild(int fd, bool measureSave, bool paced, int frameSaves = 0, int pauseMs = 0) {
    ApplicationMain::mapLargeBlocks();
    markLanguageSteps(fd);
    ApplicationMain::lockLibrary();
    auto app = platform::Application::create(ApplicationMain::windowAttributes(nullptr, {}));
    constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
    say(fd, "application");
    std::shared_ptr<DocumentClass> document;
    ApplicationMain::preload(*app, constants::ManifestResources::preloadLibraryNames, [&] {
        say(fd, "preloaded");
        document = ApplicationMain::start(app->stage());
        say(fd, "started");
    });
    if (paced) {
        // The headless clock follows real time, as the program's own loop runs: a frame at the window's frame
        // rate, what is handed over in between.
        const auto realStart = Clock::now();
        const std::int64_t fakeStart = platform::Clock::msSinceStart();
        while (!shownEditor() && msSince(realStart) < 20000) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            app->advance(fakeStart + std::int64_t(msSince(realStart)) - platform::Clock::msSinceStart());
        }
    } else {
        // Frames back to back, the language list answering on a thread of its own meanwhile.
        for (int i = 0; i < 20000 && !shownEditor(); ++i) {
            app->runFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    if (!shownEditor()) return 1;
    app->renderFrame();
    say(fd, "ready");
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    say(fd, "cpu " + std::to_string(ms(usage.ru_utime) + ms(usage.ru_stime)));
    const double peakAfterStart = memoryMB("VmHWM:");
    if (!measureSave) std::_Exit(0);
    if (frameSaves > 0) {
        saveFrames(fd, *app, frameSaves, pauseMs);
        std::_Exit(0);
    }

    const auto editor = shownEditor();
    const auto drill = drill::DrillData::create("bench");
    drill->parse(platform::parseXml(bench_support::generatedDrill()).document_element());
    editor->setDrillData(*drill);
    app->runFrames(2);
    const std::size_t placed = editor->get_pitchArea()->pitchObjects().size();
    const auto store = utils::FileSystem::getDrillsFileSystem();
    const std::string path = "bench.drl";
    const std::string cache = settings::ApplicationSettings::get_LIBRARY_PATH() + "/Cache/bench";
    std::vector<double> thumbnail, populate, text, thumbnailWrite, preview, whole, previewOnDisk, oldFrame, longest;
    double peakAfterOneSave = 0;
    for (int run = 0; run < 7; ++run) {
        // The frame a save stood in when it drew its preview at once: the same steps in one go.
        auto t = Clock::now();
        {
            const auto thumb = editor->renderThumbnail();
            editor->populateDrillData(*drill::DrillData::current());
            store->saveXML(path, drill::DrillData::getDrillXML());
            drill::DrillData::setFileThumbnail(path, *thumb);
            editor->renderPreviewAtTwiceTheSize(false)->dispose();
            app->runFrames(1);
            oldFrame.push_back(msSince(t));
            thumb->dispose();
        }
        t = Clock::now();
        const auto thumb = editor->renderThumbnail();
        thumbnail.push_back(msSince(t));
        t = Clock::now();
        editor->populateDrillData(*drill::DrillData::current());
        populate.push_back(msSince(t));
        t = Clock::now();
        store->saveXML(path, drill::DrillData::getDrillXML());
        text.push_back(msSince(t));
        t = Clock::now();
        drill::DrillData::setFileThumbnail(path, *thumb);
        thumbnailWrite.push_back(msSince(t));
        t = Clock::now();
        const auto picture = editor->renderPNGColor();
        drill::DrillData::savePNGToFile(*picture, "_Color.png", cache);
        picture->dispose();
        preview.push_back(msSince(t));
        thumb->dispose();
        // The save inside a frame, then the frames that follow until its preview is drawn, each timed.
        t = Clock::now();
        editor->save(store, path);
        whole.push_back(msSince(t));
        app->runFrames(1);
        double slowest = msSince(t);
        while (editor::pitch::PicturesOverFrames::pending() > 0) {
            const auto frame = Clock::now();
            app->runFrames(1);
            slowest = std::max(slowest, msSince(frame));
        }
        longest.push_back(slowest);
        // The preview follows on its writer; the next round starts once it is on disk.
        drill::PreviewWriter::waitIdle();
        previewOnDisk.push_back(msSince(t));
        if (run == 0) peakAfterOneSave = memoryMB("VmHWM:");
    }
    std::ostringstream figures;
    figures << median(thumbnail) << ' ' << median(populate) << ' ' << median(text) << ' ' << median(thumbnailWrite)
            << ' ' << median(preview) << ' ' << median(whole) << ' ' << peakAfterOneSave << ' ' << peakAfterStart << ' '
            << placed << ' ' << median(previewOnDisk) << ' ' << median(longest) << ' ' << median(oldFrame);
    say(fd, figures.str());
    if (const char* keep = std::getenv("VELLORA_KEEP_SAVE"))
        std::filesystem::copy(settings::ApplicationSettings::get_LIBRARY_PATH(), keep,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::_Exit(0);
}

// Runs this executable as a child with the mode; the lines it writes, each with the time since the fork. The start
// reports "application", "preloaded", "started" (the application object made) and "ready" (the editor's frame).
std::vector<std::pair<double, std::string>> runChild(const char* mode, std::vector<std::string> args = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) std::exit(1);
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        args.insert(args.begin(), mode);
        args.insert(args.begin(), "bench_editor");
        args.push_back(std::to_string(pipeFds[1]));
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    std::vector<std::pair<double, std::string>> lines;
    std::string pending;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        const double at = msSince(start);
        pending.append(buffer, std::size_t(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            lines.emplace_back(at, pending.substr(0, end));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return lines;
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// A library that has seen the program before: onboarding accepted, the web service at the address given.
void writeLibrary(const std::string& apiUrl, const std::string& caFile) {
    const std::string library = settings::ApplicationSettings::get_LIBRARY_PATH();
    std::filesystem::create_directories(library + "/Drills");
    std::filesystem::create_directories(library + "/Cache");
    std::ofstream out(library + "/store.json");
    out << R"({"onboarding": true, "api.url": ")" << apiUrl << '"';
    if (!caFile.empty()) out << R"(, "net.caBundle": ")" << caFile << '"';
    out << ", \"" << Editor::KEY_NOTES_REMINDER << "\": false}";
}

// Medians of 7 starts (each beside a bare start): wall and processor time, and the time of every stage and mark.
struct Starts {
    double bare = 0, ready = 0, cpu = 0;
    std::map<std::string, double> at;
};

std::optional<Starts> measureStarts(const char* mode) {
    runChild(mode); // warms the file cache (and, with the service answering, the library's language cache)
    std::vector<double> bare, cpu;
    std::map<std::string, std::vector<double>> stages;
    for (int run = 0; run < 7; ++run) {
        const auto b = runChild("--bare");
        const auto s = runChild(mode);
        for (const auto& [at, stage] : s) {
            if (stage.rfind("cpu ", 0) == 0) cpu.push_back(std::stod(stage.substr(4)));
            else stages[stage].push_back(at);
        }
        if (b.empty() || stages["ready"].size() != std::size_t(run + 1)) return std::nullopt;
        bare.push_back(b[0].first);
    }
    Starts starts{median(bare), median(stages["ready"]), median(cpu), {}};
    for (const auto& [stage, times] : stages) starts.at[stage] = median(times);
    return starts;
}

void printStages(const Starts& s) {
    std::printf("  medians since the fork: application %.0f ms, libraries preloaded %.0f ms, application object made "
                "%.0f ms, language list asked for %.0f ms, languages loaded %.0f ms, editor shown %.0f ms\n",
                s.at.at("application"), s.at.at("preloaded"), s.at.at("started"), s.at.at("list asked"),
                s.at.at("languages loaded"), s.ready);
}

void printSave(const std::vector<std::pair<double, std::string>>& saved) {
    if (saved.size() >= 3 && saved[0].second == "application" && saved.back().second.find(' ') != std::string::npos &&
        saved.back().second.rfind("cpu", 0) != 0) {
        double thumb, populate, text, thumbWrite, preview, whole, peak, peakAtStart, placed, onDisk, longest, oldFrame;
        std::istringstream in(saved.back().second);
        in >> thumb >> populate >> text >> thumbWrite >> preview >> whole >> peak >> peakAtStart >> placed >> onDisk >>
            longest >> oldFrame;
        std::printf("objects placed from the drill: %.0f\n", placed);
        std::printf("Editor::save of a 100-object drill: %.1f ms median of 7 (target <= 200); its colour preview on "
                    "disk %.1f ms after the save began\n",
                    whole, onDisk);
        std::printf("  the longest frame from the save until its preview is drawn: %.1f ms median of 7 (target <= 33); "
                    "the frame of a save that draws its preview at once, the same run: %.1f ms (load %s)\n",
                    longest, oldFrame, loadAverage().c_str());
        std::printf("  the save's steps one by one, median of 7: thumbnail %.1f ms, populateDrillData %.1f ms, "
                    "text write %.1f ms, thumbnail write %.1f ms, colour preview drawn, reduced and written %.1f ms; "
                    "together %.1f ms\n",
                    thumb, populate, text, thumbWrite, preview, thumb + populate + text + thumbWrite + preview);
        std::printf("peak resident memory after the start: %.0f MB; after the start and one save: %.0f MB "
                    "(target <= 350)\n", peakAtStart, peak);
    } else {
        std::fprintf(stderr, "the save child did not report\n");
    }
}

std::vector<double> numbersAfter(const std::vector<std::pair<double, std::string>>& lines, const std::string& name) {
    std::vector<double> values;
    for (const auto& [at, line] : lines)
        if (line.rfind(name + " ", 0) == 0 || line == name) {
            std::istringstream in(line.substr(name.size()));
            for (double v; in >> v;) values.push_back(v);
        }
    return values;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5))];
}

void printSaveFrames(const std::vector<std::pair<double, std::string>>& lines, int saves, int pauseMs) {
    const auto frames = numbersAfter(lines, "frames"), longest = numbersAfter(lines, "longest"),
               times = numbersAfter(lines, "saves");
    if (frames.empty() || longest.size() != std::size_t(saves)) {
        std::fprintf(stderr, "the save child did not report\n");
        return;
    }
    const auto over = [&](double ms) { return std::count_if(frames.begin(), frames.end(), [ms](double f) { return f > ms; }); };
    std::printf("%d saves, the first %d ms after the drill is opened, every frame from the save until its preview is "
                "on disk and 3 after (frames paced at 30 per second): %zu frames; longest %.1f ms, 99th percentile "
                "%.1f ms, median %.1f ms; over 33 ms: %td, over 16 ms: %td (load %s)\n",
                saves, pauseMs, frames.size(), percentile(frames, 1), percentile(frames, 0.99), percentile(frames, 0.5), over(33),
                over(16), loadAverage().c_str());
    std::printf("  each save's longest frame: median %.1f ms, 90th percentile %.1f ms, longest %.1f ms; "
                "Editor::save itself median %.1f ms, longest %.1f ms\n",
                percentile(longest, 0.5), percentile(longest, 0.9), percentile(longest, 1), percentile(times, 0.5),
                percentile(times, 1));
    // The first save after the start makes what later ones find made.
    std::printf("  the first save: its own frame %.1f ms, its longest %.1f ms, Editor::save %.1f ms\n", frames[0],
                longest[0], times[0]);
    std::string slow;
    for (std::size_t i = 0; i < longest.size(); ++i)
        if (longest[i] > 33) slow += " #" + std::to_string(i + 1) + " (" + std::to_string(int(longest[i] + 0.5)) + " ms)";
    std::printf("  saves with a frame over 33 ms: %td of %d%s\n",
                std::count_if(longest.begin(), longest.end(), [](double ms) { return ms > 33; }), saves, slow.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) {
        say(std::atoi(argv[2]), "ready");
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--start") == 0) return startChild(std::atoi(argv[2]), false, true);
    if (argc == 3 && std::strcmp(argv[1], "--start-unpaced") == 0)
        return startChild(std::atoi(argv[2]), false, false);
    if (argc == 3 && std::strcmp(argv[1], "--start-and-save") == 0) return startChild(std::atoi(argv[2]), true, false);
    if (argc == 5 && std::strcmp(argv[1], "--save-frames-child") == 0)
        return startChild(std::atoi(argv[4]), true, false, std::atoi(argv[2]), std::atoi(argv[3]));

    const auto home = std::filesystem::temp_directory_path() / ("vellora-bench-editor-" + std::to_string(::getpid()));
    const auto homeAnswered = home.string() + "-answered";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(homeAnswered);
    ::setenv("VELLORA_BACKEND", "headless", 1);
    std::printf("load average before: %s (shared machine)\n", loadAverage().c_str());

    // The web service out of reach.
    ::setenv("HOME", home.c_str(), 1);
    writeLibrary("https://127.0.0.1:9/", "");
    // Only the save's figures, for a quicker look at them.
    const bool saveOnly = argc == 2 && std::strcmp(argv[1], "--save-only") == 0;
    if (argc >= 2 && std::strcmp(argv[1], "--save-frames") == 0) {
        const std::string saves = argc >= 3 ? argv[2] : "50", pause = argc >= 4 ? argv[3] : "0";
        printSaveFrames(runChild("--save-frames-child", {saves, pause}), std::atoi(saves.c_str()),
                        std::atoi(pause.c_str()));
        std::filesystem::remove_all(home);
        std::filesystem::remove_all(homeAnswered);
        return 0;
    }
    if (saveOnly) {
        printSave(runChild("--start-and-save"));
        std::filesystem::remove_all(home);
        std::filesystem::remove_all(homeAnswered);
        return 0;
    }
    const auto unreachable = measureStarts("--start");
    const auto unreachableUnpaced = measureStarts("--start-unpaced");
    const auto saved = runChild("--start-and-save");
    // The fake web service answering, in a library of its own.
    ::setenv("HOME", homeAnswered.c_str(), 1);
    auto& service = testsupport::FakeService::get();
    writeLibrary(service.apiUrl(), service.caFile());
    const auto answered = measureStarts("--start");
    const auto answeredUnpaced = measureStarts("--start-unpaced");
    if (!unreachable || !unreachableUnpaced || !answered || !answeredUnpaced) {
        std::fprintf(stderr, "a child did not report\n");
        return 1;
    }

    const Starts& u = *unreachable;
    std::printf("process start to the first frame showing the editor, fake web service answering: %.0f ms wall "
                "(target <= 1000), %.0f ms processor time (target <= 400), median of 7; bare start %.1f ms\n",
                answered->ready, answered->cpu, answered->bare);
    printStages(*answered);
    std::printf("process start to the first frame showing the editor, web service unreachable: %.0f ms wall, "
                "%.0f ms processor time, median of 7; bare start %.1f ms\n",
                u.ready, u.cpu, u.bare);
    printStages(u);
    if (u.at.contains("attempt 4")) {
        const double asked = u.at.at("list asked"), loaded = u.at.at("languages loaded");
        std::printf("  the language list's waits: its 4 attempts and 3 pauses %.0f ms (%.0f%% of the wall; attempts "
                    "failed at +%.0f, +%.0f, +%.0f, +%.0f ms after it was asked for), the fallback to the event %.0f ms "
                    "(%.0f%%); before the list was asked for %.0f ms (%.0f%%), after it the editor and its frame "
                    "%.0f ms (%.0f%%)\n",
                    u.at.at("attempt 4") - asked, 100 * (u.at.at("attempt 4") - asked) / u.ready,
                    u.at.at("attempt 1") - asked, u.at.at("attempt 2") - asked, u.at.at("attempt 3") - asked,
                    u.at.at("attempt 4") - asked, loaded - u.at.at("attempt 4"),
                    100 * (loaded - u.at.at("attempt 4")) / u.ready, asked, 100 * asked / u.ready, u.ready - loaded,
                    100 * (u.ready - loaded) / u.ready);
    }
    std::printf("  the same starts with the headless frames drawn back to back instead of at the frame rate: "
                "answering %.0f ms wall, %.0f ms processor time; unreachable %.0f ms wall, %.0f ms processor time\n",
                answeredUnpaced->ready, answeredUnpaced->cpu, unreachableUnpaced->ready, unreachableUnpaced->cpu);
    printSave(saved);
    std::printf("load average after: %s\n", loadAverage().c_str());
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(homeAnswered);
    return 0;
}
