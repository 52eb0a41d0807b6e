#pragma once

#include "Pose.h"

#include <string>
#include <vector>

// The figure symbols: names, registration offsets and the SVG text of each.
namespace figuregen {

struct FigureSymbol {
    std::string name;
    int direction = 0;
    bool female = false, keeper = false, switched = false;
    double offsetX = 0, offsetY = 0;  // the placement offset the code uses; the anchor sits at minus it
};

// The 64 direction symbols of outfield players and goalkeepers.
std::vector<FigureSymbol> figureSymbols();

std::string figureSvg(const FigureSymbol& symbol, const PoseTable& poses);
std::string overheadSvg(bool keeper, double centreX, double centreY);
// Look-editor preview: "player0" (male) and "player1" (female), standing, facing the viewer.
std::string previewSvg(bool keeper, const PoseTable& poses);
// A plain grey figure without named parts.
std::string dummySvg(const PoseTable& poses);

}  // namespace figuregen
