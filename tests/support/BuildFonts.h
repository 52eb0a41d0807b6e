#pragma once

#include "constants/ManifestResources.h"

namespace testsupport {

// The build folder's fonts and manifest, set up once per test program (font registration is for good).
inline void useBuildFonts() {
    static const bool done = [] {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        return true;
    }();
    (void)done;
}

} // namespace testsupport
