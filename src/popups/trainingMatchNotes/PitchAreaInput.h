#pragma once

#include <string>
#include <vector>

namespace popups::trainingMatchNotes {

// One row of the pitch-area choice: both members hold the text shown.
struct PitchAreaOption {
    std::string data;
    std::string text;
};

// The pitch-area choice of the training notes. Drills store the row index, so the rows keep their order.
class PitchAreaInput {
public:
    // A new table of the 17 rows in stored-index order, built at every call (the named areas are translated then).
    static std::vector<PitchAreaOption> createPitchAreaTable();
    static PitchAreaOption createPitchArea(const std::string& name);
};

} // namespace popups::trainingMatchNotes
