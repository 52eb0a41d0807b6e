#pragma once

#include <string>
#include <string_view>

namespace drill {

// Names of the colour previews in the library's Cache folder. The readable part alone is not one-to-one
// ("a/b.drl", "a_b.drl" and "a\b.drl" flatten alike), so the file name also carries a short hash of the exact path.
class PreviewName {
public:
    // The path with every "/" and then every "\" turned into "_".
    static std::string flattened(std::string_view itemPath);
    // The preview's file name: the flattened path without its ".drl", "-", eight hex digits, "_Color.png".
    static std::string colorFileName(std::string_view itemPath);
};

} // namespace drill
