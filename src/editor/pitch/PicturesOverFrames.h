#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class BitmapData;
} // namespace platform

namespace editor::pitch {

// Large pictures of a drill drawn on the main thread over several frames, so that the window keeps answering
// while they are drawn: the drill is read from its text and placed a few objects per frame on a canvas of its own
// (nothing is shared with the pitch on screen, which may change meanwhile), then drawn a few pieces per frame (the
// field, then the objects in their order), as many as the slowest pieces so far say fit into the frame's budget.
// The picture is byte for byte the one drawn in one pass. One picture at a time, in the order added; a picture
// added under the key of one not yet started takes its place. Without a running application the picture is drawn
// at once. Main thread.
class PicturesOverFrames {
public:
    // Given the picture, or null when it could not be drawn or another took its place.
    using Done = std::function<void(std::shared_ptr<platform::BitmapData> picture)>;

    // The drawing time a frame aims at.
    static constexpr double FRAME_BUDGET_MS = 8;

    static void add(const std::string& key, std::string drillText, int width, int height, Done done);
    // Draws every picture still waiting now, each done called in order.
    static void finishAll();
    // Pictures added and not yet finished.
    static std::size_t pending();
};

} // namespace editor::pitch
