#include "drill/DrillPath.h"

#include "utils/SafePath.h"

#include <algorithm>
#include <cctype>

namespace drill {

namespace {

constexpr std::string_view kExtension = ".drl";
// Any absolute folder serves: only whether the path stays under it matters.
constexpr std::string_view kProbeRoot = "/drills";

bool endsWithExtension(std::string_view path) {
    // A bare ".drl" has no name before the extension and is refused.
    if (path.size() <= kExtension.size()) return false;
    const auto tail = path.substr(path.size() - kExtension.size());
    return std::equal(tail.begin(), tail.end(), kExtension.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

} // namespace

bool DrillPath::isAccepted(std::string_view path) {
    if (path.starts_with(':')) return path.find('\0') == std::string_view::npos;
    if (!endsWithExtension(path)) return false;
    const auto joined = utils::SafePath::join(kProbeRoot, path);
    // Something must remain after "/drills/", so a result that is only the root does not pass.
    return joined && joined->size() > kProbeRoot.size() + 1;
}

} // namespace drill
