#pragma once

#include <array>
#include <string>

namespace editor::pitch {

// One pitch view: the frame number drill files store and the face that orients the pitch and the figures.
struct PitchViewEntry {
    int frame = 0;
    std::string face;
};

// Position n (counted from 1) holds the view of pitch id n for n = 1 to 49; position 50 repeats position 1
// so that the frame lookup and the wrap rule see a table of 50.
const std::array<PitchViewEntry, 50>& pitchViewTable();

// The view of pitch id 1 to 50.
const PitchViewEntry& pitchViewEntry(int pitchId);

} // namespace editor::pitch
