#pragma once

namespace popups::sessionPlanner {

// Which notes a printed page shows for one drill.
struct SelectedNotes {
    bool objective = false;
    bool description = false;
    bool coaching = false;
    bool progression = false;
    bool operator==(const SelectedNotes&) const = default;
};

} // namespace popups::sessionPlanner
