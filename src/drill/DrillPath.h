#pragma once

#include <string_view>

namespace drill {

// The check every drill path from outside (a session file, the cloud) passes before it is read or written: a
// path relative to the drills root that stays under it and ends in ".drl" (any case), or a ready-made drill's
// path, which starts with ":" and never touches the disk.
class DrillPath {
public:
    static bool isAccepted(std::string_view path);
};

} // namespace drill
