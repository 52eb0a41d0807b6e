/*
 * Compares a rendered image with its golden pixel by pixel and tolerates a small share of
 * differing pixels. Update mode writes the golden and returns before any comparison. Otherwise a
 * missing golden or another size ends the check early, and a failure leaves images in the output
 * folder for inspection.
 */
#include "support/ImageMatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace testing_support {

void expectImageMatches(const platform::Image& image, const std::string& goldenPath, MatchOptions options) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(VELLORA_SOURCE_DIR) / goldenPath;
    const char* update = std::getenv("VELLORA_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites goldens; other values compare as usual.
    if (update && std::string(update) == "1") {
        fs::create_directories(golden.parent_path());
        ASSERT_TRUE(image.savePng(golden.string())) << "cannot write " << golden;
        return;
    }
    const platform::Image expected = platform::Image::loadPng(golden.string());
    const fs::path outDir = fs::path(VELLORA_BUILD_DIR) / "test-output";
    const std::string stem = golden.stem().string();
    // The diff is null when no pixels were compared; the actual image is written either way.
    auto writeFailure = [&](const platform::Image* diff) {
        fs::create_directories(outDir);
        image.savePng((outDir / (stem + ".actual.png")).string());
        if (diff) diff->savePng((outDir / (stem + ".diff.png")).string());
    };
    if (expected.empty()) {
        writeFailure(nullptr);
        FAIL() << "missing golden " << golden << " (VELLORA_UPDATE_GOLDEN=1 creates it)";
    }
    // Must come before the pixel loop, which uses one index for both images.
    if (expected.width != image.width || expected.height != image.height) {
        writeFailure(nullptr);
        FAIL() << "size " << image.width << "x" << image.height << " differs from golden " << expected.width << "x"
               << expected.height;
    }
    // Starts all white; mismatching pixels are painted red.
    platform::Image diff{image.width, image.height, std::vector<uint32_t>(image.pixels.size(), 0xFFFFFFFF)};
    size_t mismatches = 0;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        if (!platform::colorMatches(image.pixels[i], expected.pixels[i], options.channelTolerance)) {
            ++mismatches;
            diff.pixels[i] = 0xFFFF0000;
        }
    }
    const double ratio = double(mismatches) / double(image.pixels.size());
    // The limit itself passes: at 0.001, a 100x100 image may have 10 differing pixels, and 11
    // fail.
    if (ratio > options.maxMismatchRatio) {
        writeFailure(&diff);
        ADD_FAILURE() << mismatches << " pixels differ from " << golden << " (ratio " << ratio << "); see "
                      << outDir;
    }
}

} // namespace testing_support
