#pragma once

#include "platform/Image.h"

#include <string>

namespace testing_support {

struct MatchOptions {
    int channelTolerance = 3;
    double maxMismatchRatio = 0.001;
};

// Compares an image with a golden PNG (path relative to the source tree, e.g. "tests/golden/x.png"). On failure
// writes "<name>.actual.png" and "<name>.diff.png" into the build's test output folder and fails the test.
// VELLORA_UPDATE_GOLDEN=1 rewrites the golden instead.
void expectImageMatches(const platform::Image& image, const std::string& goldenPath, MatchOptions options = {});

} // namespace testing_support
