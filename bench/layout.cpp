// A dialog-sized layout tree: a column of 60 rows, each a box holding an icon label, a spacer and a label.
// "build" is the time to create the whole tree (target: at most 40 ms); "resize" the time of one resize of the
// column and every row in it (target: at most 4 ms).
#include "common/ui/Box.h"
#include "common/ui/Col.h"
#include "common/ui/IconLabel.h"
#include "common/ui/Image.h"
#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "constants/ManifestResources.h"
#include "platform/Application.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace common::ui;

namespace {

constexpr int kRows = 60;

void useBuildFonts() {
    static const bool done = [] {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        return true;
    }();
    (void)done;
}

std::shared_ptr<Col> buildDialog() {
    useBuildFonts();
    Ordered::Items rows;
    for (int i = 0; i < kRows; ++i) {
        auto icon = Image::create("shape:circle", true, 16, 16);
        auto iconLabel = IconLabel::create(icon, 6, "Entry " + std::to_string(i), std::nullopt, 180, 24);
        Ordered::Items parts{iconLabel, Spacer::create(20, 24), Label::create("Value " + std::to_string(i * 7))};
        auto row = Row::create(&parts, 400, 24, 0, 1, 0, "start", "center");
        rows.push_back(Box::create(row, 420, 28, 0xF0F0F0, 1, 4, 2, "left", "middle"));
    }
    auto col = Col::create(&rows, 440, kRows * 30.0);
    col->set_spacing(2);
    return col;
}

void BM_Build(benchmark::State& state) {
    auto app = platform::Application::create({.width = 800, .height = 600, .backend = platform::BackendKind::Headless});
    for (auto _ : state) benchmark::DoNotOptimize(buildDialog());
}

void BM_Resize(benchmark::State& state) {
    auto app = platform::Application::create({.width = 800, .height = 600, .backend = platform::BackendKind::Headless});
    auto col = buildDialog();
    double width = 420;
    for (auto _ : state) {
        width = width == 420 ? 380 : 420;
        col->resize(width + 20, std::nullopt);
        for (const auto& child : col->get_children()) {
            auto& box = static_cast<Box&>(*child);
            box.resize(width, std::nullopt);
            static_cast<Row&>(*box.get_content()).resize(width - 20, std::nullopt);
        }
    }
}

} // namespace

BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Resize)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_MAIN();
