#pragma once

#include "platform/Json.h"

#include <string>
#include <vector>

namespace constants {

// What the program needs beside its executable: the fonts under "fonts/" and the asset libraries. Main thread.
class ManifestResources {
public:
    struct LibraryLocation {
        const char* name;
        const char* location; // relative to rootPath
    };
    // The asset libraries in preload order; the last is the manifest of the loose files.
    static const std::vector<LibraryLocation>& libraries();

    // Folder of the fonts and libraries; ends with "/" once init has run.
    static inline std::string rootPath;
    // Libraries already loaded when init ran, and the names the preloader must still load, in order.
    static inline std::vector<std::string> preloadLibraries;
    static inline std::vector<std::string> preloadLibraryNames;

    // Fixes rootPath (config's "rootPath", else the program folder), registers the fonts and tells the asset
    // system where each library lies. A font file that cannot be read is logged; its text uses the default font.
    static void init(const platform::Json& config = nullptr);
};

} // namespace constants
