#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace popups::sessionPlanner {

class DrillVOModel;

// The drills whose pitch pictures have to be drawn, drawn on the main thread one step per frame so that the window
// keeps drawing while a session without previews opens: first the picture into the cache (the canvas made, drawn
// and released at once), then the preview file on the next frame. One drill at a time, in the order added, so that
// at most one canvas lives. Without a running application the drawing happens at once. Main thread.
class PitchDrawQueue {
public:
    // `done` runs after the entry's last step, also when the entry has gone meanwhile (nothing is drawn for it).
    static void add(const std::shared_ptr<DrillVOModel>& entry, std::function<void()> done);
    // Drills added and not yet finished.
    static std::size_t pending();
};

} // namespace popups::sessionPlanner
