#pragma once

#include <string>

namespace constants {

// The asset path of one embedded font file ("fonts/MyriadPro-Regular.otf").
class FontPath {
public:
    explicit FontPath(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    // The name the font at this path is registered under, through the asset system's font asset; throws
    // platform::Error naming the path when there is no such font.
    std::string getName() const;

    bool operator==(const FontPath&) const = default;

private:
    std::string path_;
};

} // namespace constants
