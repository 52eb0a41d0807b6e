#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace utils {

class FileSystemInterface;

// A session names its drills by their paths in the drills root. When the coach renames or moves a drill or a folder
// of drills, the sessions of the library that name what moved are rewritten to its new paths, saved through the
// sessions store like any edit (journalled, so they go up and the other device's sessions follow).
class SessionDrillPaths {
public:
    // The session text with every drill path at `from` or below it (a folder) moved to `to`; nothing when the
    // text names none of them or does not read as a session.
    static std::optional<std::string> moved(const std::string& text, const std::string& from, const std::string& to);
    // Rewrites every session of the store that names a moved drill; a session changed on disk while it was rewritten
    // is left as it is. The item paths of the sessions written.
    static std::vector<std::string> follow(FileSystemInterface& sessions, const std::string& from,
                                           const std::string& to);

    // The program's sessions store, for the file lists' renames and moves; without one (tests), they follow
    // nothing. Main thread.
    using Provider = std::function<std::shared_ptr<FileSystemInterface>()>;
    static void setSessionsStore(Provider provider);
    // follow() on the program's sessions store, for a move made in the drills root.
    static void followInLibrary(const std::string& from, const std::string& to);
};

} // namespace utils
