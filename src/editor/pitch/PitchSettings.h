#pragma once

#include <string>

namespace editor::pitch {

// The view settings of one canvas, shared by the canvas and its field drawing.
struct PitchSettings {
    std::string grassType = "vertical";
    bool showLines = true;
    bool showGoals = true;
    double fieldZoom = 1.0;
    int fieldId = 1;
    std::string backType = "blue_back";
    double panZoomCompXPos = 0;
    double panZoomCompYPos = 0;
};

} // namespace editor::pitch
