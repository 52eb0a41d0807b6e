// The pitch canvas. "compose": one full composition of the 4096 × 3072 field of view 1 (blue back, both
// stripes, lines, goals) after four compositions with other options, so that no kept field can serve it: median
// time (target ≤ 400 ms) and the peak memory it adds, measured in a child process (VmHWM growth, target ≤ 150 MiB).
// Its baseline is a plain Cairo decode of the PNG files the composition reads. "second canvas": the field of a new
// canvas with the options another canvas already shows, made and flushed (target ≤ 20 ms). "load": setDrillDataX of a 100-object drill onto a fresh off-screen canvas,
// field included (target ≤ 1 s), and the object placement alone (target ≤ 200 ms). "render": that drill at
// 260 × 195 and 3152 × 2364 (targets ≤ 50 ms and ≤ 500 ms).
#include "drill/DrillData.h"
#include "constants/ManifestResources.h"
#include "editor/pitch/PitchArea.h"
#include "editor/pitch/PitchAreaFieldCache.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Xml.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

using editor::pitch::PitchArea;
using editor::pitch::PitchAreaField;
using editor::pitch::PitchSettings;

namespace {

platform::Application& app() {
    static auto a = platform::Application::create({.width = 320, .height = 240, .backend = platform::BackendKind::Headless});
    return *a;
}

void setUp() {
    app();
    static const bool once = [] {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        return true;
    }();
    (void)once;
    platform::Assets::setRoot(VELLORA_BUILD_DIR);
    PitchArea::setObjectFactory(std::make_shared<editor::pitch::StandardPitchObjects>());
}

std::shared_ptr<PitchSettings> fullSettings() {
    auto s = std::make_shared<PitchSettings>();
    s->grassType = "vertical_horizontal";
    return s;
}

long vmHwmKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// 22 players, 2 goalkeepers, 7 substitutes, 50 pieces of equipment and 19 drawings.
std::shared_ptr<drill::DrillData> hundredObjects() {
    std::ostringstream x;
    x << R"(<dril backType="blue_back" field="1" fieldZoom="1" grassType="vertical_horizontal" showGoals="true" showLines="true">)";
    x << R"(<players showName="true">)";
    for (int i = 0; i < 22; ++i) x << R"(<player childIndex=")" << i << R"(" xPos=")" << 4 * i << R"(" yPos="30"/>)";
    x << R"(</players><goalkeepers showName="true"><player xPos="50" yPos="5"/><player xPos="50" yPos="95"/></goalkeepers>)";
    x << R"(<subs showName="true">)";
    for (int i = 0; i < 7; ++i) x << R"(<sub xPos="96" yPos="10"/>)";
    x << R"(</subs><equipments>)";
    const char* kinds[] = {"ball", "cone", "disc", "hurdle", "pole"};
    for (int i = 0; i < 50; ++i)
        x << R"(<equipment type=")" << kinds[i % 5] << R"(" xPos=")" << 2 * i << R"(" yPos="60"/>)";
    x << R"(</equipments><tools>)";
    for (int i = 0; i < 19; ++i)
        x << R"(<tool type="penStraight" xPos=")" << 30 * i << R"(" yPos="400" points="0,0,40,40"/>)";
    x << "</tools></dril>";
    const auto doc = platform::parseXml(x.str());
    return drill::DrillData::loadXml(doc.document_element(), "bench");
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void applyOptions(PitchAreaField& field, const char* grass, bool lines, bool goals) {
    field.set_grassType(grass);
    field.set_showLines(lines);
    field.set_showGoals(goals);
    field.flush();
}

void BM_Compose(benchmark::State& state) {
    setUp();
    const auto field = PitchAreaField::create(fullSettings());
    field->flush();
    for (auto _ : state) {
        state.PauseTiming();
        applyOptions(*field, "vertical_horizontal", true, false);
        applyOptions(*field, "vertical_horizontal", false, true);
        applyOptions(*field, "vertical", true, true);
        applyOptions(*field, "horizontal", true, true);
        state.ResumeTiming();
        applyOptions(*field, "vertical_horizontal", true, true);
        benchmark::DoNotOptimize(field->composedImage());
    }
}

// What the composition of view 1 reads, decoded by Cairo alone.
void BM_ComposeBaselineDecode(benchmark::State& state) {
    setUp();
    const std::string folder = std::string(VELLORA_BUILD_DIR) + "/" + PitchAreaField::FOLDER;
    const char* files[] = {"blue.png", "1_pitch.png", "1_grassV.png", "1_grassH.png", "1_lines.png", "1_line.png", "1_goals.png"};
    for (auto _ : state) {
        for (const char* f : files) {
            cairo_surface_t* s = cairo_image_surface_create_from_png((folder + f).c_str());
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) state.SkipWithError(f);
            cairo_surface_destroy(s);
        }
    }
}

void BM_SecondCanvas(benchmark::State& state) {
    setUp();
    const auto first = PitchAreaField::create(fullSettings());
    first->flush();
    for (auto _ : state) {
        const auto second = PitchAreaField::create(fullSettings());
        second->flush();
        benchmark::DoNotOptimize(second->composedImage());
    }
}

// In a child process so that the high-water mark belongs to this composition only.
void BM_ComposePeakMemory(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) state.SkipWithError("pipe");
        const pid_t child = fork();
        if (child == 0) {
            editor::pitch::PitchAreaFieldCache::getInstance().clear(); // a composition, not a kept field
            std::ofstream("/proc/self/clear_refs") << "5"; // the high-water mark restarts from the present size
            const long before = vmHwmKiB();
            const auto field = PitchAreaField::create(fullSettings());
            field->flush();
            const long growth = vmHwmKiB() - before;
            if (write(pipeFds[1], &growth, sizeof growth) != sizeof growth) _exit(1);
            _exit(0);
        }
        long growth = 0;
        if (read(pipeFds[0], &growth, sizeof growth) != sizeof growth) state.SkipWithError("child");
        waitpid(child, nullptr, 0);
        close(pipeFds[0]);
        close(pipeFds[1]);
        state.counters["peak_MiB"] = growth / 1024.0;
    }
}

void BM_Load(benchmark::State& state) {
    setUp();
    const auto drill = hundredObjects();
    for (auto _ : state) {
        const auto canvas = PitchArea::create();
        canvas->pitchAreaField()->flush();
        const auto start = std::chrono::steady_clock::now();
        canvas->setDrillDataX(*drill);
        const double placing = msSince(start);
        canvas->pitchAreaField()->flush();
        state.SetIterationTime(msSince(start) / 1000);
        state.counters["placing_ms"] = placing;
    }
}

void BM_Render(benchmark::State& state) {
    setUp();
    const auto drill = hundredObjects();
    const auto canvas = PitchArea::create();
    canvas->setDrillDataX(*drill);
    canvas->pitchAreaField()->flush();
    const int width = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(canvas->renderToBitmapData(width));
}

} // namespace

BENCHMARK(BM_Compose)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ComposeBaselineDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SecondCanvas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ComposePeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Render)->Arg(260)->Arg(3152)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
