// A list of 1000 drop-down rows in a base list's scroll view. "build" is the time to make and add the rows and
// measure the content (target: at most 300 ms); "wheel frame" the time of one frame while a wheel scroll eases
// the list: the content's bounds query plus the render (target: median at most 5 ms), beside the same frame on a
// list of 20 rows (two views' worth), the cost of the rows a frame can show.
#include "common/keyboard/XKeyboardManager.h"
#include "common/ui/components/BaseList.h"
#include "common/ui/components/DropDownListItem.h"
#include "constants/ManifestResources.h"
#include "constants/Typography.h"
#include "platform/Application.h"
#include "platform/MouseEvent.h"
#include "qv/signals/XSignalManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace common::ui::components;

namespace {

constexpr int kRows = 1000;

// A base list that turns its data source into drop-down rows, as the application's lists do.
class RowList : public BaseList {
public:
    static std::shared_ptr<RowList> create() {
        std::shared_ptr<RowList> list(new RowList());
        list->init();
        return list;
    }
    void commitData() override {
        const auto format = constants::Typography::getFormatDropDownListItemText();
        for (std::size_t i = 0; i < _dataSource->size(); ++i) {
            auto row = DropDownListItem::create(get_actualWidth(), 40, format);
            row->set_data((*_dataSource)[i]);
            row->setY(static_cast<double>(i) * 40);
            addItem(row);
        }
        updateScrollContainer();
    }

private:
    RowList() : BaseList(300, 400) {}
};

struct Scene {
    std::shared_ptr<platform::Application> app =
        platform::Application::create({.width = 400, .height = 450, .backend = platform::BackendKind::Headless});
    qv::signals::XSignalManager signals;
    common::keyboard::XKeyboardManager hub{signals};
    nlohmann::ordered_json records = nlohmann::ordered_json::array();

    Scene() {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        for (int i = 0; i < kRows; ++i) records.push_back({{"text", "Entry " + std::to_string(i)}, {"data", i}});
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_Build(benchmark::State& state) {
    auto& s = scene();
    for (auto _ : state) {
        auto list = RowList::create();
        list->set_dataSource(s.records);
        benchmark::DoNotOptimize(list);
    }
}

void BM_WheelFrame(benchmark::State& state) {
    auto& s = scene();
    auto list = RowList::create();
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (int i = 0; i < state.range(0); ++i) records.push_back(s.records[std::size_t(i)]);
    list->set_dataSource(records);
    s.app->stage().addChild(list);
    s.app->renderFrame();
    auto& view = *list->getScrollContainer();
    for (auto _ : state) {
        if (view._scrollDelta == 0) {
            state.PauseTiming();
            if (view.get_scrollY() <= -(view.currentHeight() - view.height()) + 100) view.set_scrollY(0);
            s.app->input().wheel(100, 100, -3);
            state.ResumeTiming();
        }
        view.enterFrameHandler();
        s.app->renderFrame();
    }
    s.app->stage().removeChild(list);
}

} // namespace

BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WheelFrame)->Arg(kRows)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK_MAIN();
