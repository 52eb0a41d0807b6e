#pragma once

#include "popups/sessionPlanner/LayoutType.h"
#include "popups/sessionPlanner/SelectedNotes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace popups::sessionPlanner {

// A session text's values as the model holds them, and the drills kept, each with its note choice for the
// session's layout type. Filled only by the reader; starts from the caller's defaults.
struct SessionText {
    struct Drill {
        std::string path;
        SelectedNotes notes;
    };
    std::string name, layout, date, hour, min, duration, level, objective;
    std::vector<Drill> drills;
};

// Reads session texts. Touches no file, store or display: what decides on drills and stored values is given.
class SessionReader {
public:
    struct Rules {
        std::function<bool(const std::string& path)> keepDrill;
        // A time or duration as read, to the form the model stores.
        std::function<std::string(std::string_view value)> toStored;
    };

    // Throws on a text that is no session: not XML, no element, or an objective holding an element.
    static SessionText read(std::string_view text, SessionText defaults, const Rules& rules);
    // The path of every drill element, in order. Throws as read does on text that is not XML.
    static std::vector<std::string> drillPaths(std::string_view text);
    static LayoutType layoutType(std::string_view layout) {
        return layout == "1" ? LayoutType::Notes4 : LayoutType::Notes2;
    }
};

} // namespace popups::sessionPlanner
