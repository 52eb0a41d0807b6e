// Help pages and the support request. "faq page" builds the FAQ page for 200 questions whose answers are about
// 1 KB of HTML each (target: at most 500 ms), beside the same page with empty answers as the baseline; "filter
// keystroke" is one more letter in that page's search field, filtering and reopening the first match (target: at
// most 30 ms); "support body" builds the multipart body of a 10 MB attachment and a 5 MB log with its boundary
// check (target: at most 100 ms), beside one plain copy of the same bytes as the baseline.
#include "api/RequestBody.h"
#include "common/keyboard/XKeyboardManager.h"
#include "constants/ManifestResources.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "popups/help/HelpFAQ.h"
#include "qv/signals/XSignalManager.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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
        for (const char* library : {"assets", "filelist", "help"})
            platform::Assets::registerLibrary(library, std::string(VELLORA_BUILD_DIR) + "/lib/" + library);
        platform::setTraceSink([](const std::string&) {});
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

popups::help::FaqList faqs(bool withAnswers) {
    popups::help::FaqList list;
    for (int i = 0; i < 200; ++i) {
        std::string answer;
        while (withAnswers && answer.size() < 1000)
            answer += "<p>Open the <b>drill</b> library, pick passing drill " + std::to_string(i) +
                      " and drag it onto the pitch; the players keep their colours.</p>";
        list.push_back({{"Question", "How do I use passing drill " + std::to_string(i) + "?"}, {"Answer", answer}});
    }
    return list;
}

void buildPage(benchmark::State& state, bool withAnswers) {
    scene();
    const auto list = faqs(withAnswers);
    for (auto _ : state) {
        auto page = popups::help::HelpFAQ::create(900, 500, list);
        state.PauseTiming();
        page->destroy();
        state.ResumeTiming();
    }
}

void BM_FaqPage(benchmark::State& state) { buildPage(state, true); }
void BM_FaqPageEmptyAnswers(benchmark::State& state) { buildPage(state, false); }

void BM_FilterKeystroke(benchmark::State& state) {
    auto& s = scene();
    auto page = popups::help::HelpFAQ::create(900, 500, faqs(true));
    s.app->stage().addChild(page);
    page->setInput("drill 1");
    bool longer = false;
    for (auto _ : state) {
        // "drill 1" ↔ "drill 12": the matches change every time, so the list is rebuilt.
        page->setInput(longer ? "drill 1" : "drill 12");
        longer = !longer;
    }
    s.app->stage().removeChild(page);
    page->destroy();
}

const std::string& bytes(std::size_t size, char fill) {
    static std::map<std::size_t, std::string> made;
    auto& text = made[size];
    if (text.empty()) text.assign(size, fill);
    return text;
}

void BM_SupportBody(benchmark::State& state) {
    const api::FileParts files{
        std::make_shared<api::APIFileUploadBase>("logs", "api.log", "text/plain", bytes(5 << 20, 'l')),
        std::make_shared<api::APIFileUploadBase>("attachment", "clip.bin", "application/octet-stream", bytes(10 << 20, 'a'))};
    const platform::Json data{{"data", {{"Name", "Sam"}, {"MessageBody", "Hello"}, {"FromEmailAddress", "s@e.com"}}}};
    for (auto _ : state) {
        const std::string boundary = api::makeBoundary(files, data);
        benchmark::DoNotOptimize(api::multipartBody(files, data, boundary));
    }
}

void BM_PlainCopy(benchmark::State& state) {
    const std::string& log = bytes(5 << 20, 'l');
    const std::string& attachment = bytes(10 << 20, 'a');
    for (auto _ : state) {
        std::string out;
        out += log;
        out += attachment;
        benchmark::DoNotOptimize(out);
    }
}

} // namespace

BENCHMARK(BM_FaqPage)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_FaqPageEmptyAnswers)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SupportBody)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* name;
        const char* baseline;
        const char* label;
        double target;
    } figures[] = {{"BM_FaqPage", "BM_FaqPageEmptyAnswers", "faq page, 200 questions with 1 KB answers", 500},
                   {"BM_FilterKeystroke", nullptr, "filter keystroke on that page", 30},
                   {"BM_SupportBody", "BM_PlainCopy", "support body, 10 MB attachment and 5 MB log", 100}};
    for (const auto& f : figures) {
        const auto found = reporter.medians.find(f.name);
        if (found == reporter.medians.end()) continue;
        std::printf("%s: median %.2f ms (target at most %.0f ms)", f.label, found->second, f.target);
        if (f.baseline && reporter.medians.count(f.baseline))
            std::printf(", baseline %.2f ms, ratio %.1f", reporter.medians[f.baseline],
                        found->second / reporter.medians[f.baseline]);
        std::printf("\n");
    }
    return 0;
}
