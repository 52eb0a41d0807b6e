// A 6000 × 4000 JPEG chosen as the profile photo, on the program's root view on a headless stage:
//   ToCropDialog: the file read whole, decoded and the square crop dialog built, shown and drawn (target 1.5 s);
//   CropAndSave: "Crop and Save" pressed: the 1024-pixel square drawn from the picture and encoded as PNG, the dialog
//   closed (target 1 s). Beside them, the baseline: the same JPEG only decoded.
//   The last line gives the peak resident memory one whole choice adds to the idle stage (target 400 MB).
#include "managers/PopupManager.h"
#include "platform/BitmapData.h"
#include "platform/MouseEvent.h"
#include "platform/Trace.h"
#include "popups/account/Cropping11Popup.h"

#include "MainScene.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;
using popups::account::Cropping11Popup;
using popups::account::CropPopupBase;
constexpr int kWidth = 6000, kHeight = 4000;

bench::MainScene& scene() { return bench::mainScene("profilephoto"); }

double memoryMB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024.0;
    return 0;
}

// A camera-sized JPEG with some detail, written once.
const std::string& photoPath() {
    static const std::string path = [] {
        platform::BitmapData picture(kWidth, kHeight, false, 0xFF204060);
        for (int band = 0; band < kHeight; band += 40)
            picture.fillRect({0, double(band), double(kWidth), 20}, 0xFF000000u | std::uint32_t(band * 2654435761u >> 8));
        for (int column = 0; column < kWidth; column += 150)
            picture.fillRect({double(column), 0, 30, double(kHeight)}, 0xFFE0C080);
        const auto bytes = picture.encode(picture.rect(), platform::JpegOptions{85});
        const auto file = std::filesystem::temp_directory_path() / "vellora-bench-photo.jpg";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file.string();
    }();
    return path;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::shared_ptr<platform::BitmapData> decode(const std::string& bytes) {
    return platform::decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The chosen file read and decoded, the crop dialog built, shown and drawn, as the profile form does it.
std::shared_ptr<Cropping11Popup> openCrop() {
    auto popup = Cropping11Popup::create(decode(readWhole(photoPath())));
    managers::PopupManager::get_instance()->showPopup(popup);
    benchmark::DoNotOptimize(scene().app->renderFrame());
    return popup;
}

void cropAndSave(const std::shared_ptr<Cropping11Popup>& popup) {
    popup->getFooterButtonFromAction(CropPopupBase::CROP_ACTION)
        ->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
    benchmark::DoNotOptimize(popup->get_croppedScaledBitmapDataByteArray().size());
}

void closeAll() {
    auto* popups = managers::PopupManager::get_instance();
    while (popups->currentPopup()) popups->closePopup();
    scene().app->renderFrame();
}

void Baseline_DecodeOnly(benchmark::State& state) {
    const auto bytes = readWhole(photoPath());
    for (auto _ : state) benchmark::DoNotOptimize(decode(bytes));
}

void Photo_ToCropDialog(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto popup = openCrop();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        closeAll();
    }
}

void Photo_CropAndSave(benchmark::State& state) {
    for (auto _ : state) {
        const auto popup = openCrop();
        const auto start = Clock::now();
        cropAndSave(popup);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        closeAll();
    }
}

} // namespace

BENCHMARK(Baseline_DecodeOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Photo_ToCropDialog)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Photo_CropAndSave)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    platform::setTraceSink([](const std::string&) {});
    scene();
    photoPath();
    // Peak memory of one whole choice, above the idle stage, the high-water mark restarted first.
    const double idle = memoryMB("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";
    cropAndSave(openCrop());
    closeAll();
    const double peak = memoryMB("VmHWM:") - idle;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto median = [&](const char* name) { return reporter.medians[name]; };
    std::printf("to the crop dialog: %.0f ms (target 1500 ms, %.1f x a plain decode)\n", median("Photo_ToCropDialog"),
                median("Photo_ToCropDialog") / median("Baseline_DecodeOnly"));
    std::printf("crop and save: %.0f ms (target 1000 ms, %.1f x a plain decode)\n", median("Photo_CropAndSave"),
                median("Photo_CropAndSave") / median("Baseline_DecodeOnly"));
    std::printf("peak resident memory of one choice: %.1f MB above the idle stage (target 400 MB)\n", peak);
    std::filesystem::remove(photoPath());
    benchmark::Shutdown();
    return 0;
}
