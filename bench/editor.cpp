// The editor's start and save: process start to the first frame showing the editor (offline, headless), beside a
// bare start of the same executable, with the times the start passes its stages; the save of a 100-object drill
// split into its steps; peak resident memory after the start and after one save. Each start is a fresh process on
// a library that has seen the program before; the web service is out of reach (a refused port), so the language
// list falls back after the network layer's retries, as on a machine without a network.

#include "DrillGenerator.h"

#include "ApplicationMain.h"
#include "DocumentClass.h"
#include "Editor.h"
#include "Main.h"
#include "constants/ManifestResources.h"
#include "drill/DrillData.h"
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/Xml.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "utils/FileSystem.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

// The program's own start, up to the first rendered frame with the editor as the scene; then, when asked, the
// timed steps of a save and the peak memory.
int startChild(int fd, bool measureSave) {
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
    for (int i = 0; i < 20000 && !shownEditor(); ++i) {
        app->runFrames(1);
        // The language list answers on a thread of its own.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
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

    const auto editor = shownEditor();
    const auto drill = drill::DrillData::create("bench");
    drill->parse(platform::parseXml(bench_support::generatedDrill()).document_element());
    editor->setDrillData(*drill);
    app->runFrames(2);
    const std::size_t placed = editor->get_pitchArea()->pitchObjects().size();
    const auto store = utils::FileSystem::getDrillsFileSystem();
    const std::string path = "bench.drl";
    const std::string cache = settings::ApplicationSettings::get_LIBRARY_PATH() + "/Cache/bench";
    std::vector<double> thumbnail, populate, text, thumbnailWrite, preview, whole;
    double peakAfterOneSave = 0;
    for (int run = 0; run < 7; ++run) {
        auto t = Clock::now();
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
        t = Clock::now();
        editor->save(store, path);
        whole.push_back(msSince(t));
        if (run == 0) peakAfterOneSave = memoryMB("VmHWM:");
    }
    std::ostringstream figures;
    figures << median(thumbnail) << ' ' << median(populate) << ' ' << median(text) << ' ' << median(thumbnailWrite)
            << ' ' << median(preview) << ' ' << median(whole) << ' ' << peakAfterOneSave << ' ' << peakAfterStart << ' '
            << placed;
    say(fd, figures.str());
    std::_Exit(0);
}

// Runs this executable as a child with the mode; the lines it writes, each with the time since the fork. The start
// reports "application", "preloaded", "started" (the application object made) and "ready" (the editor's frame).
std::vector<std::pair<double, std::string>> runChild(const char* mode) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) std::exit(1);
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const std::string fd = std::to_string(pipeFds[1]);
        ::execl("/proc/self/exe", "bench_editor", mode, fd.c_str(), static_cast<char*>(nullptr));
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

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) {
        say(std::atoi(argv[2]), "ready");
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--start") == 0) return startChild(std::atoi(argv[2]), false);
    if (argc == 3 && std::strcmp(argv[1], "--start-and-save") == 0) return startChild(std::atoi(argv[2]), true);

    // A library that has seen the program before: onboarding accepted, the web service out of reach.
    const auto home = std::filesystem::temp_directory_path() / ("vellora-bench-editor-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("VELLORA_BACKEND", "headless", 1);
    const std::string library = settings::ApplicationSettings::get_LIBRARY_PATH();
    std::filesystem::create_directories(library + "/Drills");
    std::filesystem::create_directories(library + "/Cache");
    std::ofstream(library + "/store.json") << R"({"onboarding": true, "api.url": "https://127.0.0.1:9/", )"
                                           << '"' << Editor::KEY_NOTES_REMINDER << "\": false}";

    std::printf("load average before: %s (shared machine)\n", loadAverage().c_str());
    runChild("--start"); // warms the file cache
    std::vector<double> bare, start;
    std::map<std::string, std::vector<double>> stages;
    std::vector<double> cpu;
    for (int run = 0; run < 7; ++run) {
        const auto b = runChild("--bare");
        const auto s = runChild("--start");
        for (const auto& [at, stage] : s) {
            if (stage.rfind("cpu ", 0) == 0) cpu.push_back(std::stod(stage.substr(4)));
            else stages[stage].push_back(at);
        }
        if (b.empty() || stages["ready"].size() != std::size_t(run + 1)) {
            std::fprintf(stderr, "a child did not report\n");
            return 1;
        }
        bare.push_back(b[0].first);
    }
    start = stages["ready"];
    const auto saved = runChild("--start-and-save");
    std::printf("process start to the first frame showing the editor: %.0f ms median of 7 (target <= 1500); "
                "bare start of the same executable %.1f ms, ratio %.0f\n",
                median(start), median(bare), median(start) / std::max(median(bare), 0.001));
    std::printf("  medians since the fork: application %.0f ms, libraries preloaded %.0f ms, application object made "
                "%.0f ms, editor shown %.0f ms\n",
                median(stages["application"]), median(stages["preloaded"]), median(stages["started"]),
                median(stages["ready"]));
    std::printf("  processor time of the start up to the editor's frame: %.0f ms (the rest is waiting: the language "
                "list's retries)\n",
                median(cpu));
    if (saved.size() >= 3 && saved[0].second == "application" && saved.back().second.find(' ') != std::string::npos &&
        saved.back().second.rfind("cpu", 0) != 0) {
        double thumb, populate, text, thumbWrite, preview, whole, peak, peakAtStart, placed;
        std::istringstream in(saved.back().second);
        in >> thumb >> populate >> text >> thumbWrite >> preview >> whole >> peak >> peakAtStart >> placed;
        std::printf("objects placed from the drill: %.0f\n", placed);
        std::printf("save of a 100-object drill, median of 7: thumbnail %.1f ms, populateDrillData %.1f ms, "
                    "text write %.1f ms, thumbnail write %.1f ms, colour preview %.1f ms; steps together %.1f ms, "
                    "Editor::save %.1f ms (target <= 800)\n",
                    thumb, populate, text, thumbWrite, preview, thumb + populate + text + thumbWrite + preview, whole);
        std::printf("peak resident memory after the start: %.0f MB; after the start and one save: %.0f MB "
                    "(target <= 350)\n", peakAtStart, peak);
    } else {
        std::fprintf(stderr, "the save child did not report\n");
    }
    std::printf("load average after: %s\n", loadAverage().c_str());
    std::filesystem::remove_all(home);
    return 0;
}
