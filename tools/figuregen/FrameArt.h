#pragma once

#include "Body.h"

#include <map>
#include <string>

// One posed figure seen from one of the eight directions, as SVG path data ready to be grouped into named parts.
// Every piece of flesh and cloth is cut back around whatever lies in front of it, so each part can be drawn and
// tinted on its own, and a dark underlay shows through the cuts as the inner outlines.
namespace figuregen {

struct View {
    int direction = 0;  // 0 faces the viewer, 2 looks to screen right, 4 faces away
    P2 anchor;          // where the ground point between the ankles lands in the symbol
};

struct FrameArt {
    std::string underlay;               // the dark silhouette behind everything
    std::map<Part, std::string> fills;  // one flat region per part
    std::string hoops, stripes;         // horizontal and vertical shirt stripes, inside the chest
    std::string hairCap;                // hair over the head
    std::string shading;                // translucent shade on the side away from the light
    std::string eyes;
};

FrameArt drawFrame(const Figure3D& figure, const View& view);

// Number text with at most one decimal and no leading zero, as the symbol files write coordinates.
std::string num(double v);

}  // namespace figuregen
