#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace popups::sessionPlanner {

class DrillVOModel;

// The drills whose pitch pictures have to be drawn, drawn on the main thread one step per frame so that the window
// keeps drawing while a session without previews opens: the drill placed on a canvas made for it, the picture drawn
// over the next frames, a band of rows each, and put into the cache (the canvas released), then the preview file
// handed to a worker, which writes it
// while the next drills are placed and drawn. One drill drawn at a time, in the order added, so that at most one
// canvas lives, and at most two previews being written. Without a running application the drawing happens at once.
// Main thread.
class PitchDrawQueue {
public:
    // `done` runs after the entry's last step, also when the entry has gone meanwhile (nothing is drawn for it).
    static void add(const std::shared_ptr<DrillVOModel>& entry, std::function<void()> done);
    // Drills added and not yet finished.
    static std::size_t pending();
    // True while a preview's worker is still writing it (its drill finishes in the first frame after that).
    static bool writing();
};

} // namespace popups::sessionPlanner
