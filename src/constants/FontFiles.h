#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace constants {

// A font as the program knows it: the registered name and the full path of its file.
struct FontDescription {
    std::string name;
    std::string fontPath;
};

// The one table of the program's fonts, in registration order: each registered name, the file the program asks
// for under "fonts/", and the free font that stands in for it (the build links the file name to it).
class FontFiles {
public:
    struct Entry {
        const char* name;     // registered name; wins over the family stored in the file
        const char* file;     // relative to the asset root
        const char* source;   // Debian stand-in
        const char* fallback; // used when source is not installed; may be empty
        int faceIndex;        // face inside a font collection
        const char* family;   // the stand-in's own family
    };

    static const std::array<Entry, 24>& all();
    // The ascender and descender (in em) of the face a registered name stands for, where its stand-in's differ
    // enough to move the designed lines: none for the others.
    static std::optional<std::pair<double, double>> originalLineMetrics(const std::string& name);
    // "fonts/Myriad Pro Bold.ttf" -> "fonts_myriad_pro_bold_ttf": lower case, anything but letters and digits "_".
    static std::string flatName(const std::string& file);
    // The description found by class name: "__ASSET__" (asset-level) or "__ASSET__TARVIK__" (text-level) followed
    // by the flat name of the file.
    static std::optional<FontDescription> forClassName(const std::string& className, const std::string& rootPath);
};

} // namespace constants
